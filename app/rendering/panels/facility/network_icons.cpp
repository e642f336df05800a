/*
 * Maps device type strings to a picture kind and draws each kind as an outline drawing. A caller
 * first picks the kind with networkNodeIcon, then passes it with a box and colour to
 * paintNetworkIcon. That function draws every shape on a fixed 24-by-24 grid and scales the grid
 * to the box. The painter is saved and restored around the drawing, so the caller's transform, pen
 * and brush are the same afterwards.
 */
#include "rendering/panels/facility/network_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace tamsorel {

NetworkIcon networkNodeIcon(const QString &type)
{
    // The table is built once, on the first call. Lookup is an exact, case-sensitive match on the
    // whole type string.
    static const QHash<QString, NetworkIcon> icons = {
        {QStringLiteral("internet"), NetworkIcon::Globe},
        {QStringLiteral("router"), NetworkIcon::Router},
        {QStringLiteral("switch"), NetworkIcon::Hub},
        {QStringLiteral("access-point"), NetworkIcon::Wifi},
        {QStringLiteral("camera"), NetworkIcon::VideoCamera},
        {QStringLiteral("nvr"), NetworkIcon::VideoCollection},
        {QStringLiteral("printer"), NetworkIcon::Printer},
        {QStringLiteral("computer"), NetworkIcon::Desktop},
        {QStringLiteral("laptop"), NetworkIcon::Laptop},
        {QStringLiteral("phone"), NetworkIcon::Smartphone},
        {QStringLiteral("tv"), NetworkIcon::Television},
        {QStringLiteral("server"), NetworkIcon::ServerRack},
        {QStringLiteral("nas"), NetworkIcon::Storage},
        {QStringLiteral("intercom"), NetworkIcon::Doorbell},
        {QStringLiteral("knx"), NetworkIcon::LightningBolt},
        {QStringLiteral("display"), NetworkIcon::Tablet},
    };
    // An unknown or empty type falls back to the generic Devices picture.
    return icons.value(type, NetworkIcon::Devices);
}

void paintNetworkIcon(QPainter &painter, const QRectF &box, NetworkIcon icon, const QColor &color)
{
    // Every path through the switch reaches restore, which undoes the translate, scale and pen set
    // below.
    painter.save();
    // Drawn on a 24-unit grid.
    painter.translate(box.topLeft());
    // A non-square box stretches the drawing. The pen is scaled with the grid, so in a 17-pixel
    // box (scale 17/24, about 0.71) the 1.8-unit stroke comes out at about 1.27 pixels.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // With no brush, closed shapes such as the camera lens and the bolt stay as outlines in the
    // stroke colour.
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case NetworkIcon::Globe:
        painter.drawEllipse(QRectF(3, 3, 18, 18));
        painter.drawEllipse(QRectF(8, 3, 8, 18));
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case NetworkIcon::Router:
        painter.drawRoundedRect(QRectF(3, 13, 18, 7), 2, 2);
        painter.drawLine(QPointF(7, 13), QPointF(7, 6));
        painter.drawLine(QPointF(17, 13), QPointF(17, 6));
        // With the round cap, a point is drawn as a dot whose diameter is the pen width. The
        // router's and storage's indicator lights use this.
        painter.drawPoint(QPointF(7, 16.5));
        painter.drawPoint(QPointF(10, 16.5));
        break;
    case NetworkIcon::Hub:
        painter.drawRoundedRect(QRectF(3, 8, 18, 8), 2, 2);
        for (double x : {7.0, 10.5, 14.0, 17.5})
            painter.drawLine(QPointF(x, 11), QPointF(x, 13));
        break;
    case NetworkIcon::Wifi:
        // Arc angles are in sixteenths of a degree. This arc starts at 45° and spans 90°, giving
        // the upper quarter of the circle.
        painter.drawArc(QRectF(2, 5, 20, 20), 45 * 16, 90 * 16);
        painter.drawArc(QRectF(6, 9, 12, 12), 45 * 16, 90 * 16);
        painter.drawEllipse(QPointF(12, 18), 1.2, 1.2);
        break;
    case NetworkIcon::VideoCamera:
        painter.drawRoundedRect(QRectF(2, 7, 14, 10), 2, 2);
        painter.drawPolygon(QPolygonF({QPointF(16, 11), QPointF(22, 7), QPointF(22, 17), QPointF(16, 13)}));
        break;
    case NetworkIcon::VideoCollection:
        painter.drawRoundedRect(QRectF(6, 3, 15, 13), 2, 2);
        painter.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 20), QPointF(17, 20)}));
        painter.drawPolygon(QPolygonF({QPointF(11, 7), QPointF(16, 9.5), QPointF(11, 12)}));
        break;
    case NetworkIcon::Printer:
        painter.drawRect(QRectF(7, 3, 10, 5));
        painter.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        painter.drawRect(QRectF(7, 14, 10, 7));
        break;
    case NetworkIcon::Desktop:
        painter.drawRoundedRect(QRectF(2, 4, 20, 13), 1.5, 1.5);
        painter.drawLine(QPointF(12, 17), QPointF(12, 20));
        painter.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case NetworkIcon::Laptop:
        painter.drawRoundedRect(QRectF(4, 5, 16, 11), 1.5, 1.5);
        painter.drawLine(QPointF(1, 19), QPointF(23, 19));
        break;
    case NetworkIcon::Smartphone:
        painter.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        painter.drawLine(QPointF(11, 19), QPointF(13, 19));
        break;
    case NetworkIcon::Television:
        painter.drawRoundedRect(QRectF(2, 5, 20, 13), 1.5, 1.5);
        painter.drawLine(QPointF(8, 2), QPointF(12, 5));
        painter.drawLine(QPointF(16, 2), QPointF(12, 5));
        painter.drawLine(QPointF(7, 21), QPointF(17, 21));
        break;
    case NetworkIcon::ServerRack:
        // Three 5-unit rows at y 3, 10 and 17 leave a 2-unit gap between each pair, and each row
        // has a dot 3.5 units in from its left edge.
        for (double y : {3.0, 10.0, 17.0}) {
            painter.drawRoundedRect(QRectF(3, y, 18, 5), 1, 1);
            painter.drawPoint(QPointF(6.5, y + 2.5));
        }
        break;
    case NetworkIcon::Storage:
        painter.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        painter.drawLine(QPointF(3, 12), QPointF(21, 12));
        painter.drawPoint(QPointF(17, 8.5));
        painter.drawPoint(QPointF(17, 15.5));
        break;
    // The braces are needed because this case declares a local path.
    case NetworkIcon::Doorbell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        // Two curves rise from the bottom corners to the top at (12, 5). closeSubpath then joins
        // the ends along the bottom edge.
        bell.cubicTo(7, 15, 6, 5, 12, 5);
        bell.cubicTo(18, 5, 17, 15, 19, 17);
        bell.closeSubpath();
        painter.drawPath(bell);
        painter.drawLine(QPointF(10, 20), QPointF(14, 20));
        break;
    }
    case NetworkIcon::LightningBolt:
        painter.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(5, 13), QPointF(11, 13), QPointF(10, 22),
            QPointF(19, 10), QPointF(13, 10)}));
        break;
    case NetworkIcon::Tablet:
        painter.drawRoundedRect(QRectF(4, 2, 16, 20), 2, 2);
        painter.drawPoint(QPointF(12, 19));
        break;
    case NetworkIcon::Devices:
        painter.drawRoundedRect(QRectF(2, 5, 14, 10), 1.5, 1.5);
        painter.drawLine(QPointF(2, 18), QPointF(14, 18));
        painter.drawRoundedRect(QRectF(16, 8, 6, 12), 1.5, 1.5);
        break;
    }
    painter.restore();
}

} // namespace tamsorel
