/*
 * Turns the panel's loosely typed JSON and live values into what the AC panel shows. This covers
 * the extra read-only units, their bound values coerced to flags and integers, and the labels,
 * counts and set-point arithmetic for the driven units. The helpers answer a placeholder or none
 * rather than failing on missing or badly typed input.
 */
#include "services/facility/ac_panel_logic.h"

#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsorel {

namespace {

QString textOf(const QJsonObject &map, const QString &key)
{
    const QJsonValue value = map.value(key);
    return value.isString() ? value.toString() : QString();
}

std::optional<int> truncated(double number)
{
    // Values at or beyond one past the int range are refused before the cast: 2147483648.0 gives
    // none, while 2147483647.9 truncates to 2147483647.
    if (!std::isfinite(number) || number >= double(std::numeric_limits<int>::max()) + 1.0
        || number <= double(std::numeric_limits<int>::min()) - 1.0)
        return std::nullopt;
    return int(std::trunc(number));
}

} // namespace

QList<AdditionalAcUnit> additionalAcUnits(const QJsonObject &rawJson)
{
    QList<AdditionalAcUnit> units;
    const QJsonValue list = rawJson.value(QStringLiteral("additionalUnits"));
    if (!list.isArray())
        return units;
    for (const QJsonValue &entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject map = entry.toObject();
        AdditionalAcUnit unit;
        const QJsonValue id = map.value(QStringLiteral("id"));
        // A numeric id is written with QString::number, so 7 becomes "7" and 1.5 becomes "1.5"; an
        // id that is neither number nor string becomes empty.
        unit.id = id.isDouble() ? QString::number(id.toDouble()) : textOf(map, QStringLiteral("id"));
        unit.name = textOf(map, QStringLiteral("name"));
        unit.location = textOf(map, QStringLiteral("location"));
        // A missing or non-object value gives an empty object, leaving every field of the unit
        // unbound.
        unit.fieldBindings = map.value(QStringLiteral("fieldBindings")).toObject();
        units.append(unit);
    }
    return units;
}

std::optional<QJsonValue> additionalUnitField(const AdditionalAcUnit &unit, const SystemValueMap &values,
    const QString &key)
{
    const QJsonValue binding = unit.fieldBindings.value(key);
    return resolveSystemValueRaw(values, binding.isString() ? binding.toString() : QString());
}

std::optional<bool> asAcBool(const std::optional<QJsonValue> &value)
{
    if (!value || value->isNull() || value->isUndefined())
        return std::nullopt;
    if (value->isBool())
        return value->toBool();
    if (value->isDouble())
        return value->toDouble() != 0;
    const QString text = textFromValue(*value).trimmed();
    // Any other text answers false, not none, so "yes" reads as false.
    return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
}

std::optional<int> asAcInt(const std::optional<QJsonValue> &value)
{
    if (!value || value->isNull() || value->isUndefined())
        return std::nullopt;
    if (value->isDouble())
        return truncated(value->toDouble());
    if (!value->isString())
        return std::nullopt;
    bool ok = false;
    // Text is trimmed, then read as a whole integer: " 12 " gives 12 but "12.5" gives none.
    // Booleans answer none, and numbers are truncated toward zero (3.9 gives 3).
    const int number = value->toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QString additionalModeText(std::optional<int> mode)
{
    if (!mode)
        return QStringLiteral("--");
    return modeLabelFor(*mode).value_or(QString::number(*mode));
}

QString additionalFanText(std::optional<int> fanVolume)
{
    if (!fanVolume)
        return QStringLiteral("--");
    const QString label = fanVolumeLabelFor(fanVolume);
    // The fan label helper answers "--" for a code it does not know, and that is replaced by the
    // number itself.
    return label == QStringLiteral("--") ? QString::number(*fanVolume) : label;
}

int runningAcUnits(const AcSystemStatus &status)
{
    return int(std::count_if(status.units().cbegin(), status.units().cend(),
        [](const AcUnitStatus &unit) { return unit.onOff().value_or(false); }));
}

double steppedAcSetpoint(double setpoint, double step)
{
    if (!std::isfinite(setpoint))
        setpoint = kAcDefaultSetpoint;
    return std::clamp(setpoint + step, kAcSetpointMin, kAcSetpointMax);
}

double acSetpointFill(double setpoint)
{
    if (!std::isfinite(setpoint))
        return 0;
    // For example, 23 °C fills (23 - 16) / 14 = 0.5; values outside the range pin to 0 or 1.
    return std::clamp((setpoint - kAcSetpointMin) / (kAcSetpointMax - kAcSetpointMin), 0.0, 1.0);
}

QString acRoomDeltaText(double roomTemperature, double setpoint)
{
    const double delta = roomTemperature - setpoint;
    // A gap under 0.1 °C either way, or a non-finite temperature, counts as at the set-point.
    if (!std::isfinite(delta) || std::abs(delta) < 0.1)
        return QStringLiteral("At setpoint");
    // Only a positive gap gets an explicit "+"; a negative one carries the sign of the formatted
    // number.
    return (delta > 0 ? QStringLiteral("+") : QString()) + formatFixed(delta, 0) + QStringLiteral(" °C ")
        + (delta > 0 ? QStringLiteral("above") : QStringLiteral("below")) + QStringLiteral(" setpoint");
}

QString acTemperatureBadge(std::optional<double> temperature)
{
    if (!temperature || !std::isfinite(*temperature))
        return QStringLiteral("--°");
    return formatFixed(*temperature, 0) + QStringLiteral("°");
}

} // namespace tamsorel
