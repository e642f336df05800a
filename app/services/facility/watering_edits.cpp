/*
 * Copy-and-return edits for the irrigation panel, plus JSON conversion of zones and schedules.
 * Each edit copies its input and returns the changed copy. Index-based edits go through editAt,
 * which returns the input unchanged for an index out of range, so callers may pass any index.
 */
#include "services/facility/watering_edits.h"

#include <QStringList>

namespace tamsorel::watering_edits {

namespace {

template <typename Edit>
QList<WateringSchedule> editAt(const QList<WateringSchedule> &schedules, int index, Edit edit)
{
    if (index < 0 || index >= schedules.size())
        return schedules;
    QList<WateringSchedule> edited = schedules;
    edited[index] = edit(schedules.at(index));
    return edited;
}

QString twoDigits(int value)
{
    // Pads to two digits: 7 becomes "07".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QList<WateringZone> toggleZone(const QList<WateringZone> &zones, int index)
{
    if (index < 0 || index >= zones.size())
        return zones;
    // The flag is flipped by a round trip through JSON. The zone is rebuilt with its position as
    // the second argument, as zonesFromJson does.
    QJsonObject json = zones.at(index).toJson();
    json.insert(QStringLiteral("enabled"), !zones.at(index).enabled());
    QList<WateringZone> edited = zones;
    edited[index] = WateringZone::fromJson(json, index);
    return edited;
}

QList<WateringSchedule> toggleMainSchedule(const QList<WateringSchedule> &schedules)
{
    if (schedules.isEmpty())
        return {WateringSchedule::create(0)};
    return toggleSchedule(schedules, 0);
}

QList<WateringSchedule> addSchedule(const QList<WateringSchedule> &schedules)
{
    QList<WateringSchedule> edited = schedules;
    // The new schedule is created with its position in the list, the old size: with two schedules
    // it gets 2.
    edited.append(WateringSchedule::create(int(schedules.size())));
    return edited;
}

QList<WateringSchedule> removeSchedule(const QList<WateringSchedule> &schedules, int index)
{
    QList<WateringSchedule> edited = schedules;
    // An index out of range returns an unchanged copy.
    if (index >= 0 && index < edited.size())
        edited.removeAt(index);
    return edited;
}

QList<WateringSchedule> toggleSchedule(const QList<WateringSchedule> &schedules, int index)
{
    return editAt(schedules, index, [](const WateringSchedule &s) { return s.copyWith({.enabled = !s.enabled()}); });
}

QList<WateringSchedule> renameSchedule(const QList<WateringSchedule> &schedules, int index, const QString &name)
{
    return editAt(schedules, index, [&](const WateringSchedule &s) { return s.copyWith({.name = name}); });
}

QList<WateringSchedule> setScheduleDay(const QList<WateringSchedule> &schedules, int index, const QString &day,
    bool on)
{
    return editAt(schedules, index, [&](const WateringSchedule &s) {
        QStringList days = s.days();
        // Turning on a day that is already on appends it again; turning it off removes every copy.
        if (on)
            days.append(day);
        else
            days.removeAll(day);
        return s.copyWith({.days = days});
    });
}

QList<WateringSchedule> setScheduleStart(const QList<WateringSchedule> &schedules, int index, int hour, int minute)
{
    // Hour and minute are not range-checked: 7 and 5 give "07:05", and 25 and 0 give "25:00".
    const QString time = twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
    return editAt(schedules, index, [&](const WateringSchedule &s) { return s.copyWith({.startTime = time}); });
}

std::pair<int, int> pickerStart(const QString &startTime)
{
    const QStringList parts = startTime.split(QLatin1Char(':'));
    if (parts.size() == 2) {
        bool hourOk = false;
        bool minuteOk = false;
        const int hour = parts.at(0).toInt(&hourOk);
        const int minute = parts.at(1).toInt(&minuteOk);
        // Both parts must be whole numbers within a day: "7:5" gives 7 and 5, while "24:00",
        // "9:30:00" or "nine" fall back to 9:30.
        if (hourOk && minuteOk && hour >= 0 && hour < 24 && minute >= 0 && minute < 60)
            return {hour, minute};
    }
    return {9, 30};
}

QJsonArray zonesJson(const QList<WateringZone> &zones)
{
    QJsonArray list;
    for (const WateringZone &zone : zones)
        list.append(zone.toJson());
    return list;
}

QJsonArray schedulesJson(const QList<WateringSchedule> &schedules)
{
    QJsonArray list;
    for (const WateringSchedule &schedule : schedules)
        list.append(schedule.toJson());
    return list;
}

QList<WateringZone> zonesFromJson(const QJsonArray &zones)
{
    QList<WateringZone> list;
    for (const QJsonValue &entry : zones)
        if (entry.isObject())
            list.append(WateringZone::fromJson(entry.toObject(), int(list.size())));
    return list;
}

QList<WateringSchedule> schedulesFromJson(const QJsonArray &schedules)
{
    QList<WateringSchedule> list;
    for (const QJsonValue &entry : schedules)
        if (entry.isObject())
            list.append(WateringSchedule::fromJson(entry.toObject(), int(list.size())));
    return list;
}

} // namespace tamsorel::watering_edits
