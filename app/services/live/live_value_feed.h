#pragma once

#include "services/live/live_data_source.h"
#include "services/platform/clock.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace tamsorel {

class LiveValueStore;

// Keeps the live value store fed from the gateway's event stream for as long
// as the dashboard shows a project: routes every event to its handler,
// reconnects with a growing back-off after failures, reopens a stream that
// has gone silent, and fetches a fresh snapshot whenever a stream comes back
// after a loss, so what changed during the outage shows at once.
class LiveValueFeed final : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds firstReconnectDelay{std::chrono::seconds(2)};
        std::chrono::milliseconds longestReconnectDelay{std::chrono::seconds(30)};
        std::chrono::milliseconds staleAfter{std::chrono::seconds(90)};
    };

    LiveValueFeed(LiveDataSource &source, LiveValueStore &store, QObject *parent = nullptr);
    LiveValueFeed(LiveDataSource &source, LiveValueStore &store, std::shared_ptr<const Clock> clock,
                  Timings timings, QObject *parent = nullptr);
    ~LiveValueFeed() override;

    // In auto mode the second failure in a row also asks for a failover.
    void setAutoMode(bool autoMode) { m_autoMode = autoMode; }

    // Closes any open stream and opens a new one.
    void subscribe();
    // Called on every periodic refresh: a stream silent for too long is
    // reported lost and reopened at once.
    void checkStaleness();
    void stop();

    bool connectionLost() const { return m_connectionLost; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    // The wait before the next reconnection after `attempts` failures in a row.
    std::chrono::milliseconds reconnectDelay(int attempts) const;

Q_SIGNALS:
    void connectionLostChanged(bool lost);
    void projectUpdated();
    void navigationRequested(const QJsonObject &data);
    void uiCommandReceived(const QJsonObject &data);
    void sessionExpired(const QString &message);
    void failoverRequested();

private:
    void handleEvent(const GatewayEvent &event);
    void handleFailure(bool sessionExpired, const QString &message);
    void scheduleReconnect();
    void setConnectionLost(bool lost);
    void closeStream();
    void handleOpened();
    // After an outage: the values that changed meanwhile, at once.
    QCoro::Task<> catchUp();

    LiveDataSource &m_source;
    LiveValueStore &m_store;
    std::shared_ptr<const Clock> m_clock;
    Timings m_timings;
    std::unique_ptr<GatewayEventStream> m_stream;
    QTimer m_reconnectTimer;
    int m_reconnectAttempts = 0;
    bool m_connectionLost = false;
    // A stream was lost since the last snapshot: the next one to open catches up.
    bool m_needsCatchUp = false;
    bool m_autoMode = false;
};

} // namespace tamsorel
