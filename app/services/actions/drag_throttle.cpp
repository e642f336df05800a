/*
 * Paces drag values so at most one goes out per interval. `offer` either sends at once, when the
 * interval since the last send has passed, or keeps the newest value and arms a single-shot timer
 * for the rest of the interval. The timer's timeout sends whatever is still held. `dispatch`
 * records the send time from the injected clock before it calls the send callback.
 */
#include "services/actions/drag_throttle.h"

#include <QTimer>

#include <utility>

namespace tamsorel {

DragThrottle::DragThrottle(Send send, std::shared_ptr<const Clock> clock, std::chrono::milliseconds interval,
                           QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_clock(std::move(clock)), m_interval(interval)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Taking the value out before sending means that after `cancel` the timer sends nothing,
        // and no value is sent twice.
        if (const std::optional<double> held = std::exchange(m_held, std::nullopt))
            dispatch(*held);
    });
}

DragThrottle::~DragThrottle() = default;

void DragThrottle::offer(double value)
{
    m_timer->stop();
    const qint64 elapsed = m_lastSent.msecsTo(m_clock->now());
    // A clock set back (negative elapsed) must not hold the value for long.
    if (elapsed >= m_interval.count() || elapsed < 0) {
        m_held.reset();
        dispatch(value);
        return;
    }
    m_held = value;
    // With interval 140 and elapsed 50, the held value goes out after 90 ms; a newer offer at
    // elapsed 100 replaces it and re-arms the timer for 40 ms.
    m_timer->start(std::chrono::milliseconds(m_interval.count() - elapsed));
}

void DragThrottle::sendNow(double value)
{
    cancel();
    dispatch(value);
}

void DragThrottle::cancel()
{
    m_timer->stop();
    m_held.reset();
}

void DragThrottle::dispatch(double value)
{
    m_lastSent = m_clock->now();
    m_send(value);
}

} // namespace tamsorel
