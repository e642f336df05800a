#pragma once

#include <QColor>
#include <QString>
#include <QTime>

#include <optional>

namespace tamsorel {

// The clock's own colour notation: "#RRGGBB" opaque, or "#RRGGBBAA" with the
// alpha last (unlike the project notation, which puts it first).
std::optional<QColor> parseHexColor(const std::optional<QString> &text);

// Hand angles in degrees clockwise from twelve o'clock.
struct ClockHandAngles {
    double hour = 0;
    double minute = 0;
    double second = 0;

    static ClockHandAngles at(const QTime &time);
};

} // namespace tamsorel
