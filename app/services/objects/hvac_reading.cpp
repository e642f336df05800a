/*
 * Picks an HVAC tile's addresses from its SmartObject, reads on/off and room temperature from a
 * snapshot's group-address values, and formats the temperature.
 */
#include "services/objects/hvac_reading.h"

#include "models/smart_object.h"

#include <cmath>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

HvacReading HvacReading::fromKnxValues(const QJsonObject &knxValues, const QString &onOffAddress,
    const QString &temperatureAddress)
{
    HvacReading reading;
    if (!onOffAddress.isEmpty()) {
        const QJsonValue value = knxValues.value(onOffAddress).toObject().value("value"_L1);
        // A bool is taken as is and a number is on when non-zero; strings and missing entries
        // count as off.
        reading.on = value.isBool() ? value.toBool() : value.isDouble() && value.toDouble() != 0;
    }
    if (!temperatureAddress.isEmpty()) {
        const QJsonValue value = knxValues.value(temperatureAddress).toObject().value("value"_L1);
        // Only a finite number sets the temperature; otherwise it stays unknown.
        if (value.isDouble() && std::isfinite(value.toDouble()))
            reading.roomTemperature = value.toDouble();
    }
    return reading;
}

QString hvacOnOffAddress(const SmartObject &object)
{
    const QString feedback = object.feedbackAddress().value_or(QString());
    // An empty feedback address falls back to the group address; both missing give empty, which
    // fromKnxValues skips.
    return feedback.isEmpty() ? object.groupAddress().value_or(QString()) : feedback;
}

QString hvacTemperatureAddress(const SmartObject &object)
{
    return object.actualTempFeedbackAddress().value_or(QString());
}

QString formatHvacTemperature(std::optional<double> temperature)
{
    if (!temperature)
        return u"--°"_s;
    return QString::number(*temperature, 'f', 1) + u'°';
}

} // namespace tamsorel
