/*
 * Reads system time in microseconds and hands out one shared system Clock.
 */
#include "clock.h"

#include <chrono>

namespace tamsorel {

qint64 Clock::microsecondsSinceEpoch() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<const Clock> Clock::system()
{
    // Created on first call, then shared.
    static const auto clock = std::make_shared<const Clock>();
    return clock;
}

} // namespace tamsorel
