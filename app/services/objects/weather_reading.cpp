/*
 * Reads the gateway's weather system values into a WeatherReading and a card's JSON into
 * WeatherSettings, then turns both into the symbol and texts a weather card shows. Missing or
 * unusable values stay empty, and the text functions treat a missing temperature as no weather at
 * all.
 */
#include "services/objects/weather_reading.h"

#include "services/power/field_binding.h"

#include <QStringList>

#include <cmath>

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// Empty when the value is missing or numberFromValue cannot read a number from it.
std::optional<double> numberAt(const SystemValueMap &values, QLatin1StringView id)
{
    const auto value = resolveSystemValueRaw(values, id);
    return value ? numberFromValue(*value) : std::nullopt;
}

QString roundedText(double value)
{
    // Rounds half away from zero, so 2.5 gives "3" and -2.5 gives "-3".
    return QString::number(qint64(std::llround(value)));
}

} // namespace

WeatherReading WeatherReading::fromSystemValues(const SystemValueMap &values)
{
    WeatherReading reading;
    reading.temperature = numberAt(values, "weather.temperature"_L1);
    reading.humidity = numberAt(values, "weather.humidity"_L1);
    reading.windSpeed = numberAt(values, "weather.windSpeed"_L1);
    reading.high = numberAt(values, "weather.high"_L1);
    reading.low = numberAt(values, "weather.low"_L1);
    // Condition and icon are taken only from strings; the icon otherwise keeps "unknown".
    if (const auto condition = resolveSystemValueRaw(values, "weather.condition"_L1); condition && condition->isString())
        reading.condition = condition->toString();
    if (const auto icon = resolveSystemValueRaw(values, "weather.icon"_L1); icon && icon->isString())
        reading.icon = icon->toString();
    if (const auto day = resolveSystemValueRaw(values, "weather.isDay"_L1))
        reading.isDay = !(*day == QJsonValue(false) || *day == QJsonValue(u"false"_s));
    return reading;
}

WeatherSettings WeatherSettings::fromObjectJson(const QJsonObject &rawJson)
{
    WeatherSettings settings;
    // Fahrenheit needs exactly "fahrenheit"; details stay on unless the field is explicitly false,
    // so a missing field shows them.
    settings.fahrenheit = rawJson.value("weatherUnit"_L1) == QJsonValue(u"fahrenheit"_s);
    settings.showDetails = rawJson.value("weatherShowDetails"_L1) != QJsonValue(false);
    return settings;
}

WeatherIcon weatherIconFor(const QString &icon, bool isDay)
{
    if (icon == "clear"_L1)
        return isDay ? WeatherIcon::Sun : WeatherIcon::Moon;
    if (icon == "partly-cloudy"_L1)
        return isDay ? WeatherIcon::SunBehindCloud : WeatherIcon::Cloud;
    if (icon == "fog"_L1)
        return WeatherIcon::Fog;
    if (icon == "drizzle"_L1 || icon == "rain"_L1)
        return WeatherIcon::WaterDrop;
    if (icon == "snow"_L1)
        return WeatherIcon::Snowflake;
    if (icon == "thunder"_L1)
        return WeatherIcon::Thunderstorm;
    // Unknown icons fall back to a plain cloud, as does a partly cloudy night.
    return WeatherIcon::Cloud;
}

QString formatWeatherTemperature(std::optional<double> celsius, bool fahrenheit)
{
    if (!celsius || !std::isfinite(*celsius))
        return u"--"_s;
    // E.g. 20 °C becomes 68 before rounding, shown as "68°".
    const double value = fahrenheit ? *celsius * 9.0 / 5.0 + 32.0 : *celsius;
    return roundedText(value) + u'°';
}

QString weatherTemperatureText(const WeatherReading &reading, bool fahrenheit)
{
    if (!reading.temperature)
        return u"--"_s;
    return formatWeatherTemperature(reading.temperature, fahrenheit) + (fahrenheit ? u'F' : u'C');
}

QString weatherConditionText(const WeatherReading &reading)
{
    return reading.temperature ? reading.condition : u"Weather unavailable"_s;
}

QString weatherDetailsText(const WeatherReading &reading, const WeatherSettings &settings)
{
    if (!settings.showDetails || !reading.temperature)
        return QString();
    QStringList parts;
    if (reading.humidity)
        parts.append(roundedText(*reading.humidity) + u'%');
    if (reading.windSpeed)
        parts.append(roundedText(*reading.windSpeed) + u" km/h"_s);
    // The high/low pair shows only when both exist.
    if (reading.high && reading.low) {
        parts.append(u"H "_s + formatWeatherTemperature(reading.high, settings.fahrenheit) + u" L "_s
            + formatWeatherTemperature(reading.low, settings.fahrenheit));
    }
    return parts.join(u"  ·  "_s);
}

} // namespace tamsorel
