/*
 * Paints a faint rounded outline over a barely tinted fill, so an object without its own drawing
 * keeps its place on the page.
 */
#include "rendering/widgets/pending_object_widget.h"

#include <QPainter>

namespace tamsorel {

PendingObjectWidget::PendingObjectWidget(const SmartObject &object, QWidget *parent)
    : ObjectWidget(object, 1.0, parent)
{
}

void PendingObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(QColor(255, 255, 255, 10));
    // For example a 20 by 12 box gets a corner radius of 3.
    const double radius = std::min({8.0, width() / 4.0, height() / 4.0});
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tamsorel
