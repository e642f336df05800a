/*
 * Keeps a LiveValueStore fed from a LiveDataSource's event stream. subscribe() replaces any
 * current stream and connects its four signals. opened resets the back-off and may fetch a
 * catch-up snapshot; received is routed by event name; failed either reports an expired session or
 * reconnects; finished reconnects. scheduleReconnect starts the single-shot timer, whose timeout
 * calls subscribe() again, and checkStaleness, called from outside, reopens a stream whose last
 * activity is older than staleAfter. setConnectionLost is where a loss is recorded and a catch-up
 * is requested for the next open stream.
 */
#include "live_value_feed.h"

#include "services/gateway/error_message.h"
#include "services/gateway/gateway_errors.h"
#include "services/live/live_value_store.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>

#include <utility>

namespace tamsorel {

LiveValueFeed::LiveValueFeed(LiveDataSource &source, LiveValueStore &store, QObject *parent)
    : LiveValueFeed(source, store, Clock::system(), Timings{}, parent)
{
}

LiveValueFeed::LiveValueFeed(LiveDataSource &source, LiveValueStore &store, std::shared_ptr<const Clock> clock,
                             Timings timings, QObject *parent)
    : QObject(parent), m_source(source), m_store(store), m_clock(std::move(clock)), m_timings(timings)
{
    // One timeout means one reconnection attempt; a further failure schedules the next one.
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &LiveValueFeed::subscribe);
}

LiveValueFeed::~LiveValueFeed()
{
    closeStream();
}

void LiveValueFeed::closeStream()
{
    if (!m_stream)
        return;
    // Disconnected first, so a signal still queued from the old stream cannot reach the handlers
    // of the new one.
    m_stream->disconnect(this);
    // Later, not now: this may run inside one of the stream's own signals.
    m_stream.release()->deleteLater();
}

void LiveValueFeed::subscribe()
{
    // A pending reconnection is cancelled, so a direct subscribe() is not followed by a second
    // one.
    m_reconnectTimer.stop();
    closeStream();

    // Stamping activity now makes checkStaleness measure silence from this attempt. Without it,
    // the old stamp could be judged stale at once and reopen the new stream.
    m_source.markStreamActivity();
    m_stream = m_source.openEventStream();
    connect(m_stream.get(), &GatewayEventStream::opened, this, &LiveValueFeed::handleOpened);
    connect(m_stream.get(), &GatewayEventStream::received, this, &LiveValueFeed::handleEvent);
    connect(m_stream.get(), &GatewayEventStream::failed, this, &LiveValueFeed::handleFailure);
    connect(m_stream.get(), &GatewayEventStream::finished, this, &LiveValueFeed::scheduleReconnect);
}

void LiveValueFeed::stop()
{
    m_reconnectTimer.stop();
    closeStream();
}

std::chrono::milliseconds LiveValueFeed::reconnectDelay(int attempts) const
{
    // With the defaults, attempts 0 to 4 give 2, 4, 8, 16 and 32 seconds, the last capped to 30.
    // Capping the shift at 4 keeps higher attempt counts from overflowing.
    const auto delay = m_timings.firstReconnectDelay * (1 << std::min(attempts, 4));
    return std::min(delay, m_timings.longestReconnectDelay);
}

void LiveValueFeed::checkStaleness()
{
    const auto last = m_source.lastStreamActivity();
    // No activity recorded yet: there is nothing to judge.
    if (!last)
        return;
    // With the 90-second default, a last activity 100 seconds ago marks the connection lost and
    // reopens the stream at once.
    if (last->msecsTo(m_clock->now()) <= m_timings.staleAfter.count())
        return;
    setConnectionLost(true);
    subscribe();
}

void LiveValueFeed::handleOpened()
{
    // A working stream restarts the back-off from the first delay.
    m_reconnectAttempts = 0;
    setConnectionLost(false);
    // The flag is cleared before the fetch, so a later opened() from the same stream does not
    // fetch again.
    if (std::exchange(m_needsCatchUp, false))
        catchUp();
}

QCoro::Task<> LiveValueFeed::catchUp()
{
    // The feed may be destroyed during the await; the store and the signal are touched only if it
    // still exists.
    QPointer<LiveValueFeed> self = this;
    try {
        const QJsonObject snapshot = co_await m_source.fetchInitialSnapshot();
        if (self)
            m_store.applySnapshot(snapshot);
    } catch (const GatewayAuthException &) {
        // A refused snapshot is reported like a refused stream, so the owner renews the session.
        if (self)
            Q_EMIT sessionExpired(QStringLiteral("Session expired - sign in again."));
    } catch (const std::exception &error) {
        // The stream is up again; the periodic refresh brings the rest.
        qDebug().noquote() << QStringLiteral("Reconnect snapshot failed: ") + errorMessage(error);
    }
}

void LiveValueFeed::handleEvent(const GatewayEvent &event)
{
    // Any event proves the stream works, so it also resets the back-off and clears a loss.
    m_reconnectAttempts = 0;
    setConnectionLost(false);

    const QString &name = event.name;
    if (name == QLatin1String("project-updated")) {
        Q_EMIT projectUpdated();
    } else if (name == QLatin1String("ui-navigate")) {
        Q_EMIT navigationRequested(event.data);
    } else if (name == QLatin1String("ui-command")) {
        Q_EMIT uiCommandReceived(event.data);
    } else if (name == QLatin1String("system-value")) {
        const QJsonValue id = event.data.value(QLatin1String("valueId"));
        // An event without a string id is ignored.
        if (id.isString())
            m_store.applySystemValueEvent(id.toString(), event.data.value(QLatin1String("value")));
    } else if (name == QLatin1String("switch-schedule-timers-updated")) {
        const QJsonValue id = event.data.value(QLatin1String("objectId"));
        const QJsonValue timers = event.data.value(QLatin1String("timers"));
        if (id.isString() && timers.isArray())
            m_store.applySwitchScheduleTimersEvent(id.toString(), timers.toArray());
    } else if (name == QLatin1String("live-snapshot")) {
        // A full snapshot pushed over the stream is applied like a fetched one.
        m_store.applySnapshot(event.data);
    }
}

void LiveValueFeed::handleFailure(bool sessionExpired, const QString &message)
{
    // No reconnection here: retrying with an expired session would only be refused again, so the
    // owner renews it.
    if (sessionExpired) {
        qDebug().noquote() << QStringLiteral("Live-value stream auth failure: ") + message;
        Q_EMIT this->sessionExpired(message);
        return;
    }
    qDebug().noquote() << QStringLiteral("Live-value stream error: ") + message;
    scheduleReconnect();
}

void LiveValueFeed::scheduleReconnect()
{
    setConnectionLost(true);
    // attempts holds the count before this failure: the first failure waits 2 s with attempts 0,
    // and the second waits 4 s with attempts 1, which also triggers the failover request.
    const int attempts = m_reconnectAttempts++;
    m_reconnectTimer.start(reconnectDelay(attempts));
    // The second failure in a row is when another route may serve better.
    if (m_autoMode && attempts == 1)
        Q_EMIT failoverRequested();
}

void LiveValueFeed::setConnectionLost(bool lost)
{
    // The catch-up flag is set on every loss report, even when the connection was already marked
    // lost.
    if (lost)
        m_needsCatchUp = true;
    // The signal fires only on a real change of state.
    if (m_connectionLost == lost)
        return;
    m_connectionLost = lost;
    Q_EMIT connectionLostChanged(lost);
}

} // namespace tamsorel
