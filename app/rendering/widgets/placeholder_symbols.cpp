/*
 * Builds the placeholder symbols once as filled outlines on a 24-unit grid and paints them scaled
 * into a box. strokeOf turns each line into an area with round caps and joins, and the parts are
 * united and simplified into one path per symbol. paintPlaceholderSymbol caches both paths in
 * statics on first use and maps the grid onto a square centred in the box.
 */
#include "rendering/widgets/placeholder_symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace tamsorel {

namespace {

// The symbols are outlines on a 24-unit grid, like the icon set of the rest
// of the application. Each is one filled shape, so overlapping strokes do
// not add up where the symbol is drawn translucent.
QPainterPath strokeOf(const QPainterPath &path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath imageNotAvailableShape()
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
    QPainterPath hills;
    hills.moveTo(6, 17);
    hills.lineTo(10, 12);
    hills.lineTo(13, 15.5);
    hills.lineTo(15.5, 13);
    hills.lineTo(18, 17);
    QPainterPath sun;
    sun.addEllipse(QPointF(15.5, 8.5), 1.5, 1.5);
    QPainterPath slash;
    slash.moveTo(2, 2);
    slash.lineTo(22, 22);
    // The sun's ring is stroked thinner than the frame and hills; the slash is united last and the
    // result simplified into one area.
    QPainterPath shape = strokeOf(frame, 2).united(strokeOf(hills, 2)).united(strokeOf(sun, 1.6));
    return shape.united(strokeOf(slash, 2)).simplified();
}

QPainterPath touchShape()
{
    QPainterPath ripple;
    ripple.arcMoveTo(QRectF(4.5, 1.5, 11, 11), 20);
    ripple.arcTo(QRectF(4.5, 1.5, 11, 11), 20, 140);
    QPainterPath finger;
    finger.addRoundedRect(QRectF(8.5, 5, 3, 11), 1.5, 1.5);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8.5, 11.5, 10, 10.5), 3, 3);
    return strokeOf(ripple, 1.6).united(finger).united(palm).simplified();
}

} // namespace

void paintPlaceholderSymbol(QPainter &painter, const QRectF &box, PlaceholderSymbol symbol)
{
    static const QPainterPath imageNotAvailable = imageNotAvailableShape();
    static const QPainterPath touch = touchShape();
    // For example a 100 by 30 box gives a side of 30 and a scale of 1.25; the side never exceeds
    // 48, twice the grid.
    const double side = std::min({box.width(), box.height(), 48.0});
    // The negation makes zero, negative and NaN sizes all return without painting.
    if (!(side > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center() - QPointF(side / 2, side / 2));
    painter.scale(side / 24, side / 24);
    QColor dimmed(Qt::white);
    dimmed.setAlphaF(0.38f);
    painter.fillPath(symbol == PlaceholderSymbol::ImageNotAvailable ? imageNotAvailable : touch, dimmed);
    painter.restore();
}

} // namespace tamsorel
