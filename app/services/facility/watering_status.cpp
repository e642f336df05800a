/*
 * Turns the gateway's watering status answer into WateringStatus and its nested run, rain
 * suspension and history records, reading every key leniently through the three helpers below.
 * WateringStatus::fromJson hands each nested object to its own fromJson, and arrays keep only
 * their object entries. Millisecond counts are floored at zero when read, and both remainingMsNow
 * methods work out what is left from an epoch end time and the caller's `now`, clamping a past end
 * to zero.
 */
#include "services/facility/watering_status.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsorel {

namespace {

// A missing or non-text key gives `fallback`, which is an empty string unless one is passed.
QString text(const QJsonObject &json, const char *key, const QString &fallback = {})
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

// Only a JSON boolean true counts; the string "true" or the number 1 both read as false.
bool flag(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() && value.toBool();
}

// Whole milliseconds (or any integer) from a JSON number; huge and
// non-finite values are none rather than undefined casts.
std::optional<qint64> integer(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    constexpr double limit = 9.0e15; // well inside qint64 and exact in a double
    if (!std::isfinite(number) || std::abs(number) > limit)
        return std::nullopt;
    // The fraction is dropped toward zero: 1500.9 gives 1500, and -2.5 gives -2.
    return qint64(std::trunc(number));
}

} // namespace

WateringRun WateringRun::fromJson(const QJsonObject &json)
{
    WateringRun run;
    run.sourceName = text(json, "sourceName");
    run.pumpOn = flag(json, "pumpOn");
    // The id may arrive as text or as a number. A number becomes its text, so 3 reads as "3", and
    // any other type leaves the id unset.
    const QJsonValue zoneId = json.value(QLatin1String("activeZoneId"));
    if (zoneId.isString())
        run.activeZoneId = zoneId.toString();
    else if (zoneId.isDouble())
        run.activeZoneId = QString::number(zoneId.toDouble());
    run.activeZoneName = text(json, "activeZoneName");
    const qint64 index = integer(json, "activeZoneIndex").value_or(-1);
    // Anything below -1 or beyond int range falls back to the default of -1.
    run.activeZoneIndex = index < -1 || index > std::numeric_limits<int>::max() ? -1 : int(index);
    run.zoneEndsAt = integer(json, "zoneEndsAt");
    run.remainingMs = std::max<qint64>(0, integer(json, "remainingMs").value_or(0));
    run.durationMs = std::max<qint64>(0, integer(json, "durationMs").value_or(0));
    for (const QJsonValue &zone : json.value(QLatin1String("zones")).toArray())
        if (zone.isObject())
            run.zones.append(zone.toObject());
    return run;
}

qint64 WateringRun::remainingMsNow(const QDateTime &now) const
{
    // A known end time wins over the stored remainingMs, so the countdown keeps moving between
    // answers while remainingMs stays fixed. An end 2000 ms before `now` gives 0.
    if (zoneEndsAt)
        return std::max<qint64>(0, *zoneEndsAt - now.toMSecsSinceEpoch());
    return remainingMs;
}

std::optional<QJsonObject> WateringRun::nextZone() const
{
    // The sum is computed in qint64, so an activeZoneIndex at int's maximum cannot overflow. With
    // the default -1, the first zone is next; with index 2 of three zones, 3 is past the end and
    // gives none.
    const qint64 next = qint64(activeZoneIndex) + 1;
    if (next < 0 || next >= zones.size())
        return std::nullopt;
    return zones.at(next);
}

WateringRainSuspension WateringRainSuspension::fromJson(const QJsonObject &json)
{
    WateringRainSuspension suspension;
    // A missing resumeAt is 0, so remainingMsNow then gives 0 for any present-day `now`.
    suspension.resumeAt = integer(json, "resumeAt").value_or(0);
    return suspension;
}

qint64 WateringRainSuspension::remainingMsNow(const QDateTime &now) const
{
    return std::max<qint64>(0, resumeAt - now.toMSecsSinceEpoch());
}

WateringHistoryEntry WateringHistoryEntry::fromJson(const QJsonObject &json)
{
    WateringHistoryEntry entry;
    entry.date = text(json, "date");
    entry.label = text(json, "label");
    const QJsonValue minutes = json.value(QLatin1String("minutes"));
    // A non-number or non-finite value leaves 0, and a negative count becomes 0.
    if (minutes.isDouble() && std::isfinite(minutes.toDouble()))
        entry.minutes = std::max(0.0, minutes.toDouble());
    return entry;
}

WateringStatus WateringStatus::fromJson(const QJsonObject &json)
{
    WateringStatus status;
    status.active = flag(json, "active");
    const QJsonValue run = json.value(QLatin1String("activeRun"));
    if (run.isObject())
        status.activeRun = WateringRun::fromJson(run.toObject());
    status.rainDetected = flag(json, "rainDetected");
    status.rainStopRemainingMs = std::max<qint64>(0, integer(json, "rainStopRemainingMs").value_or(0));
    const QJsonValue suspension = json.value(QLatin1String("rainSuspension"));
    if (suspension.isObject())
        status.rainSuspension = WateringRainSuspension::fromJson(suspension.toObject());
    for (const QJsonValue &entry : json.value(QLatin1String("history")).toArray())
        if (entry.isObject())
            status.history.append(WateringHistoryEntry::fromJson(entry.toObject()));
    return status;
}

} // namespace tamsorel
