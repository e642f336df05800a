#pragma once

#include <QColor>
#include <QSizeF>
#include <QTime>

class QPainter;

namespace tamsorel {

class SmartObject;

struct ClockColors {
    QColor dial = QColor::fromRgba(0xFF303030);
    QColor circle = QColor::fromRgba(0xFF5A3FF0);
    QColor secondHand = QColor::fromRgba(0xFF5A3FF0);
    double secondHandThickness = 1.2;
    bool secondHandRoundCap = true;

    static ClockColors of(const SmartObject &object);
    bool operator==(const ClockColors &other) const = default;
};

// One frame of the analogue clock face, 100 units across, centred in `size`.
void paintClockFace(QPainter &painter, QSizeF size, const ClockColors &colors, const QTime &time);

} // namespace tamsorel
