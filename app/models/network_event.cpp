/*
 * Reads one entry of the monitor's failure log through the answer helpers. Keys that are absent
 * leave the defaults in place: type "other", event "down", empty texts, and no time or duration.
 * formatNetworkDuration turns a duration into short text made of its two largest whole units.
 */
#include "models/network_event.h"

#include "models/answer_reading.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

NetworkEvent NetworkEvent::fromJson(const QJsonObject &json)
{
    using namespace answer;
    NetworkEvent event;
    event.m_at = isoTime(json, "at"_L1);
    event.m_nodeId = anyAsText(json, "nodeId"_L1).value_or(QString());
    event.m_name = text(json, "name"_L1).value_or(QString());
    event.m_type = text(json, "type"_L1).value_or(event.m_type);
    event.m_event = text(json, "event"_L1).value_or(event.m_event);
    // downFor is set only when "downMs" holds a whole number.
    if (const std::optional<qint64> downMs = wholeNumber<qint64>(json, "downMs"_L1))
        event.m_downFor = std::chrono::milliseconds(*downMs);
    return event;
}

QString formatNetworkDuration(std::chrono::milliseconds duration)
{
    using namespace std::chrono;
    // Milliseconds are truncated, so 59,999 ms gives "59 s".
    const qint64 totalSeconds = duration_cast<seconds>(duration).count();
    if (totalSeconds < 60)
        return QStringLiteral("%1 s").arg(totalSeconds);
    const qint64 totalMinutes = totalSeconds / 60;
    if (totalMinutes < 60)
        return QStringLiteral("%1 min").arg(totalMinutes);
    const qint64 totalHours = totalMinutes / 60;
    // For example, 3,720 s is 62 min, which gives "1 h 2 min".
    if (totalHours < 24) {
        const qint64 minutes = totalMinutes % 60;
        return minutes == 0 ? QStringLiteral("%1 h").arg(totalHours)
                            : QStringLiteral("%1 h %2 min").arg(totalHours).arg(minutes);
    }
    // Minutes are dropped once days are shown. For example, 91,800 s is 1,530 min, which is 25 h,
    // which gives "1 d 1 h".
    const qint64 days = totalHours / 24;
    const qint64 hours = totalHours % 24;
    return hours == 0 ? QStringLiteral("%1 d").arg(days) : QStringLiteral("%1 d %2 h").arg(days).arg(hours);
}

} // namespace tamsorel
