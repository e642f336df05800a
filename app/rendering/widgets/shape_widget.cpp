/*
 * Paints shape and line objects from their project colours, with a fallback colour when one does
 * not parse. The fill and line colours take their alpha from a separate opacity percentage, while
 * the border colour keeps its own. Neither widget scales with a text factor; both are built at
 * factor 1.
 */
#include "rendering/widgets/shape_widget.h"

#include "models/project_color.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

QColor withOpacityPercent(ProjectColor color, int percent)
{
    QColor result = QColor::fromRgba(color);
    // A percent of 150 clamps to 100 and gives alpha 1.0; -5 gives a fully transparent colour.
    result.setAlphaF(float(std::clamp(percent, 0, 100) / 100.0));
    return result;
}

} // namespace

ShapeWidget::ShapeWidget(const SmartObject &object, QWidget *parent) : ObjectWidget(object, 1.0, parent) { }

QColor ShapeWidget::fillColor() const
{
    return withOpacityPercent(parseProjectColor(object().shapeFillColor(), 0xFF3A7BD5), object().shapeFillOpacity());
}

double ShapeWidget::borderWidth() const
{
    return std::clamp(object().shapeBorderWidth(), 0.0, 40.0);
}

QColor ShapeWidget::borderColor() const
{
    return QColor::fromRgba(parseProjectColor(object().shapeBorderColor(), 0xFF1C3F66));
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    painter.fillRect(box, fillColor());
    const double width = borderWidth();
    if (width > 0) {
        // The border lies inside the box, as the configurator draws it.
        QPen pen(borderColor(), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A 10-pixel border is drawn on a rect inset by 5 on each side, so the stroke's outer edge
        // meets the box edge.
        painter.drawRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
}

LineWidget::LineWidget(const SmartObject &object, QWidget *parent) : ObjectWidget(object, 1.0, parent) { }

QColor LineWidget::lineColor() const
{
    return withOpacityPercent(parseProjectColor(object().lineColor(), 0xFF3A7BD5), object().lineOpacity());
}

void LineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), lineColor());
}

} // namespace tamsorel
