/*
 * Draws the object symbols on a 24-unit grid. paintObjectSymbol takes the largest square centred
 * in the box and maps grid units onto it. It then sets a 2-unit round-capped pen and lets the
 * switch draw the chosen symbol in grid coordinates, using the helpers here for clouds, sun rays,
 * arrows and the snowflake. The painter is saved and restored around the drawing, so the caller's
 * pen, brush and transform are unchanged afterwards.
 */
#include "rendering/objects/object_symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tamsorel {

namespace {

// Symbols are drawn on a 24 × 24 grid.
constexpr double kGrid = 24;

// Builds a cloud from a 16-unit-wide design scaled by s. For example, width 18 gives s = 1.125,
// and the cloud spans top to top + 11·s.
QPainterPath cloudPath(double left, double top, double width)
{
    // A flat-bottomed cloud: two puffs on a rounded base, `width` wide.
    const double s = width / 16.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(left, top + 5 * s, 16 * s, 6 * s), 3 * s, 3 * s);
    path.addEllipse(QRectF(left + 2.5 * s, top + 2 * s, 6 * s, 6 * s));
    path.addEllipse(QRectF(left + 6 * s, top, 8 * s, 8 * s));
    // simplified() merges the base and both puffs into one outline, so a filled cloud has no inner
    // edges.
    return path.simplified();
}

void sunRays(QPainter &painter, QPointF centre, double inner, double outer)
{
    // Draws eight rays, one every 45°, each from the inner radius to the outer radius.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

// Swapping tip and base flips the arrow. The wings sit 6 units from the tip on the shaft side, so
// the chevron always points along the arrow. For example, the up arrow has its tip at y 5 and its
// wings at y 11.
void arrow(QPainter &painter, bool up)
{
    const double tip = up ? 5 : 19;
    const double base = up ? 19 : 5;
    const double wing = up ? 11 : 13;
    painter.drawLine(QPointF(12, tip), QPointF(12, base));
    painter.drawPolyline(QPolygonF{QPointF(6, wing), QPointF(12, tip), QPointF(18, wing)});
}

void snowflake(QPainter &painter, QPointF centre, double radius)
{
    // Three strokes 60° apart, the first vertical, give six arms. Each end of a stroke gets two
    // branches starting 62% out, reaching a further 0.3·radius outward and 0.28·radius to each
    // side.
    for (int i = 0; i < 3; ++i) {
        const double angle = i * std::numbers::pi / 3 + std::numbers::pi / 2;
        const QPointF d(std::cos(angle) * radius, std::sin(angle) * radius);
        painter.drawLine(centre - d, centre + d);
        for (const double end : {1.0, -1.0}) {
            const QPointF arm = centre + d * end * 0.62;
            const QPointF side(std::cos(angle + std::numbers::pi / 2) * radius * 0.28,
                std::sin(angle + std::numbers::pi / 2) * radius * 0.28);
            painter.drawLine(arm, arm + d * end * 0.3 + side);
            painter.drawLine(arm, arm + d * end * 0.3 - side);
        }
    }
}

} // namespace

void paintObjectSymbol(QPainter &painter, const QRectF &box, ObjectSymbol symbol, const QColor &color)
{
    // A zero or negative side returns before save(), so no save is left without its restore.
    const double side = std::min(box.width(), box.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Grid point (0, 0) lands on the square's top-left corner. For example, a 100×60 box at the
    // origin gives side 60, an origin of (20, 0) and a scale of 2.5.
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / kGrid, side / kGrid);
    // The width is in grid units, so strokes grow with the symbol.
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    switch (symbol) {
    case ObjectSymbol::Door:
        painter.drawRect(QRectF(6, 3, 12, 18));
        painter.drawLine(QPointF(3, 21), QPointF(21, 21));
        // The knob is a filled dot with no outline.
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(15, 12.5), 1.3, 1.3);
        break;
    case ObjectSymbol::ArrowUp:
        arrow(painter, true);
        break;
    case ObjectSymbol::ArrowDown:
        arrow(painter, false);
        break;
    case ObjectSymbol::Stop:
        // Stop keeps the pen, so the filled square also gets a rounded outline.
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5);
        break;
    case ObjectSymbol::Reverse:
        // One arrow up on the left, one down on the right.
        painter.drawLine(QPointF(8, 5), QPointF(8, 17));
        painter.drawPolyline(QPolygonF{QPointF(4, 9), QPointF(8, 5), QPointF(12, 9)});
        painter.drawLine(QPointF(16, 7), QPointF(16, 19));
        painter.drawPolyline(QPolygonF{QPointF(12, 15), QPointF(16, 19), QPointF(20, 15)});
        break;
    case ObjectSymbol::Globe:
        // A thinner pen keeps the globe's four overlapping curves apart.
        pen.setWidthF(1.6);
        painter.setPen(pen);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawEllipse(QPointF(12, 12), 4, 9);
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        painter.drawLine(QPointF(12, 3), QPointF(12, 21));
        break;
    case ObjectSymbol::Error:
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawLine(QPointF(12, 7), QPointF(12, 13));
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(12, 16.5), 1.3, 1.3);
        break;
    case ObjectSymbol::Snowflake:
        snowflake(painter, QPointF(12, 12), 9);
        break;
    case ObjectSymbol::Sun:
        painter.drawEllipse(QPointF(12, 12), 4.5, 4.5);
        sunRays(painter, QPointF(12, 12), 7, 9.5);
        break;
    case ObjectSymbol::Moon: {
        QPainterPath moon;
        moon.addEllipse(QPointF(12, 12), 8, 8);
        QPainterPath bite;
        bite.addEllipse(QPointF(16, 8.5), 7, 7);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        // The crescent is the moon circle minus an offset circle towards the upper right.
        painter.drawPath(moon.subtracted(bite));
        break;
    }
    case ObjectSymbol::SunBehindCloud:
        painter.drawEllipse(QPointF(9, 9), 3.5, 3.5);
        sunRays(painter, QPointF(9, 9), 5.5, 7.5);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        // The cloud is drawn after the sun, so it covers the sun's lower right.
        painter.drawPath(cloudPath(6, 10, 16));
        break;
    case ObjectSymbol::Cloud:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawPath(cloudPath(3, 6, 18));
        break;
    case ObjectSymbol::Fog:
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawPath(cloudPath(4, 2, 16));
        // The pen comes back after the filled cloud to stroke the two fog lines below it.
        painter.setPen(pen);
        painter.drawLine(QPointF(4, 16), QPointF(20, 16));
        painter.drawLine(QPointF(6, 20), QPointF(18, 20));
        break;
    case ObjectSymbol::WaterDrop: {
        QPainterPath drop;
        drop.moveTo(12, 3);
        drop.cubicTo(QPointF(12, 3), QPointF(5, 11), QPointF(5, 15));
        // Starting at the left point (5, 15), the 180° sweep runs round the bottom half of the
        // circle centred at (12, 15) to (19, 15), where the right-hand curve returns to the tip.
        drop.arcTo(QRectF(5, 8, 14, 14), 180, 180);
        drop.cubicTo(QPointF(19, 11), QPointF(12, 3), QPointF(12, 3));
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawPath(drop);
        break;
    }
    case ObjectSymbol::Thunderstorm: {
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawPath(cloudPath(3, 2, 18));
        // The bolt hangs from the cloud, whose bottom lies near y 14.4 at this width, so its top
        // edge at y 14 joins the cloud.
        QPolygonF bolt{QPointF(12.5, 14), QPointF(9, 19), QPointF(12, 19), QPointF(10.5, 23), QPointF(15, 17.5),
            QPointF(12, 17.5), QPointF(14, 14)};
        painter.drawPolygon(bolt);
        break;
    }
    }
    painter.restore();
}

} // namespace tamsorel
