/*
 * Implements the latch behind the signal waits, and a timer-based pause.
 */
#include "signal_wait.h"

namespace tamsorel {

SignalLatch::SignalLatch(std::chrono::milliseconds timeout)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { trigger(false); });
    if (timeout.count() >= 0)
        m_timer.start(timeout);
}

void SignalLatch::trigger(bool signalled)
{
    // Whichever of signal, sender destruction or time-out comes first wins, and later triggers are
    // ignored, so done is emitted at most once.
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    Q_EMIT done(signalled);
}

QCoro::Task<> sleepFor(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await waitForSignal(&timer, &QTimer::timeout);
}

} // namespace tamsorel
