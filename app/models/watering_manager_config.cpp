/*
 * Reads the watering manager settings from a project, either under "watering-manager" or under the
 * older "irrigation". fromJson fills scalar keys through readKey. It then builds zones and
 * schedules from their arrays, passing each entry its position and path. A lone "schedule" object
 * is read as well. copyWith replaces only the rain delay, schedules and zones.
 * totalDurationMinutes adds up the zones' default times.
 */
#include "models/watering_manager_config.h"

#include "models/json_reading.h"

#include <algorithm>
#include <limits>

namespace tamsorel {

WateringManagerConfig WateringManagerConfig::fromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    // "watering-manager" wins when both keys exist, and "irrigation" is then not read at all.
    if (const auto settings = json::optionalObject(functions, QLatin1StringView("watering-manager"), functionsPath))
        return fromJson(*settings, functionsPath.key(u"watering-manager"));
    // Older projects call the same function "irrigation".
    if (const auto legacy = json::optionalObject(functions, QLatin1StringView("irrigation"), functionsPath))
        return fromJson(*legacy, functionsPath.key(u"irrigation"));
    // With neither key present the project gets the default configuration.
    return WateringManagerConfig();
}

WateringManagerConfig WateringManagerConfig::fromJson(const QJsonObject &settings, const JsonPath &path)
{
    using json::readKey;
    WateringManagerConfig config;
    readKey(settings, QLatin1StringView("label"), config.m_label, path);
    readKey(settings, QLatin1StringView("safetyDelaySeconds"), config.m_safetyDelaySeconds, path);
    readKey(settings, QLatin1StringView("usePumpControl"), config.m_usePumpControl, path);
    readKey(settings, QLatin1StringView("pumpGroupAddress"), config.m_pumpGroupAddress, path);
    readKey(settings, QLatin1StringView("pumpFeedbackGroupAddress"), config.m_pumpFeedbackGroupAddress, path);
    readKey(settings, QLatin1StringView("activeZoneStatusGroupAddress"), config.m_activeZoneStatusGroupAddress, path);
    readKey(settings, QLatin1StringView("useRainDetection"), config.m_useRainDetection, path);
    readKey(settings, QLatin1StringView("rainDetectionGroupAddress"), config.m_rainDetectionGroupAddress, path);
    // Any JSON type is accepted for this value and kept as text, so a number and a string both
    // work.
    const QJsonValue rainValue = settings.value(QLatin1StringView("rainDetectedValue"));
    if (!json::isAbsent(rainValue))
        config.m_rainDetectedValue = json::toText(rainValue);
    readKey(settings, QLatin1StringView("rainDelayHours"), config.m_rainDelayHours, path);

    const QJsonValue zones = settings.value(QLatin1StringView("zones"));
    if (!json::isAbsent(zones)) {
        const JsonPath zonesPath = path.key(u"zones");
        json::forEachObject(json::list(zones, zonesPath), zonesPath,
                            [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype index) {
                                // Each zone gets its position in the array, cast to int.
                                config.m_zones.append(WateringZone::fromJson(entry, int(index), entryPath));
                            });
    }

    const QJsonValue schedules = settings.value(QLatin1StringView("schedules"));
    if (!json::isAbsent(schedules)) {
        const JsonPath schedulesPath = path.key(u"schedules");
        json::forEachObject(json::list(schedules, schedulesPath), schedulesPath,
                            [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype index) {
                                config.m_schedules.append(WateringSchedule::fromJson(entry, int(index), entryPath));
                            });
    }
    // Single-schedule projects keep their one schedule under "schedule".
    if (config.m_schedules.isEmpty()) {
        if (const auto single = json::optionalObject(settings, QLatin1StringView("schedule"), path))
            config.m_schedules.append(WateringSchedule::fromJson(*single, 0, path.key(u"schedule")));
    }
    return config;
}

WateringManagerConfig WateringManagerConfig::copyWith(const Changes &changes) const
{
    WateringManagerConfig copy = *this;
    // Any field left unset in changes keeps this object's value.
    copy.m_rainDelayHours = changes.rainDelayHours.value_or(m_rainDelayHours);
    copy.m_schedules = changes.schedules.value_or(m_schedules);
    copy.m_zones = changes.zones.value_or(m_zones);
    return copy;
}

int WateringManagerConfig::totalDurationMinutes() const
{
    // Each zone's time may be anything an int holds: the sum is taken in 64
    // bits (no list is long enough to overflow that) and then saturated.
    qint64 total = 0;
    // Two zones of INT_MAX minutes each sum to 2 × INT_MAX in 64 bits, which then clamps to
    // INT_MAX.
    for (const WateringZone &zone : m_zones)
        total += zone.defaultTime();
    return int(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace tamsorel
