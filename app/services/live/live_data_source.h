#pragma once

#include "services/gateway/gateway_event.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tamsorel {

// One open event stream of a gateway. Deleting it closes the connection.
class GatewayEventStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The gateway accepted the stream and its first line (a keep-alive is
    // enough) arrived: the connection is back, whether or not values follow.
    void opened();
    void received(const tamsorel::GatewayEvent &event);
    // `sessionExpired` tells a refused session (renew it) from any other
    // failure (reconnect).
    void failed(bool sessionExpired, const QString &message);
    // The gateway ended the stream.
    void finished();
};

// What the live value feed needs of a gateway: the real client and the demo
// gateway both provide it.
class LiveDataSource {
public:
    virtual ~LiveDataSource() = default;

    // {"knxValues": {...}, "systemValues": [...]}; raises like any gateway
    // operation.
    virtual QCoro::Task<QJsonObject> fetchInitialSnapshot() = 0;
    virtual std::unique_ptr<GatewayEventStream> openEventStream() = 0;
    // When the stream last showed a sign of life (any line, comments too).
    virtual std::optional<QDateTime> lastStreamActivity() const = 0;
    virtual void markStreamActivity() = 0;
};

} // namespace tamsorel
