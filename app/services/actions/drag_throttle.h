#pragma once

#include "services/platform/clock.h"

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tamsorel {

// Paces the values of a finger dragging a control: at most one value goes
// out per interval, and the newest one is always the one that goes, so the
// device follows the finger without flooding the bus.
class DragThrottle final : public QObject {
    Q_OBJECT
public:
    using Send = std::function<void(double value)>;
    static constexpr std::chrono::milliseconds kDefaultInterval{140};

    DragThrottle(Send send, std::shared_ptr<const Clock> clock = Clock::system(),
                 std::chrono::milliseconds interval = kDefaultInterval, QObject *parent = nullptr);
    ~DragThrottle() override;

    // The value moved: sends it now when the interval since the last send
    // has passed, else holds it (replacing any held one) until it has.
    void offer(double value);
    // Sends at once, whatever the interval, and drops a held value.
    void sendNow(double value);
    // Drops a held value (the drag ended some other way, the control closes).
    void cancel();

    std::optional<double> heldValue() const { return m_held; }

private:
    void dispatch(double value);

    Send m_send;
    std::shared_ptr<const Clock> m_clock;
    std::chrono::milliseconds m_interval;
    // The epoch: the first value is never delayed.
    QDateTime m_lastSent = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    std::optional<double> m_held;
    QTimer *m_timer = nullptr;
};

} // namespace tamsorel
