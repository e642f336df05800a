/*
 * Paints an analogue clock face in a 100-unit coordinate system centred on the target size.
 * ClockColors::of reads the object's colour and second-hand overrides, falling back to the
 * struct's own defaults, and paintClockFace draws the dial, rim, twelve ticks, three hands and a
 * centre cap in that order. handTip turns a clockwise-from-twelve angle and a length into a point
 * in that system, and both ticks and hands use it. The painter is saved and restored around the
 * frame, so the caller's transform, pen and brush are unchanged afterwards.
 */
#include "rendering/clock_painter.h"

#include "models/smart_object.h"
#include "rendering/clock_face.h"

#include <QPainter>

#include <cmath>

namespace tamsorel {

namespace {

QPointF handTip(double degrees, double length)
{
    const double radians = qDegreesToRadians(degrees);
    // Screen y grows downward, so the cosine is negated: 0° gives (0, -length), straight up, and
    // 90° gives (length, 0), at three o'clock.
    return QPointF(length * std::sin(radians), -length * std::cos(radians));
}

void drawHand(QPainter &painter, const QColor &color, double degrees, double length, double width,
    Qt::PenCapStyle cap = Qt::RoundCap)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, cap));
    painter.drawLine(QPointF(0, 0), handTip(degrees, length));
}

} // namespace

ClockColors ClockColors::of(const SmartObject &object)
{
    ClockColors colors;
    // A colour that is absent or does not parse keeps the default set by ClockColors' member
    // initialiser.
    colors.dial = parseHexColor(object.clockDialColor()).value_or(colors.dial);
    colors.circle = parseHexColor(object.clockCircleColor()).value_or(colors.circle);
    colors.secondHand = parseHexColor(object.clockSecondHandColor()).value_or(colors.secondHand);
    colors.secondHandThickness = object.clockSecondHandThickness().value_or(1.2);
    colors.secondHandRoundCap = object.clockSecondHandRoundCap().value_or(true);
    return colors;
}

void paintClockFace(QPainter &painter, QSizeF size, const ClockColors &colors, const QTime &time)
{
    const double radius = std::min(size.width(), size.height()) / 2;
    // The negated test also rejects a NaN radius, not just zero or negative sizes, and then
    // nothing is drawn.
    if (!(radius > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2, size.height() / 2);
    // One unit becomes radius/50 pixels, so the 100-unit face fits the shorter side; for example,
    // 200x120 gives radius 60 and a scale of 1.2.
    painter.scale(radius / 50, radius / 50);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.dial);
    // The dial is filled without a pen, then stroked at the same radius, so the 2.5-wide rim
    // straddles the dial's edge.
    painter.drawEllipse(QPointF(0, 0), 47, 47);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colors.circle, 2.5));
    painter.drawEllipse(QPointF(0, 0), 47, 47);

    QColor major(Qt::white);
    major.setAlphaF(0.85f);
    QColor minor = QColor::fromRgba(0xFFB8BDC3);
    minor.setAlphaF(0.60f);
    for (int i = 0; i < 12; ++i) {
        // Ticks at 12, 3, 6 and 9 are thicker and start at 39 instead of 42, so they are longer;
        // every tick ends at 45.
        const bool quarter = i % 3 == 0;
        painter.setPen(QPen(quarter ? major : minor, quarter ? 2.5 : 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(handTip(i * 30.0, quarter ? 39 : 42), handTip(i * 30.0, 45));
    }

    const ClockHandAngles angles = ClockHandAngles::at(time);
    drawHand(painter, Qt::white, angles.hour, 24, 4);
    drawHand(painter, Qt::white, angles.minute, 34, 2.8);
    drawHand(painter, colors.secondHand, angles.second, 38, colors.secondHandThickness,
        colors.secondHandRoundCap ? Qt::RoundCap : Qt::FlatCap);

    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.secondHand);
    // The cap is drawn last so it covers the point where the hands meet.
    painter.drawEllipse(QPointF(0, 0), 2.5, 2.5);
    painter.restore();
}

} // namespace tamsorel
