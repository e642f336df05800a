#pragma once

#include <QPointF>

#include <optional>

namespace tamsorel {

// Tells a horizontal swipe between sub-pages from taps, drags and pinches,
// from raw pointer presses and releases. Knows nothing of widgets, so the
// thresholds can be checked directly.
class SwipeTracker {
public:
    static constexpr double kMouseDistance = 120;
    static constexpr double kTouchDistance = 72;
    static constexpr qint64 kLongestMs = 800;

    // `pointersDown` counts the pointers down including this one.
    void press(int pointerId, bool isMouse, QPointF position, qint64 timeMs, int pointersDown);
    void cancel();
    // The sub-page step of a finished swipe: +1 (next, movement to the
    // left) or -1 (previous); none for anything else. `pointersDown` counts
    // the pointers still down after this release.
    std::optional<int> release(int pointerId, QPointF position, qint64 timeMs, int pointersDown);

    bool isTracking() const { return m_tracking; }

private:
    bool m_tracking = false;
    bool m_cancelled = false;
    int m_pointerId = -1;
    bool m_isMouse = false;
    QPointF m_start;
    qint64 m_startMs = 0;
};

} // namespace tamsorel
