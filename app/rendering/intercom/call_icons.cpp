#include "rendering/intercom/call_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace tamsorel {

namespace {

// Drawn on a 24-unit square.

// A handset from the earpiece at the top left to the mouthpiece at the
// bottom right.
QPainterPath handset()
{
    QPainterPath spine;
    spine.moveTo(6.6, 4.4);
    spine.cubicTo(2.4, 8.2, 10.2, 20.4, 19.6, 17.4);
    QPainterPathStroker stroker;
    stroker.setWidth(3.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath shape = stroker.createStroke(spine);
    QPainterPath ends;
    ends.addRoundedRect(QRectF(3.2, 2.2, 6.4, 5.2), 2, 2);
    ends.addRoundedRect(QRectF(16.6, 14.8, 5.4, 6.2), 2, 2);
    return shape.united(ends).simplified();
}

// The handset laid down, its ends pointing down: the usual "end call".
QPainterPath laidDownHandset()
{
    QPainterPath arc;
    arc.moveTo(3.5, 13.6);
    arc.cubicTo(8.0, 8.2, 16.0, 8.2, 20.5, 13.6);
    QPainterPathStroker stroker;
    stroker.setWidth(4.2);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath shape = stroker.createStroke(arc);
    QPainterPath ends;
    ends.addRoundedRect(QRectF(1.2, 11.6, 6.4, 6.0), 2, 2);
    ends.addRoundedRect(QRectF(16.4, 11.6, 6.4, 6.0), 2, 2);
    return shape.united(ends).simplified();
}

} // namespace

void paintCallIcon(QPainter &painter, CallIcon icon, const QRectF &box, const QColor &color)
{
    static const QPainterPath paths[] = {handset(), laidDownHandset()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24, box.height() / 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(paths[int(icon)]);
    painter.restore();
}

} // namespace tamsorel
