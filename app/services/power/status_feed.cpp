/*
 * Drives polling and commands for a status feed. A timer fires poll(), setActive starts and stops
 * it, and sendCommand runs one command at a time. Both coroutines await the subclass, turn an
 * exception into a user message, return without touching members if the feed was destroyed
 * meanwhile, and end by emitting changed().
 */
#include "services/power/status_feed.h"

#include "services/gateway/error_message.h"

#include <QDebug>

namespace tamsorel {

StatusFeedBase::StatusFeedBase(StatusFeedTimings timings, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(timings.pollInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
}

void StatusFeedBase::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (!active) {
        m_timer.stop();
        return;
    }
    m_timer.start();
    // Polls at once, so a panel coming on screen need not wait a whole interval.
    poll();
}

void StatusFeedBase::sendCommand(const QString &word)
{
    if (m_commandInFlight)
        return;
    runCommand(word);
}

QCoro::Task<> StatusFeedBase::poll()
{
    // A gateway slower than the interval gets no second request piled on.
    if (m_pollInFlight)
        co_return;
    m_pollInFlight = true;
    QPointer<StatusFeedBase> self(this);
    std::optional<QString> failure;
    try {
        co_await fetchAndStore();
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    m_pollInFlight = false;
    if (failure)
        qDebug().noquote() << "Equipment status refresh failed: " + *failure;
    // Assigned even when empty, so a successful poll clears an earlier failure.
    m_error = failure;
    Q_EMIT changed();
}

QCoro::Task<> StatusFeedBase::runCommand(QString word)
{
    // Set before the first await, so a second sendCommand during this command is dropped.
    m_commandInFlight = word;
    m_error.reset();
    Q_EMIT changed();
    QPointer<StatusFeedBase> self(this);
    std::optional<QString> failure;
    try {
        co_await commandAndStore(word);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    // A successful command leaves m_error alone, since it was already cleared at the start.
    if (failure)
        m_error = failure;
    m_commandInFlight.reset();
    Q_EMIT changed();
}

} // namespace tamsorel
