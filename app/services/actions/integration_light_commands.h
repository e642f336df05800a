#pragma once

#include "services/gateway/gateway_client.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tamsorel {

class SmartObject;

// One command of a Hue or Lutron device, as the integration endpoint takes it.
struct IntegrationCommand {
    QString commandId;
    std::optional<QJsonValue> value;
    friend bool operator==(const IntegrationCommand &, const IntegrationCommand &) = default;
};

// The commands of the Hue and Lutron popups. Levels are percent and go out
// as whole numbers.
namespace integration_commands {
IntegrationCommand hueOnOff(bool on);
IntegrationCommand hueBrightness(double level);
// Mired, whole.
IntegrationCommand hueColorTemp(double mired);
// The colour at full value ("r,g,b" in bytes): brightness goes separately.
IntegrationCommand hueColor(double hue, double saturation);
IntegrationCommand lutronSetLevel(double level);
// A shade is set by how far it is open, the popup shows how far closed.
IntegrationCommand lutronShadeClosed(double closed);
IntegrationCommand lutronRaise();
IntegrationCommand lutronLower();
IntegrationCommand lutronStop();
} // namespace integration_commands

// The light states the Zigbee light popup sends. Colours are scaled by the
// brightness; a colour temperature goes with the brightness on the
// bridge's 0..254 scale.
namespace zigbee_light_states {
GatewayClient::ZigbeeLightState color(double hue, double saturation, double brightness);
GatewayClient::ZigbeeLightState colorTemp(double mired, double brightness);
// Switching on never sends a dark light: the level is at least 1 %.
GatewayClient::ZigbeeLightState power(bool on, bool whiteMode, double hue, double saturation, double brightness,
                                      double mired);
// 0..100 % on 0..254.
int bridgeBrightness(double percent);
} // namespace zigbee_light_states

inline const QString kZigbeeLightNotLinked = QStringLiteral("This light isn't linked to a Zigbee device.");

// The Zigbee device a light object is bound to ("deviceId"), empty when none.
QString zigbeeLightDeviceId(const SmartObject &object);

// Sends a light state to the object's Zigbee device; raises
// GatewayException kZigbeeLightNotLinked when it has none.
QCoro::Task<> sendZigbeeLightState(GatewayClient &client, QString deviceId, GatewayClient::ZigbeeLightState state);

} // namespace tamsorel
