#pragma once

#include "services/gateway/gateway_client.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace tamsorel {

class SmartObject;

// What the demo's Hue, Lutron and Zigbee lights report after a command: the
// system values their bindings name take the new state, so the page and a
// popup opened again show what was set. Each entry is a system value id and
// its new value; `current` reads the value an id holds now.
namespace demo {

using SystemValueReader = std::function<QJsonValue(const QString &id)>;

QList<QPair<QString, QJsonValue>> integrationFeedback(const SmartObject &object, const QString &commandId,
                                                      const QJsonObject &parameters,
                                                      const SystemValueReader &current);

QList<QPair<QString, QJsonValue>> zigbeeLightFeedback(const SmartObject &object,
                                                      const GatewayClient::ZigbeeLightState &state);

} // namespace demo
} // namespace tamsorel
