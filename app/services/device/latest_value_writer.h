#pragma once

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>
#include <optional>

namespace tamsorel {

// Sends values one at a time: while a write runs, only the newest value
// given meanwhile waits, and it goes next. A slider dragged across its
// range thus costs a handful of writes, never a queue of them.
class LatestValueWriter final : public QObject {
    Q_OBJECT
public:
    using Write = std::function<QCoro::Task<bool>(int value)>;

    explicit LatestValueWriter(Write write, QObject *parent = nullptr);

    void submit(int value);
    bool isWriting() const { return m_writing; }

Q_SIGNALS:
    // After the last pending value was written.
    void settled(bool lastWriteSucceeded);

private:
    QCoro::Task<> drain();

    Write m_write;
    std::optional<int> m_pending;
    bool m_writing = false;
};

} // namespace tamsorel
