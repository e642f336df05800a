/*
 * Polls the gateway on a timer for the network status and, when the log is shown, the recent
 * events, then publishes them through changed(). setActive starts the timer with an immediate
 * read, or stops it. refresh is guarded so that only one read is out at a time.
 */
#include "services/facility/network_monitor_feed.h"

#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"

#include <QDebug>
#include <QPointer>

namespace tamsorel {

NetworkMonitorFeed::NetworkMonitorFeed(GatewayClient *client, bool showLog, std::chrono::milliseconds interval,
    QObject *parent)
    : QObject(parent), m_client(client), m_showLog(showLog)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
}

void NetworkMonitorFeed::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (!active) {
        m_timer.stop();
        return;
    }
    m_timer.start();
    refresh();
}

QCoro::Task<> NetworkMonitorFeed::refresh()
{
    if (m_refreshing || !m_client)
        co_return;
    m_refreshing = true;
    // The object may be destroyed while a request is awaited. self detects that, and client and
    // withLog are copied so that nothing after an await reads members of a dead object.
    QPointer<NetworkMonitorFeed> self(this);
    GatewayClient *client = m_client;
    const bool withLog = m_showLog;
    std::optional<NetworkStatus> status;
    QList<NetworkEvent> events;
    std::optional<QString> failure;
    try {
        status = co_await client->fetchNetworkStatus();
        if (self && withLog)
            events = co_await client->fetchNetworkEvents();
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    m_refreshing = false;
    if (failure) {
        qDebug().noquote() << "Network status refresh failed: " + *failure;
        m_message = kFailure;
    } else {
        m_status = std::move(status);
        m_events = std::move(events);
        m_message.reset();
    }
    Q_EMIT changed();
}

} // namespace tamsorel
