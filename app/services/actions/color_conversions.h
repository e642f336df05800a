#pragma once

namespace tamsorel {

// Colour channels in percent (0..100, whole numbers held as reals): what a
// KNX 5.001 channel takes.
struct Rgb100 {
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const Rgb100 &, const Rgb100 &) = default;
};

// Colour channels as bytes (0..255).
struct Rgb255 {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb255 &, const Rgb255 &) = default;
};

// Hue in degrees (0 to below 360) and saturation in percent; the value is
// kept apart, as the lamp's brightness.
struct HsvColor {
    double hue = 0;
    double saturation = 0;
    friend bool operator==(const HsvColor &, const HsvColor &) = default;
};

// Any hue (wrapped into one turn), saturation and value in percent (clamped).
Rgb100 hsvToRgb100(double hue, double saturation, double value);
Rgb255 hsvToRgb255(double hue, double saturation, double value);
// Channels are clamped to 0..255.
HsvColor rgbToHsv255(int red, int green, int blue);

// The colour under a touch on a wheel `size` wide, the point in the wheel's
// own coordinates: hue from the angle (clockwise from the right, as screen
// y points down), saturation from the distance to the centre, full at the
// rim and beyond it.
HsvColor wheelColorAt(double x, double y, double size);

} // namespace tamsorel
