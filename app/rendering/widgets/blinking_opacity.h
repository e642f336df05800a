#pragma once

#include <QObject>
#include <QTimer>

namespace tamsorel {

// Flashing of a state: toggles between full and 18 % opacity every half
// period (at least 100 ms per period). The owning part paints with
// opacity() and repaints itself on opacityChanged, so flashing redraws
// only the flashing object. The timer dies with its owner.
class BlinkingOpacity : public QObject {
    Q_OBJECT
public:
    static constexpr double kDimmedOpacity = 0.18;

    explicit BlinkingOpacity(QObject *parent = nullptr);

    // A change restarts from full opacity; switching off stops the timer.
    void setFlashing(bool flashing, int periodMs);
    bool isFlashing() const { return m_flashing; }
    int intervalMs() const { return m_timer.interval(); }
    double opacity() const { return m_dimmed ? kDimmedOpacity : 1.0; }

Q_SIGNALS:
    void opacityChanged();

private:
    QTimer m_timer;
    bool m_flashing = false;
    int m_periodMs = 0;
    bool m_dimmed = false;
};

} // namespace tamsorel
