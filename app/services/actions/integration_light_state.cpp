/*
 * Reads the starting state of the Hue and Zigbee light popups from the system values named by the
 * object's field bindings. `boundValue` resolves one binding, trying the exact id and then the id
 * without its "system:" prefix. Small readers turn each value into on/off, brightness, colour or
 * colour temperature. Anything unusable leaves the `LightStartState` default in place.
 * `hasBoundValues` tells whether all bound values are already present, and `snapshotSystemValues`
 * builds the map from the gateway's initial snapshot.
 */
#include "services/actions/integration_light_state.h"

#include "models/smart_object.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

const QString kSystemPrefix = QStringLiteral("system:");

// The value a binding names; a "system:" id is also looked for without its
// prefix, as the store keeps gateway values under their bare id.
std::optional<QJsonValue> boundValue(const SmartObject &object, const QString &key, const SystemValueMap &values)
{
    // An empty or blank binding means the key is not bound, so the caller keeps its default.
    const QString id = object.fieldBindings().value(key).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    // The exact id is looked up first, so a value stored under "system:x" wins over one stored
    // under "x".
    if (const auto found = values.constFind(id); found != values.cend())
        return *found;
    if (id.startsWith(kSystemPrefix)) {
        if (const auto found = values.constFind(id.mid(kSystemPrefix.size())); found != values.cend())
            return *found;
    }
    return std::nullopt;
}

bool isNumber(const std::optional<QJsonValue> &value)
{
    return value && value->isDouble() && std::isfinite(value->toDouble());
}

bool onFrom(const std::optional<QJsonValue> &value)
{
    // A boolean is taken as it is, and a finite number is on when it is not 0. Strings, null, NaN
    // and a missing value all count as off.
    if (value && value->isBool())
        return value->toBool();
    if (isNumber(value))
        return value->toDouble() != 0;
    return false;
}

double brightnessFrom(const std::optional<QJsonValue> &value)
{
    // A non-number or missing value gives full brightness; 150 is clamped to 100 and -5 to 0.
    return isNumber(value) ? std::clamp(value->toDouble(), 0.0, 100.0) : 100.0;
}

// "255, 0, 0": exactly three whole numbers.
std::optional<Rgb255> rgbFromText(const std::optional<QJsonValue> &value)
{
    if (!value || !value->isString())
        return std::nullopt;
    // "255, 0, 0" gives three parts, and each is trimmed before parsing. "255,0" fails the count,
    // and "1.5,0,0" fails `toInt`; either gives no colour, so the default stays.
    const QStringList parts = value->toString().split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return Rgb255{channels[0], channels[1], channels[2]};
}

std::optional<Rgb255> rgbFromMap(const std::optional<QJsonValue> &value)
{
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject map = value->toObject();
    const auto channel = [&map](const char *key) {
        const QJsonValue entry = map.value(QLatin1String(key));
        // A channel that is missing or not a finite number counts as 255, and a fractional one is
        // rounded, so 127.6 becomes 128.
        return entry.isDouble() && std::isfinite(entry.toDouble()) ? int(std::lround(entry.toDouble())) : 255;
    };
    return Rgb255{channel("r"), channel("g"), channel("b")};
}

} // namespace

QStringList hueLightBindingKeys()
{
    return {QStringLiteral("on"), QStringLiteral("brightness"), QStringLiteral("color"), QStringLiteral("colorTemp")};
}

QStringList zigbeeLightBindingKeys()
{
    return {QStringLiteral("onOff"), QStringLiteral("brightness"), QStringLiteral("color")};
}

LightStartState hueLightStartState(const SmartObject &object, const SystemValueMap &values)
{
    LightStartState state;
    state.on = onFrom(boundValue(object, QStringLiteral("on"), values));
    state.brightness = brightnessFrom(boundValue(object, QStringLiteral("brightness"), values));
    if (const auto rgb = rgbFromText(boundValue(object, QStringLiteral("color"), values)))
        state.color = rgbToHsv255(rgb->red, rgb->green, rgb->blue);
    const auto temperature = boundValue(object, QStringLiteral("colorTemp"), values);
    if (isNumber(temperature))
        state.colorTemp = std::clamp(temperature->toDouble(), 153.0, 500.0);
    return state;
}

LightStartState zigbeeLightStartState(const SmartObject &object, const SystemValueMap &values)
{
    LightStartState state;
    state.on = onFrom(boundValue(object, QStringLiteral("onOff"), values));
    state.brightness = brightnessFrom(boundValue(object, QStringLiteral("brightness"), values));
    if (const auto rgb = rgbFromMap(boundValue(object, QStringLiteral("color"), values)))
        state.color = rgbToHsv255(rgb->red, rgb->green, rgb->blue);
    return state;
}

bool hasBoundValues(const SmartObject &object, const QStringList &keys, const SystemValueMap &values)
{
    return std::all_of(keys.cbegin(), keys.cend(), [&](const QString &key) {
        // A key with no binding counts as satisfied; a bound key must resolve through the same
        // prefix fallback that the readers use.
        return object.fieldBindings().value(key).trimmed().isEmpty() || boundValue(object, key, values).has_value();
    });
}

SystemValueMap snapshotSystemValues(const QJsonObject &snapshot)
{
    SystemValueMap values;
    const QJsonValue list = snapshot.value(QLatin1String("systemValues"));
    if (!list.isArray())
        return values;
    for (const QJsonValue &entry : list.toArray()) {
        const QJsonValue id = entry.toObject().value(QLatin1String("valueId"));
        // Entries that are not objects or have no string "valueId" are skipped. A repeated id
        // keeps its first value.
        if (!entry.isObject() || !id.isString() || values.contains(id.toString()))
            continue;
        values.insert(id.toString(), entry.toObject().value(QLatin1String("value")));
    }
    return values;
}

} // namespace tamsorel
