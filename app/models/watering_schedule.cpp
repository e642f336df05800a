/*
 * Builds, reads, writes and displays weekly watering schedules. The private constructor fills
 * every default: an id from the current clock and the index, a name from the index, and all seven
 * days. fromJson then replaces each field the entry carries and filters the days against allDays.
 * toJson writes the five fields back, copyWith replaces only the fields set in Changes, and
 * formattedDays turns day codes into short display names.
 */
#include "models/watering_schedule.h"

#include "models/json_reading.h"

#include <QDateTime>
#include <QJsonArray>

namespace tamsorel {

QStringList WateringSchedule::allDays()
{
    return {QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"),
            QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat")};
}

// Index 0 gives "Main schedule" and index 2 gives "Schedule-3". The id joins the current
// milliseconds with the index, so two schedules made in the same millisecond differ only by their
// index.
WateringSchedule::WateringSchedule(int index)
    : m_id(QStringLiteral("schedule-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(index))
    , m_name(index == 0 ? QStringLiteral("Main schedule") : QStringLiteral("Schedule-%1").arg(index + 1))
    , m_days(allDays())
{
}

WateringSchedule WateringSchedule::create(int index)
{
    return WateringSchedule(index);
}

WateringSchedule WateringSchedule::fromJson(const QJsonObject &entry, int index, const JsonPath &path)
{
    using json::readKey;
    // Every field starts at its constructor default, so the id comes from the clock and the name
    // from the index unless the entry supplies them.
    WateringSchedule schedule(index);
    readKey(entry, QLatin1StringView("id"), schedule.m_id, path);
    readKey(entry, QLatin1StringView("name"), schedule.m_name, path);
    readKey(entry, QLatin1StringView("enabled"), schedule.m_enabled, path);
    // Without a "days" key the default of all seven days stays. Codes must match exactly, so
    // ["mon", "Fri", "xyz"] keeps only "mon", and a repeated code is kept as often as it appears.
    const QJsonValue days = entry.value(QLatin1StringView("days"));
    if (!json::isAbsent(days)) {
        // Only the exact codes count; a schedule left without a valid day
        // waters every day rather than never.
        const QStringList known = allDays();
        QStringList kept;
        for (const QJsonValue day : json::list(days, path.key(u"days"))) {
            const QString code = json::toText(day);
            if (known.contains(code))
                kept.append(code);
        }
        if (!kept.isEmpty())
            schedule.m_days = kept;
    }
    readKey(entry, QLatin1StringView("startTime"), schedule.m_startTime, path);
    return schedule;
}

QJsonObject WateringSchedule::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("enabled"), m_enabled},
        {QStringLiteral("days"), QJsonArray::fromStringList(m_days)},
        {QStringLiteral("startTime"), m_startTime},
    };
}

// The id is not part of Changes, so every copy keeps the original's id.
WateringSchedule WateringSchedule::copyWith(const Changes &changes) const
{
    WateringSchedule copy = *this;
    copy.m_name = changes.name.value_or(m_name);
    copy.m_enabled = changes.enabled.value_or(m_enabled);
    copy.m_days = changes.days.value_or(m_days);
    copy.m_startTime = changes.startTime.value_or(m_startTime);
    return copy;
}

QString WateringSchedule::formattedDays() const
{
    // This tests only the count of entries, not which codes they are.
    if (m_days.isEmpty() || m_days.size() == 7)
        return QStringLiteral("Every day");
    const QStringList codes = allDays();
    static const QStringList names = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                      QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    QStringList shown;
    for (const QString &day : m_days) {
        // A code outside allDays is shown as written. Names follow list order, not week order:
        // ["wed", "mon"] gives "Wed, Mon".
        const qsizetype position = codes.indexOf(day);
        shown.append(position >= 0 ? names.at(position) : day);
    }
    return shown.join(QStringLiteral(", "));
}

} // namespace tamsorel
