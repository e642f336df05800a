/*
 * Derives what the irrigation panel shows from a manager configuration, its live status and the
 * clock. nextWateringScheduleOccurrence finds the earliest enabled start at or after now.
 * WateringView::compute combines that start with the active run and the rain state into two cards,
 * a countdown and a rain line. resolvePumpOn, parseRainDelayHours and wateringZoneBadge are
 * standalone readers.
 */
#include "services/facility/watering_logic.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

constexpr qint64 kSoonMs = 300000; // five minutes
// Caps the seconds or minutes shown so that a huge input stays a bounded number.
constexpr qint64 kLongest = qint64(1) << 31;

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

qint64 ceilDiv(qint64 value, qint64 divisor)
{
    // Rounds up so that a partly elapsed unit still shows: 1001 ms gives 2 seconds. Zero or a
    // negative value gives 0.
    return value <= 0 ? 0 : (value + divisor - 1) / divisor;
}

int percent(double share)
{
    // NaN or an infinite share shows as 0. Otherwise 0.456 gives 46, and shares outside 0..1 clamp
    // to 0 or 100.
    if (!std::isfinite(share))
        return 0;
    return int(std::clamp(std::round(share * 100), 0.0, 100.0));
}

std::optional<std::pair<int, int>> hourAndMinute(const QString &startTime)
{
    const QStringList parts = startTime.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).toInt(&hourOk);
    const int minute = parts.at(1).toInt(&minuteOk);
    // Out-of-range values roll over by calendar arithmetic; absurd ones
    // (beyond a year of minutes) are refused.
    if (!hourOk || !minuteOk || std::abs(qint64(hour)) > 9000 || std::abs(qint64(minute)) > 540000)
        return std::nullopt;
    return std::pair{hour, minute};
}

QString dayCode(const QDate &date)
{
    static const QStringList codes = WateringSchedule::allDays(); // sun … sat
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); modulo 7 turns Sunday into 0.
    return codes.at(date.dayOfWeek() % 7);
}

} // namespace

QString formatWateringRemaining(qint64 ms)
{
    const qint64 seconds = std::clamp<qint64>(ceilDiv(ms, 1000), 0, kLongest);
    // 61,000 ms gives "01:01" and 1 ms gives "00:01". Minutes are not folded into hours, so 6,000
    // seconds give "100:00".
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString formatWateringLongRemaining(qint64 ms)
{
    const qint64 minutes = std::clamp<qint64>(ceilDiv(ms, 60000), 0, kLongest);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    // 90 minutes give "1h 30m" and 120 give "2h"; 59,001 ms rounds up to "1m", and 0 gives "0m".
    if (hours == 0)
        return QString::number(rest) + QLatin1Char('m');
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QLatin1Char('m');
}

std::optional<WateringOccurrence> nextWateringScheduleOccurrence(const QList<WateringSchedule> &schedules,
    const QDateTime &now)
{
    const QDateTime localNow = now.toLocalTime();
    std::optional<WateringOccurrence> best;
    for (int index = 0; index < schedules.size(); ++index) {
        const WateringSchedule &schedule = schedules.at(index);
        if (!schedule.enabled())
            continue;
        const auto time = hourAndMinute(schedule.startTime());
        if (!time)
            continue;
        const QStringList days = schedule.days().isEmpty() ? WateringSchedule::allDays() : schedule.days();
        // Eight dates, today through the same weekday next week, so a slot already past today is
        // still found a week later.
        for (int offset = 0; offset <= 7; ++offset) {
            const QDate date = localNow.addMSecs(qint64(offset) * 24 * 3600 * 1000).date();
            const QDateTime candidate =
                QDateTime(date, QTime(0, 0)).addSecs(qint64(time->first) * 3600 + qint64(time->second) * 60);
            if (!candidate.isValid())
                break;
            if (days.contains(dayCode(candidate.date())) && candidate >= localNow) {
                if (!best || candidate < best->start)
                    best = WateringOccurrence{index, candidate};
                // The first date that qualifies is this schedule's earliest; the strict comparison
                // keeps the lower index on a tie.
                break;
            }
        }
    }
    return best;
}

std::optional<bool> resolvePumpOn(const WateringManagerConfig &config, const WateringStatus &status,
    const QJsonObject &knxValues)
{
    // An active run that reports the pump on wins. Otherwise, including a run that reports it off,
    // the KNX value decides.
    if (status.activeRun && status.activeRun->pumpOn)
        return true;
    QString address = config.pumpFeedbackGroupAddress().value_or(QString());
    if (address.isEmpty())
        address = config.pumpGroupAddress().value_or(QString());
    if (address.isEmpty())
        return std::nullopt;
    const QJsonValue entry = knxValues.value(address);
    if (!entry.isObject())
        return std::nullopt;
    const QJsonValue value = entry.toObject().value(QLatin1String("value"));
    if (value.isDouble())
        return value.toDouble() > 0;
    if (value.isBool())
        return value.toBool();
    bool ok = false;
    // A string is trimmed and read as a number: " 1 " is on, "0" is off, and "on" gives no answer.
    const double number = value.isString() ? value.toString().trimmed().toDouble(&ok) : 0;
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number > 0;
}

int parseRainDelayHours(const QString &text)
{
    bool ok = false;
    const qlonglong hours = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 6;
    // Text that is not a whole number gives 6. Numbers are clamped to 1..168, so "0" gives 1 and
    // "500" gives 168.
    return int(std::clamp<qlonglong>(hours, 1, 168));
}

WateringView WateringView::compute(const WateringManagerConfig &config, const WateringStatus &status,
    const QDateTime &now)
{
    WateringView view;
    const auto &schedules = config.schedules();
    const std::optional<WateringSchedule> main =
        schedules.isEmpty() ? std::nullopt : std::optional<WateringSchedule>(schedules.first());
    view.mainEnabled = main && main->enabled();
    const std::optional<WateringRun> &run = status.activeRun;
    view.remaining = run ? run->remainingMsNow(now) : 0;
    // The duration is kept at 1 or more, so the progress division never divides by zero. A run
    // without a usable duration falls back to its remaining time and shows full progress.
    view.duration = run && run->durationMs >= 1 ? run->durationMs : std::max<qint64>(view.remaining, 1);
    view.next = nextWateringScheduleOccurrence(schedules, now);
    view.untilNext = view.next ? std::max<qint64>(0, now.msecsTo(view.next->start)) : 0;
    view.startingSoon = !run && view.next && view.untilNext <= kSoonMs;
    // Progress counts down with the run: 30,000 ms left of 120,000 gives 25.
    view.runProgress = run ? percent(double(view.remaining) / double(view.duration)) : 0;
    if (run) {
        if (const auto next = run->nextZone())
            view.nextZoneName = next->value(QLatin1String("name")).toString();
    }
    // A run with another zone to come counts down the current zone. With no run and a start within
    // five minutes, the countdown is to that start, and 60,000 ms left gives 20.
    if (run && view.nextZoneName) {
        view.countdown = view.remaining;
        view.countdownProgress = view.runProgress;
    } else if (view.startingSoon) {
        view.countdown = view.untilNext;
        view.countdownProgress = percent(double(view.untilNext) / double(kSoonMs));
    }

    Card &first = view.firstCard;
    if (run && view.nextZoneName) {
        first = {QStringLiteral("NEXT ENABLED ZONE"), *view.nextZoneName,
            QStringLiteral("Starts in ") + formatWateringRemaining(view.remaining), view.countdownProgress, false};
    } else if (view.startingSoon) {
        // scheduleIndex indexes the same list that nextWateringScheduleOccurrence scanned, so it
        // is in range.
        const QString name = schedules.at(view.next->scheduleIndex).name();
        first = {QStringLiteral("WATERING STARTS IN"), formatWateringRemaining(view.countdown),
            name.isEmpty() ? QStringLiteral("Schedule") : name, view.countdownProgress, false};
    } else {
        first = {QStringLiteral("NEXT PROGRAM"), main ? main->name() : QStringLiteral("None"),
            main ? QStringLiteral("Starts at ") + main->startTime() : QStringLiteral("Not configured"), std::nullopt,
            false};
    }

    Card &second = view.secondCard;
    second.caption = QStringLiteral("WATERING NOW");
    if (run) {
        second.value = !run->activeZoneName.isEmpty() ? run->activeZoneName : run->sourceName;
        second.subtitle = formatWateringRemaining(view.remaining) + QStringLiteral(" remaining");
        second.progress = view.runProgress;
        second.active = true;
    } else {
        second.value = QStringLiteral("Idle");
        second.subtitle = view.mainEnabled ? QStringLiteral("Schedule enabled") : QStringLiteral("Schedule disabled");
    }

    // An active suspension outranks detected rain, and rain during a run reports when the run will
    // stop.
    if (status.rainSuspension) {
        view.rainLine = QStringLiteral("Suspended by rain: resumes in ")
            + formatWateringLongRemaining(status.rainSuspension->remainingMsNow(now));
    } else if (status.rainDetected && run) {
        view.rainLine =
            QStringLiteral("Watering will be suspended in ") + formatWateringRemaining(status.rainStopRemainingMs);
    } else if (status.rainDetected) {
        view.rainLine = QStringLiteral("Rain detected: schedule suspended");
    }
    return view;
}

QString wateringZoneBadge(const WateringZone &zone, int index, const WateringStatus &status)
{
    if (zone.enabled() && status.activeRun) {
        const WateringRun &run = *status.activeRun;
        // A run that names a zone id is matched by id, otherwise by position in the list.
        const bool running = run.activeZoneId ? *run.activeZoneId == zone.id() : run.activeZoneIndex == index;
        if (running)
            return QStringLiteral("RUNNING");
    }
    // An enabled zone without a group address shows as DISABLED.
    if (zone.enabled() && !zone.groupAddress().value_or(QString()).isEmpty())
        return QStringLiteral("ENABLED");
    return QStringLiteral("DISABLED");
}

} // namespace tamsorel
