#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

class SmartObject;

// What an HVAC tile shows of its unit: on or off, and the room temperature.
struct HvacReading {
    bool on = false;
    std::optional<double> roomTemperature;

    bool operator==(const HvacReading &) const = default;

    // From a snapshot's "knxValues" (group address → {"value", ...}): on
    // when the on/off entry's value is true or a non-zero number; the room
    // temperature when its entry's value is a number.
    static HvacReading fromKnxValues(const QJsonObject &knxValues, const QString &onOffAddress,
        const QString &temperatureAddress);
};

// The tile's addresses: the feedback address (else the group address) for
// on/off, the actual temperature feedback for the room.
QString hvacOnOffAddress(const SmartObject &object);
QString hvacTemperatureAddress(const SmartObject &object);

// "21.5°", or "--°" when unknown.
QString formatHvacTemperature(std::optional<double> temperature);

} // namespace tamsorel
