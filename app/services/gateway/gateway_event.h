#pragma once

#include <QJsonObject>
#include <QString>

namespace tamsorel {

// One event pushed by the gateway on its event stream: "live-snapshot",
// "system-value", "ui-command", ... and its JSON payload.
struct GatewayEvent {
    QString name;
    QJsonObject data;

    bool operator==(const GatewayEvent &) const = default;
};

} // namespace tamsorel
