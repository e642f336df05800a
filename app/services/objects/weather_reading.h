#pragma once

#include "services/live/system_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// The weather as the gateway reports it through the system values
// "weather.temperature", "weather.condition", ...; temperatures in °C, wind
// in km/h.
struct WeatherReading {
    std::optional<double> temperature;
    std::optional<double> humidity;
    std::optional<double> windSpeed;
    std::optional<double> high;
    std::optional<double> low;
    QString condition;
    QString icon = QStringLiteral("unknown");
    bool isDay = true;

    static WeatherReading fromSystemValues(const SystemValueMap &values);
};

// A weather card's settings, from its JSON.
struct WeatherSettings {
    bool fahrenheit = false;
    bool showDetails = true;

    static WeatherSettings fromObjectJson(const QJsonObject &rawJson);
};

// The symbol a weather card shows.
enum class WeatherIcon { Sun, Moon, SunBehindCloud, Cloud, Fog, WaterDrop, Snowflake, Thunderstorm };

WeatherIcon weatherIconFor(const QString &icon, bool isDay);

// "--" for none; else the whole degrees (converted for Fahrenheit) and "°".
QString formatWeatherTemperature(std::optional<double> celsius, bool fahrenheit);
// "21°C", or "--" without a temperature.
QString weatherTemperatureText(const WeatherReading &reading, bool fahrenheit);
// The condition, or "Weather unavailable" without a temperature.
QString weatherConditionText(const WeatherReading &reading);
// "65%  ·  12 km/h  ·  H 24° L 15°" with the parts that exist; empty when
// details are off, without a temperature, or with no detail at all.
QString weatherDetailsText(const WeatherReading &reading, const WeatherSettings &settings);

} // namespace tamsorel
