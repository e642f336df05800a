/*
 * Builds the command values for the Hue and Lutron integration endpoint and the light states for
 * Zigbee bridges. Percent inputs are clamped and then rounded to whole numbers, and a colour is
 * turned into bytes by the HSV conversion. `sendZigbeeLightState` is the only part that talks to
 * the gateway, and it refuses an unbound device before any request goes out.
 */
#include "services/actions/integration_light_commands.h"

#include "models/smart_object.h"
#include "services/actions/color_conversions.h"
#include "services/actions/percent.h"
#include "services/gateway/gateway_errors.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

int whole(double value)
{
    // Rounds half away from zero, so 49.5 gives 50. NaN or infinity gives 0, which keeps `lround`
    // from returning an undefined result.
    return std::isfinite(value) ? int(std::lround(value)) : 0;
}


IntegrationCommand command(const char *id, std::optional<QJsonValue> value = std::nullopt)
{
    return IntegrationCommand{QString::fromLatin1(id), std::move(value)};
}

} // namespace

namespace integration_commands {

IntegrationCommand hueOnOff(bool on)
{
    return command("hue-light-on-off", QJsonValue(on ? 1 : 0));
}

IntegrationCommand hueBrightness(double level)
{
    return command("hue-light-brightness", QJsonValue(whole(clampedPercent(level))));
}

IntegrationCommand hueColorTemp(double mired)
{
    return command("hue-light-color-temp", QJsonValue(whole(mired)));
}

IntegrationCommand hueColor(double hue, double saturation)
{
    // Value is fixed at 100, so the bytes carry only hue and saturation; brightness is sent
    // through `hueBrightness`.
    const Rgb255 rgb = hsvToRgb255(hue, saturation, 100);
    const QString text = QString::number(rgb.red) + QLatin1Char(',') + QString::number(rgb.green) + QLatin1Char(',') +
                         QString::number(rgb.blue);
    return command("hue-light-color", QJsonValue(text));
}

IntegrationCommand lutronSetLevel(double level)
{
    return command("lutron-set-level", QJsonValue(whole(clampedPercent(level))));
}

IntegrationCommand lutronShadeClosed(double closed)
{
    // The endpoint takes how far open, so 30 % closed goes out as level 70.
    return command("lutron-set-level", QJsonValue(whole(100 - clampedPercent(closed))));
}

IntegrationCommand lutronRaise()
{
    return command("lutron-raise");
}

IntegrationCommand lutronLower()
{
    return command("lutron-lower");
}

IntegrationCommand lutronStop()
{
    return command("lutron-stop");
}

} // namespace integration_commands

namespace zigbee_light_states {

int bridgeBrightness(double level)
{
    // 50 % gives 127 and 100 % gives 254; anything over 100 is clamped first.
    return whole(clampedPercent(level) / 100 * 254);
}

GatewayClient::ZigbeeLightState color(double hue, double saturation, double brightness)
{
    const Rgb255 rgb = hsvToRgb255(hue, saturation, brightness);
    GatewayClient::ZigbeeLightState state;
    state.red = rgb.red;
    state.green = rgb.green;
    state.blue = rgb.blue;
    return state;
}

GatewayClient::ZigbeeLightState colorTemp(double mired, double brightness)
{
    GatewayClient::ZigbeeLightState state;
    state.colorTemp = whole(mired);
    state.brightness = bridgeBrightness(brightness);
    return state;
}

GatewayClient::ZigbeeLightState power(bool on, bool whiteMode, double hue, double saturation, double brightness,
                                      double mired)
{
    // Switching on at brightness 0 sends level 1, which colorTemp turns into 3 on the bridge
    // scale. Switching off keeps the real clamped level, so the state still carries the light's
    // setting.
    const double level = on ? std::max(clampedPercent(brightness), 1.0) : clampedPercent(brightness);
    GatewayClient::ZigbeeLightState state = whiteMode ? colorTemp(mired, level) : color(hue, saturation, level);
    state.on = on;
    return state;
}

} // namespace zigbee_light_states

QString zigbeeLightDeviceId(const SmartObject &object)
{
    return object.fieldBindings().value(QStringLiteral("deviceId")).trimmed();
}

QCoro::Task<> sendZigbeeLightState(GatewayClient &client, QString deviceId, GatewayClient::ZigbeeLightState state)
{
    // The device id is checked here, so an unlinked light raises the user-facing text instead of
    // reaching the client.
    if (deviceId.isEmpty())
        throw GatewayException(kZigbeeLightNotLinked);
    co_await client.setZigbeeLightState(deviceId, state);
}

} // namespace tamsorel
