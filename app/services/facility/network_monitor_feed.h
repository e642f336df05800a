#pragma once

#include "models/network_event.h"
#include "models/network_status.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace tamsorel {

class GatewayClient;

// The network monitor's data: the status and (with the log) the last
// failures, read at once when made active and then every ten seconds. A
// failed read keeps what was shown and says so.
class NetworkMonitorFeed : public QObject {
    Q_OBJECT
public:
    static inline const QString kFailure = QStringLiteral("Could not read the network state.");

    NetworkMonitorFeed(GatewayClient *client, bool showLog,
        std::chrono::milliseconds interval = std::chrono::seconds(10), QObject *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_timer.isActive(); }
    bool showLog() const { return m_showLog; }

    const std::optional<NetworkStatus> &status() const { return m_status; }
    const QList<NetworkEvent> &events() const { return m_events; }
    const std::optional<QString> &message() const { return m_message; }

    // Reads now unless a read is out already.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    GatewayClient *m_client;
    bool m_showLog;
    QTimer m_timer;
    bool m_refreshing = false;
    std::optional<NetworkStatus> m_status;
    QList<NetworkEvent> m_events;
    std::optional<QString> m_message;
};

} // namespace tamsorel
