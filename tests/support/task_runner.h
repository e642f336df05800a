#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace tamsorel::testing {

// Tests drive the product's coroutines to completion with this; the product
// itself never spins a nested event loop.
class TaskNotFinished : public std::runtime_error {
public:
    TaskNotFinished() : std::runtime_error("the task did not finish in time") {}
};

namespace detail {
template<typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

struct VoidOutcome {
    std::exception_ptr error;
    bool done = false;
};

template<typename T>
QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

inline QCoro::Task<> collectVoid(QCoro::Task<> task, std::shared_ptr<VoidOutcome> outcome)
{
    try {
        co_await std::move(task);
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

inline void spinUntil(const bool &done, std::chrono::milliseconds limit)
{
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    if (!done)
        throw TaskNotFinished();
}
} // namespace detail

// Runs the task to its end and returns its value or rethrows its exception.
template<typename T>
T run(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    detail::collect(std::move(task), outcome);
    detail::spinUntil(outcome->done, limit);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

inline void run(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto outcome = std::make_shared<detail::VoidOutcome>();
    detail::collectVoid(std::move(task), outcome);
    detail::spinUntil(outcome->done, limit);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

// Lets pending events run for a while (timers, sockets), without a task.
inline void pump(std::chrono::milliseconds duration)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

} // namespace tamsorel::testing
