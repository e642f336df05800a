/*
 * Reads the panel's sun and prayer time settings from the project object. An absent
 * "systemFunctions", "sun-times-events" or "serverGateway" is replaced by an empty object, so
 * reading goes on without it. The location keys come from one object and the calculation keys from
 * the settings object. Coordinates are parsed leniently through coordinateFrom, unlike the other
 * keys.
 */
#include "models/sun_times_config.h"

#include "models/json_reading.h"

namespace tamsorel {

namespace {

// Configurators have written coordinates both as numbers and as texts; both
// are accepted and anything unreadable means "no location".
std::optional<double> coordinateFrom(const QJsonValue &value)
{
    // An absent coordinate gives no location, not zero.
    if (json::isAbsent(value))
        return std::nullopt;
    bool ok = false;
    // Numbers and texts alike are turned into text and parsed. " 25.2 " trims and parses to 25.2,
    // while "north" fails the parse and gives nullopt.
    const double coordinate = json::toText(value).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(coordinate) : std::nullopt;
}

} // namespace

SunTimesConfig SunTimesConfig::fromProject(const QJsonObject &project, const JsonPath &path)
{
    using json::readKey;
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    const JsonPath settingsPath = functionsPath.key(u"sun-times-events");
    const QJsonObject settings = json::optionalObject(functions, QLatin1StringView("sun-times-events"), functionsPath).value_or(QJsonObject());

    // The comparison is against exact JSON false. A missing key is undefined and a text "false" is
    // a string, so both still choose the gateway location.
    const bool useProjectLocation = settings.value(QLatin1StringView("useProjectLocation")) != QJsonValue(false);
    const JsonPath gatewayPath = path.key(u"serverGateway");
    const QJsonObject location = useProjectLocation
        ? json::optionalObject(project, QLatin1StringView("serverGateway"), path).value_or(QJsonObject())
        : settings;
    // The path follows the same choice as the object, so a read error names the object actually
    // used.
    const JsonPath &locationPath = useProjectLocation ? gatewayPath : settingsPath;

    SunTimesConfig config;
    config.m_latitude = coordinateFrom(location.value(QLatin1StringView("latitude")));
    config.m_longitude = coordinateFrom(location.value(QLatin1StringView("longitude")));
    readKey(location, QLatin1StringView("timezone"), config.m_timezone, locationPath);
    // The calculation settings always come from "sun-times-events", whichever object gave the
    // location.
    readKey(settings, QLatin1StringView("calculationMethod"), config.m_calculationMethod, settingsPath);
    readKey(settings, QLatin1StringView("asrMethod"), config.m_asrMethod, settingsPath);
    readKey(settings, QLatin1StringView("ishaMethod"), config.m_ishaMethod, settingsPath);
    readKey(settings, QLatin1StringView("calculationSyncOffset"), config.m_calculationSyncOffset, settingsPath);
    readKey(settings, QLatin1StringView("hijriOffsetDays"), config.m_hijriOffsetDays, settingsPath);
    return config;
}

} // namespace tamsorel
