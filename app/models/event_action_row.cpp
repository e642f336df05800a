/*
 * Reads one event-action row from a gateway answer and makes copies of a row with a different
 * enabled flag.
 */
#include "models/event_action_row.h"

#include "models/answer_reading.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

EventActionRow EventActionRow::fromJson(const QJsonObject &json)
{
    using namespace answer;
    EventActionRow row;
    // The id is accepted as any JSON type, so a numeric id comes through as text.
    row.m_id = anyAsText(json, "id"_L1).value_or(QString());
    row.m_name = text(json, "name"_L1).value_or(QString());
    row.m_eventName = text(json, "eventName"_L1).value_or(QString());
    row.m_time = text(json, "time"_L1).value_or(QString());
    // Only an explicit false disables a row: missing, null, 0 or "false" all leave it enabled.
    row.m_enabled = json.value("enabled"_L1) != QJsonValue(false);
    return row;
}

EventActionRow EventActionRow::withEnabled(bool enabled) const
{
    // A changed copy is returned; the row itself stays as it was.
    EventActionRow copy = *this;
    copy.m_enabled = enabled;
    return copy;
}

} // namespace tamsorel
