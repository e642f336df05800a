#include "rendering/widgets/pending_object_widget.h"

#include "rendering/object_fonts.h"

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
    const double radius = std::min({8.0, width() / 4.0, height() / 4.0});
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

EmptyPanelFrame::EmptyPanelFrame(const SmartObject &panel, QWidget *parent)
    : QWidget(parent), m_title(panel.label().isEmpty() ? panel.type() : panel.label())
{
}

void EmptyPanelFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(24, 24, -24, -24);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.setBrush(QColor::fromRgba(0xFF1F1F1F));
    painter.drawRoundedRect(frame, 18, 18);
    painter.setPen(QColor(255, 255, 255, 160));
    painter.setFont(objectFont(std::nullopt, 600, 28));
    painter.drawText(frame.adjusted(32, 24, -32, -24), Qt::AlignLeft | Qt::AlignTop, m_title);
}

} // namespace tamsorel
