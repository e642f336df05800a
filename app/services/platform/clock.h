#pragma once

#include <QDateTime>

#include <memory>

namespace tamsorel {

// "Now" for code that compares with it; tests hand in a clock they move.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTimeUtc(); }
    // Finer than now(): for identifiers made from the time.
    virtual qint64 microsecondsSinceEpoch() const;

    static std::shared_ptr<const Clock> system();
};

} // namespace tamsorel
