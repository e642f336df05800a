/*
 * submit stores only the newest value and starts drain when no drain is running. drain writes
 * values until none is pending, then emits the last write's result.
 */
#include "services/device/latest_value_writer.h"

#include <QPointer>

#include <utility>

namespace tamsorel {

LatestValueWriter::LatestValueWriter(Write write, QObject *parent)
    : QObject(parent), m_write(std::move(write))
{
}

void LatestValueWriter::submit(int value)
{
    m_pending = value;
    if (!m_writing)
        drain();
}

QCoro::Task<> LatestValueWriter::drain()
{
    QPointer<LatestValueWriter> self(this);
    m_writing = true;
    bool succeeded = false;
    while (m_pending) {
        const int value = *std::exchange(m_pending, std::nullopt);
        // The copy keeps the callable alive during the await, even if the writer is destroyed.
        Write write = m_write;
        succeeded = co_await write(value);
        if (!self)
            co_return;
    }
    m_writing = false;
    Q_EMIT settled(succeeded);
}

} // namespace tamsorel
