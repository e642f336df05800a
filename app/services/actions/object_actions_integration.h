#pragma once

#include "models/smart_object.h"

#include <QJsonValue>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tamsorel {

class GatewayClient;

// An integration command for the Hue light or Lutron device an object is
// bound to. Raises GatewayException "<label> is not linked to ..." when the
// object has no such binding, and whatever the gateway raises otherwise.
// The client must outlive the task.
QCoro::Task<> runHueCommand(GatewayClient &client, SmartObject object, QString commandId,
                            std::optional<QJsonValue> value = std::nullopt);
QCoro::Task<> runLutronCommand(GatewayClient &client, SmartObject object, QString commandId,
                               std::optional<QJsonValue> value = std::nullopt);

} // namespace tamsorel
