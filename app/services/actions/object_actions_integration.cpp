/*
 * Runs an integration command against the Hue light or Lutron device an object is bound to,
 * through the gateway client. Both entry points read the object's device ID and throw a
 * GatewayException with the object's label, before contacting the gateway, when it has none. Both
 * then share runBoundCommand to build the parameters and send them.
 */
#include "services/actions/object_actions_integration.h"

#include "services/actions/object_actions_decision.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"

#include <QJsonObject>

namespace tamsorel {

namespace {

QCoro::Task<> runBoundCommand(GatewayClient &client, QString objectId, QString commandId, QString bindingKey,
                              QString deviceId, std::optional<QJsonValue> value)
{
    // The device ID goes under the binding key, e.g. {"hueDeviceId": id}, and "value" is added
    // only when one was given.
    QJsonObject parameters{{bindingKey, deviceId}};
    if (value)
        parameters.insert(QStringLiteral("value"), *value);
    co_await client.runIntegrationAction(commandId, parameters, objectId);
}

} // namespace

// The arguments are values, so the coroutine frame holds its own copies across the await.
QCoro::Task<> runHueCommand(GatewayClient &client, SmartObject object, QString commandId, std::optional<QJsonValue> value)
{
    const auto deviceId = object.hueDeviceId();
    if (!deviceId)
        throw GatewayException(labelOr(object, QStringLiteral("This object")) + QStringLiteral(" is not linked to a Hue light."));
    const QString bindingKey = QStringLiteral("hueDeviceId");
    const QString objectId = object.id();
    co_await runBoundCommand(client, objectId, commandId, bindingKey, *deviceId, value);
}

QCoro::Task<> runLutronCommand(GatewayClient &client, SmartObject object, QString commandId,
                               std::optional<QJsonValue> value)
{
    const auto deviceId = object.lutronDeviceId();
    if (!deviceId)
        throw GatewayException(labelOr(object, QStringLiteral("This object"))
                               + QStringLiteral(" is not linked to a Lutron device."));
    const QString bindingKey = QStringLiteral("lutronDeviceId");
    const QString objectId = object.id();
    co_await runBoundCommand(client, objectId, commandId, bindingKey, *deviceId, value);
}

} // namespace tamsorel
