#include "services/device/lux_dimmer.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

double brightnessForLux(double lux)
{
    if (std::isnan(lux))
        return 1;
    const double clamped = std::clamp(lux, 5.0, 300.0);
    return 0.1 + 0.9 * (std::log(clamped) - std::log(5.0)) / (std::log(300.0) - std::log(5.0));
}

std::optional<double> LuxDimmer::next(double lux)
{
    // A sensor fault must not flash the screen: ignore what is not a level.
    if (!std::isfinite(lux))
        return std::nullopt;
    const double level = std::log(std::max(lux, 1.0));
    m_smoothedLogLux = m_smoothedLogLux ? *m_smoothedLogLux + (level - *m_smoothedLogLux) * kSmoothing : level;
    const double brightness = brightnessForLux(std::exp(*m_smoothedLogLux));
    // A little tolerance so a step of exactly 0.04 is not lost to rounding.
    if (m_lastBrightness && std::abs(brightness - *m_lastBrightness) < kMinimumStep - 1e-9)
        return std::nullopt;
    m_lastBrightness = brightness;
    return brightness;
}

void LuxDimmer::reset()
{
    m_smoothedLogLux.reset();
    m_lastBrightness.reset();
}

} // namespace tamsorel
