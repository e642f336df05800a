#pragma once

#include "services/actions/color_conversions.h"

#include <QColor>

#include <cmath>

namespace tamsorel {

// How a colour in percent is shown: each channel × 2.55, rounded, opaque.
inline QColor rgb100Color(const Rgb100 &rgb)
{
    const auto byte = [](double percent) { return int(std::lround(percent * 2.55)) & 0xFF; };
    return QColor(byte(rgb.red), byte(rgb.green), byte(rgb.blue));
}

} // namespace tamsorel
