#pragma once

#include "models/watering_manager_config.h"
#include "services/facility/watering_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// "MM:SS" of what is left, rounded up to the second; the minutes may run past
// two digits.
QString formatWateringRemaining(qint64 ms);
// "45m", "2h" or "2h 5m", rounded up to the minute.
QString formatWateringLongRemaining(qint64 ms);

struct WateringOccurrence {
    int scheduleIndex = -1;
    QDateTime start;
};

// The earliest next start of an enabled schedule at or after `now` (local
// time), looking a week ahead; the earlier schedule wins a tie. A start time
// that is not "hour:minute" never starts.
std::optional<WateringOccurrence> nextWateringScheduleOccurrence(const QList<WateringSchedule> &schedules,
    const QDateTime &now);

// Whether the pump runs: from the run, else from the KNX value of the pump's
// feedback (or switching) address; none when nothing says.
std::optional<bool> resolvePumpOn(const WateringManagerConfig &config, const WateringStatus &status,
    const QJsonObject &knxValues);

// A rain delay as typed: an integer within 1..168 hours, 6 when it is none.
int parseRainDelayHours(const QString &text);

// What the panel shows, derived from the configuration and status at `now`.
struct WateringView {
    bool mainEnabled = false;
    qint64 remaining = 0;
    qint64 duration = 1;
    qint64 untilNext = 0;
    bool startingSoon = false;
    int runProgress = 0;
    std::optional<QString> nextZoneName;
    qint64 countdown = 0;
    int countdownProgress = 0;
    std::optional<WateringOccurrence> next;

    struct Card {
        QString caption;
        QString value;
        QString subtitle;
        std::optional<int> progress; // no bar when none
        bool active = false;         // a green bar rather than teal
    };
    Card firstCard;
    Card secondCard;
    // The one red rain line, if any.
    std::optional<QString> rainLine;

    static WateringView compute(const WateringManagerConfig &config, const WateringStatus &status,
        const QDateTime &now);
};

// The badge of a zone at `index`: "RUNNING", "ENABLED" or "DISABLED".
QString wateringZoneBadge(const WateringZone &zone, int index, const WateringStatus &status);

} // namespace tamsorel
