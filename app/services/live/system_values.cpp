/*
 * Stores the shared system value map and signals listeners only when set() brings a different map.
 */
#include "services/live/system_values.h"

namespace tamsorel {

SystemValues::SystemValues(QObject *parent)
    : QObject(parent)
{
}

void SystemValues::set(const SystemValueMap &values)
{
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT changed();
}

} // namespace tamsorel
