/*
 * Builds a path's text only on demand, root first; keys join with dots and positions append as
 * [n], e.g. project.systemFunctions.sip-gateway.ringGroups[0].
 */
#include "models/json_path.h"

namespace tamsorel {

JsonPath::JsonPath(QAnyStringView rootName)
    : m_name(rootName)
{
}

QString JsonPath::toString() const
{
    QString text = m_parent ? m_parent->toString() : QString();
    if (m_index >= 0) {
        text += QLatin1Char('[') + QString::number(m_index) + QLatin1Char(']');
    } else {
        if (!text.isEmpty())
            text += QLatin1Char('.');
        text += m_name.toString();
    }
    return text;
}

} // namespace tamsorel
