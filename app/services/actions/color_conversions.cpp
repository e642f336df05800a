/*
 * Converts between HSV and RGB in percent and byte forms, and maps a point on a colour wheel to a
 * hue and saturation. Every input is first clamped or wrapped into range, with non-finite values
 * replaced, so each result stays within its documented range.
 */
#include "services/actions/color_conversions.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

// A NaN would survive clamping and paint an undefined colour.
double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double unitShare(double percent)
{
    return std::clamp(finiteOr(percent, 0), 0.0, 100.0) / 100.0;
}

} // namespace

Rgb100 hsvToRgb100(double hue, double saturation, double value)
{
    // The double fmod wraps negative hues too. For example, −30 becomes −30 + 360 = 330.
    const double h = std::fmod(std::fmod(finiteOr(hue, 0), 360.0) + 360.0, 360.0);
    const double s = unitShare(saturation);
    const double v = unitShare(value);
    const double chroma = v * s;
    // x is the second-largest channel. Example: hue 30 with saturation and value 100 gives chroma
    // 1 and x = 1·(1−|0.5−1|) = 0.5, so the result is red 100, green 50, blue 0.
    const double x = chroma * (1 - std::abs(std::fmod(h / 60.0, 2.0) - 1));
    const double m = v - chroma;
    double r = 0, g = 0, b = 0;
    if (h < 60) {
        r = chroma, g = x;
    } else if (h < 120) {
        r = x, g = chroma;
    } else if (h < 180) {
        g = chroma, b = x;
    } else if (h < 240) {
        g = x, b = chroma;
    } else if (h < 300) {
        r = x, b = chroma;
    } else {
        r = chroma, b = x;
    }
    const auto percent = [m](double channel) { return std::round((channel + m) * 100); };
    return Rgb100{percent(r), percent(g), percent(b)};
}

Rgb255 hsvToRgb255(double hue, double saturation, double value)
{
    const Rgb100 rgb = hsvToRgb100(hue, saturation, value);
    // Percent is converted to bytes by multiplying by 2.55. For example, 50% becomes 127.5, which
    // rounds to 128. The clamp bounds the result to 0..255.
    const auto byte = [](double percent) { return std::clamp(int(std::round(percent * 2.55)), 0, 255); };
    return Rgb255{byte(rgb.red), byte(rgb.green), byte(rgb.blue)};
}

HsvColor rgbToHsv255(int red, int green, int blue)
{
    const double r = std::clamp(red, 0, 255) / 255.0;
    const double g = std::clamp(green, 0, 255) / 255.0;
    const double b = std::clamp(blue, 0, 255) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double d = max - min;
    double hue = 0;
    if (d > 0) {
        if (max == r)
            hue = 60 * std::fmod((g - b) / d, 6.0);
        else if (max == g)
            hue = 60 * ((b - r) / d + 2);
        else
            hue = 60 * ((r - g) / d + 4);
        if (hue < 0)
            hue += 360;
    }
    // Only hue and saturation are returned, and black has saturation 0. The brightness (max) is
    // not returned.
    return HsvColor{hue, max > 0 ? d / max * 100 : 0};
}

HsvColor wheelColorAt(double x, double y, double size)
{
    const double radius = size / 2;
    if (!(radius > 0) || !std::isfinite(x) || !std::isfinite(y))
        return HsvColor{0, 0};
    const double dx = x - radius;
    const double dy = y - radius;
    // The distance is capped at the radius, so touches beyond the rim still give 100% saturation.
    const double distance = std::min(std::hypot(dx, dy), radius);
    const double degrees = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    return HsvColor{std::fmod(degrees + 360.0, 360.0), std::round(distance / radius * 100)};
}

} // namespace tamsorel
