/*
 * Models one weekly switch timer and moves it to and from gateway JSON. fromJson walks a static
 * field table once per entry. Most keys go straight into members, while days, modes and offsets
 * are converted on the way in. copyWith returns an edited copy for the panel's changes. The free
 * functions build a new timer with a generated id that differs within the process.
 */
#include "models/switch_schedule_timer.h"

#include "models/json_field_table.h"

#include <QJsonArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

namespace tamsorel {

namespace {

// Offsets are bounded to four hours either side of the sun event.
constexpr int maxOffsetMinutes = 240;

// Modes and offsets are read leniently: an unknown mode is a clock time and
// an offset that is not a number is no offset, so a timer written by an older
// configurator still runs.
QString modeFrom(const json::FieldValue &value)
{
    // The first entry, "time", is the fallback, so it must stay first.
    static const QStringList modes = {QStringLiteral("time"), QStringLiteral("dawn"), QStringLiteral("sunrise"),
                                      QStringLiteral("sunset"), QStringLiteral("dusk")};
    if (!value.isString())
        return modes.first();
    const QString mode = value.toString();
    return modes.contains(mode) ? mode : modes.first();
}

int offsetFrom(const json::FieldValue &value)
{
    if (!value.isDouble())
        return 0;
    // Rounding happens before clamping, and clamping happens in double before the int cast, so
    // huge values cannot overflow the conversion. 12.6 becomes 13, 300 becomes 240, -500 becomes
    // -240, and the text "15" becomes 0.
    const double rounded = std::round(value.toDouble());
    return int(std::clamp(rounded, double(-maxOffsetMinutes), double(maxOffsetMinutes)));
}

} // namespace

SwitchScheduleTimer::SwitchScheduleTimer(const QString &id, const QString &name, bool enabled, const QStringList &days,
                                         const QString &fromTime, const QString &toTime)
    : m_id(id)
    , m_name(name)
    , m_enabled(enabled)
    , m_days(days)
    , m_fromTime(fromTime)
    , m_toTime(toTime)
{
}

SwitchScheduleTimer SwitchScheduleTimer::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    using json::field;
    using Timer = SwitchScheduleTimer;
    // Switches can carry many timers; reading walks each entry once.
    static const json::FieldTable<Timer> table = {
        field<&Timer::m_id>("id"),
        field<&Timer::m_name>("name"),
        field<&Timer::m_enabled>("enabled"),
        {QStringLiteral("days"),
         [](Timer &timer, const json::FieldValue &value, const JsonPath &daysPath) {
             // Days are appended, so m_days must start empty. Each day is turned into text
             // whatever its JSON type.
             for (const QJsonValue day : json::list(value, daysPath))
                 timer.m_days.append(json::toText(day));
         }},
        field<&Timer::m_fromTime>("fromTime"),
        field<&Timer::m_toTime>("toTime"),
        {QStringLiteral("fromMode"), [](Timer &timer, const json::FieldValue &value, const JsonPath &) { timer.m_fromMode = modeFrom(value); }},
        {QStringLiteral("toMode"), [](Timer &timer, const json::FieldValue &value, const JsonPath &) { timer.m_toMode = modeFrom(value); }},
        {QStringLiteral("fromOffset"),
         [](Timer &timer, const json::FieldValue &value, const JsonPath &) { timer.m_fromOffset = offsetFrom(value); }},
        {QStringLiteral("toOffset"), [](Timer &timer, const json::FieldValue &value, const JsonPath &) { timer.m_toOffset = offsetFrom(value); }},
    };
    // The private default constructor supplies the header's starting values: "Period 1", enabled,
    // "00:00" and "time".
    SwitchScheduleTimer timer;
    table.read(entry, timer, path);
    return timer;
}

QJsonObject SwitchScheduleTimer::toJson() const
{
    // The modes and offsets are written back as they were normalised on reading, so a round trip
    // can change an unknown mode to "time".
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("enabled"), m_enabled},
        {QStringLiteral("days"), QJsonArray::fromStringList(m_days)},
        {QStringLiteral("fromTime"), m_fromTime},
        {QStringLiteral("toTime"), m_toTime},
        {QStringLiteral("fromMode"), m_fromMode},
        {QStringLiteral("toMode"), m_toMode},
        {QStringLiteral("fromOffset"), m_fromOffset},
        {QStringLiteral("toOffset"), m_toOffset},
    };
}

SwitchScheduleTimer SwitchScheduleTimer::copyWith(const Changes &changes) const
{
    // Starting from a full copy keeps the id, name and days, which Changes cannot reach.
    SwitchScheduleTimer copy = *this;
    copy.m_enabled = changes.enabled.value_or(m_enabled);
    copy.m_fromTime = changes.fromTime.value_or(m_fromTime);
    copy.m_toTime = changes.toTime.value_or(m_toTime);
    copy.m_fromMode = changes.fromMode.value_or(m_fromMode);
    copy.m_toMode = changes.toMode.value_or(m_toMode);
    copy.m_fromOffset = changes.fromOffset.value_or(m_fromOffset);
    copy.m_toOffset = changes.toOffset.value_or(m_toOffset);
    return copy;
}

QString newSwitchScheduleTimerId()
{
    // The counter separates ids made in the same microsecond. Two calls might give "timer-<t>-0"
    // and "timer-<t>-1".
    static std::atomic<quint64> counter{0};
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return QStringLiteral("timer-%1-%2").arg(micros).arg(counter.fetch_add(1));
}

SwitchScheduleTimer createSwitchScheduleTimer(const QString &day, int index, const QString &fromTime, const QString &toTime)
{
    // index is zero-based, so index 0 is named "Period 1".
    return SwitchScheduleTimer(newSwitchScheduleTimerId(), QStringLiteral("Period %1").arg(index + 1), true,
                               QStringList{day}, fromTime, toTime);
}

} // namespace tamsorel
