/*
 * Draws one line symbol into a box on a 24-unit grid scaled to fit, with a round-capped pen 2
 * units wide in the given colour; the fan is filled instead. The painter's state is saved and
 * restored, so callers keep their own pen, brush and transform.
 */
#include "screens/popups/popup_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tamsorel {

void paintPopupIcon(QPainter &painter, PopupIcon icon, const QRectF &box, const QColor &color)
{
    // None returns before any painter state is touched.
    if (icon == PopupIcon::None)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A 24-unit grid scaled into the box.
    const qreal unit = std::min(box.width(), box.height()) / 24.0;
    // The smaller side sets the scale and the grid is centred. A 40×20 box gives a unit of 20/24 ≈
    // 0.83, placing a 20-wide symbol in the middle of the box.
    painter.translate(box.center().x() - 12 * unit, box.center().y() - 12 * unit);
    painter.scale(unit, unit);
    // The pen width is in grid units, so lines thicken as the icon grows.
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case PopupIcon::None:
        break;
    case PopupIcon::Close:
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case PopupIcon::Minus:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        break;
    case PopupIcon::Plus:
        painter.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        painter.drawLine(QPointF(7.5, 12), QPointF(16.5, 12));
        painter.drawLine(QPointF(12, 7.5), QPointF(12, 16.5));
        break;
    case PopupIcon::Clock:
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        painter.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
        break;
    case PopupIcon::ArrowUp:
        painter.drawLine(QPointF(12, 19), QPointF(12, 5));
        painter.drawPolyline(QPolygonF({{6, 11}, {12, 5}, {18, 11}}));
        break;
    case PopupIcon::ArrowDown:
        painter.drawLine(QPointF(12, 5), QPointF(12, 19));
        painter.drawPolyline(QPolygonF({{6, 13}, {12, 19}, {18, 13}}));
        break;
    case PopupIcon::ArrowLeft:
        painter.drawLine(QPointF(19, 12), QPointF(5, 12));
        painter.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
        break;
    case PopupIcon::ArrowRight:
        painter.drawLine(QPointF(5, 12), QPointF(19, 12));
        painter.drawPolyline(QPolygonF({{13, 6}, {19, 12}, {13, 18}}));
        break;
    case PopupIcon::Fan: {
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        for (int blade = 0; blade < 3; ++blade) {
            // Each blade's rotation is undone before the next one, so the three blades sit 120°
            // apart around the centre instead of adding up.
            painter.save();
            painter.translate(12, 12);
            painter.rotate(blade * 120);
            QPainterPath path;
            path.moveTo(0, 0);
            path.cubicTo(-2, -4, -1, -9, 3, -10);
            path.cubicTo(6, -8, 4, -3, 0, 0);
            painter.drawPath(path);
            painter.restore();
        }
        // The hub dot covers the point where the blades meet.
        painter.drawEllipse(QPointF(12, 12), 2.2, 2.2);
        break;
    }
    }
    painter.restore();
}

} // namespace tamsorel
