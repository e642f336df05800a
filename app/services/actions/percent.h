#pragma once

#include <algorithm>
#include <cmath>

namespace tamsorel {

// A level, brightness or speed as the gateway takes it: within 0..100, and 0
// for a value that is not a number at all.
inline double clampedPercent(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0;
}

} // namespace tamsorel
