/*
 * Decides whether one pointer's press and release form a sub-page swipe. press records the start
 * point and time of a single pointer, release measures that pointer's travel from there, and
 * cancel voids the gesture. State is kept until the last pointer lifts.
 */
#include "dashboard_swipe.h"

#include <cmath>

namespace tamsorel {

void SwipeTracker::press(int pointerId, bool isMouse, QPointF position, qint64 timeMs, int pointersDown)
{
    if (m_tracking || pointersDown > 1) {
        // A second finger makes it a pinch or a stray touch, never a swipe.
        m_cancelled = true;
        return;
    }
    m_tracking = true;
    m_cancelled = false;
    m_pointerId = pointerId;
    m_isMouse = isMouse;
    m_start = position;
    m_startMs = timeMs;
}

void SwipeTracker::cancel()
{
    m_cancelled = true;
}

std::optional<int> SwipeTracker::release(int pointerId, QPointF position, qint64 timeMs, int pointersDown)
{
    std::optional<int> step;
    if (m_tracking && pointerId == m_pointerId && !m_cancelled) {
        const double dx = position.x() - m_start.x();
        const double dy = position.y() - m_start.y();
        const double distance = m_isMouse ? kMouseDistance : kTouchDistance;
        // For example, a touch released 80 px left and 30 px down within 800 ms passes, since 80 ≥
        // 72 and 80 ≥ 60, and gives step +1. The same drag with a mouse falls short of 120 and
        // gives none.
        if (std::abs(dx) >= distance && std::abs(dx) >= 2 * std::abs(dy) && timeMs - m_startMs <= kLongestMs)
            step = dx < 0 ? 1 : -1;
    }
    if (pointersDown == 0) {
        m_tracking = false;
        m_cancelled = false;
        m_pointerId = -1;
    }
    return step;
}

} // namespace tamsorel
