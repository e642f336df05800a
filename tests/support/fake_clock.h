/*
 * A Clock for tests whose time changes only through advance and set; by default it starts at noon
 * UTC on a fixed day.
 */
#pragma once

#include "services/platform/clock.h"

#include <chrono>

namespace tamsorel::testing {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)) : m_now(start) {}

    QDateTime now() const override { return m_now; }
    // Adds m_extraMicros to the millisecond time so a test can place sub-millisecond readings;
    // advance leaves that extra part unchanged.
    qint64 microsecondsSinceEpoch() const override { return m_now.toMSecsSinceEpoch() * 1000 + m_extraMicros; }

    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }
    void set(QDateTime now, qint64 extraMicros = 0)
    {
        m_now = now;
        m_extraMicros = extraMicros;
    }

private:
    QDateTime m_now;
    qint64 m_extraMicros = 0;
};

} // namespace tamsorel::testing
