#pragma once

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tamsorel {

// Turns any number of emissions into exactly one "done". QCoro's own signal
// awaiter resumes through one queued call per emission, so a signal that
// fires twice before the loop runs (a reply's metaDataChanged, readyRead
// and finished in one go) would resume a coroutine that has moved on.
class SignalLatch final : public QObject {
    Q_OBJECT
public:
    explicit SignalLatch(std::chrono::milliseconds timeout);

    template<typename Sender, typename Signal>
    void watch(const Sender *sender, Signal signal)
    {
        connect(sender, signal, this, [this] { trigger(true); });
        connect(sender, &QObject::destroyed, this, [this] { trigger(false); });
    }

    void trigger(bool signalled);
    bool isDone() const { return m_done; }

Q_SIGNALS:
    void done(bool signalled);

private:
    QTimer m_timer;
    bool m_done = false;
};

// Resolves true when `signal` fires, false when the time-out passes first or
// the sender is destroyed. A negative time-out waits without limit.
template<typename Sender, typename Signal>
QCoro::Task<bool> waitForSignal(const Sender *sender, Signal signal,
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
{
    SignalLatch latch(timeout);
    latch.watch(sender, signal);
    co_return co_await qCoro(&latch, &SignalLatch::done);
}

namespace detail {
template<typename T>
QCoro::Task<> settleInto(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result, std::shared_ptr<SignalLatch> latch)
{
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        // A failure counts as no answer, like a time-out.
    }
    latch->trigger(result->has_value());
}
} // namespace detail

// The task's result when it ends within `limit`; nothing when it fails or
// takes longer (it then runs on, and its result is dropped).
template<typename T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto result = std::make_shared<std::optional<T>>();
    auto latch = std::make_shared<SignalLatch>(limit);
    detail::settleInto(std::move(task), result, latch);
    if (!latch->isDone())
        co_await qCoro(latch.get(), &SignalLatch::done);
    co_return *result;
}

// A plain pause on the event loop.
QCoro::Task<> sleepFor(std::chrono::milliseconds duration);

} // namespace tamsorel
