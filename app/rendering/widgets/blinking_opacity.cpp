/*
 * A precise repeating timer flips the dimmed state and emits opacityChanged on each timeout;
 * setFlashing restarts the cycle at full opacity.
 */
#include "rendering/widgets/blinking_opacity.h"

#include <algorithm>

namespace tamsorel {

BlinkingOpacity::BlinkingOpacity(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_dimmed = !m_dimmed;
        Q_EMIT opacityChanged();
    });
}

void BlinkingOpacity::setFlashing(bool flashing, int periodMs)
{
    if (flashing == m_flashing && periodMs == m_periodMs)
        return;
    m_flashing = flashing;
    m_periodMs = periodMs;
    const bool wasDimmed = m_dimmed;
    m_dimmed = false;
    m_timer.stop();
    if (flashing) {
        // A 1000 ms period ticks every 500 ms; 60 ms is raised to 100 and ticks every 50.
        m_timer.setInterval(std::max(periodMs, 100) / 2);
        m_timer.start();
    }
    if (wasDimmed)
        Q_EMIT opacityChanged();
}

} // namespace tamsorel
