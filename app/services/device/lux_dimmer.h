#pragma once

#include <optional>

namespace tamsorel {

// Screen brightness 0.1 ... 1 for an ambient light level: 10 % at 5 lux and
// below, full at 300 lux and above, logarithmic between; 1 for a value
// that is not a number.
double brightnessForLux(double lux);

// Follows the room's light smoothly: readings are averaged on a log scale,
// and a new brightness is only worth sending when it moved by 0.04 or more.
class LuxDimmer {
public:
    static constexpr double kSmoothing = 0.35;
    static constexpr double kMinimumStep = 0.04;

    // The brightness to send for this reading, or none to keep the last.
    std::optional<double> next(double lux);
    void reset();

private:
    std::optional<double> m_smoothedLogLux;
    std::optional<double> m_lastBrightness;
};

} // namespace tamsorel
