#pragma once

#include "models/watering_manager_config.h"

#include <QJsonArray>
#include <QList>
#include <QString>

// The edits of the irrigation panel and its schedule editor. Each builds a
// new list from the current one; nothing here changes a configuration.
namespace tamsorel::watering_edits {

// The zone at `index` with its enabled flag flipped; the list unchanged for
// an index out of range.
QList<WateringZone> toggleZone(const QList<WateringZone> &zones, int index);
// The first schedule's enabled flag flipped; with no schedule, a new enabled
// "Main schedule".
QList<WateringSchedule> toggleMainSchedule(const QList<WateringSchedule> &schedules);

QList<WateringSchedule> addSchedule(const QList<WateringSchedule> &schedules);
QList<WateringSchedule> removeSchedule(const QList<WateringSchedule> &schedules, int index);
QList<WateringSchedule> toggleSchedule(const QList<WateringSchedule> &schedules, int index);
QList<WateringSchedule> renameSchedule(const QList<WateringSchedule> &schedules, int index, const QString &name);
// Turns one day on (appended) or off (every occurrence removed).
QList<WateringSchedule> setScheduleDay(const QList<WateringSchedule> &schedules, int index, const QString &day,
    bool on);
// "HH:MM" of the chosen time.
QList<WateringSchedule> setScheduleStart(const QList<WateringSchedule> &schedules, int index, int hour, int minute);

// The hour and minute a time picker starts at: the schedule's, or 9:30 when
// its start time does not read as "hour:minute".
std::pair<int, int> pickerStart(const QString &startTime);

// The bodies the gateway is sent.
QJsonArray zonesJson(const QList<WateringZone> &zones);
QJsonArray schedulesJson(const QList<WateringSchedule> &schedules);
// The answer's lists read back; entries that are not objects are skipped.
// Raises ProjectFormatError for a key of the wrong type.
QList<WateringZone> zonesFromJson(const QJsonArray &zones);
QList<WateringSchedule> schedulesFromJson(const QJsonArray &schedules);

} // namespace tamsorel::watering_edits
