/*
 * Paints a placeholder page for a panel object: a rounded card inset 24 px from every edge, with
 * the object's label at its top left, or its type when the label is empty. It reads the panel
 * object afresh on each paint, so a new object from setPanelObject shows after the base class's
 * repaint.
 */
#include "rendering/panels/empty_panel_frame.h"

#include "rendering/object_fonts.h"

#include <QPainter>

namespace tamsorel {

EmptyPanelFrame::EmptyPanelFrame(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
}

void EmptyPanelFrame::paintEvent(QPaintEvent *)
{
    const SmartObject &panel = panelObject();
    const QString title = panel.label().isEmpty() ? panel.type() : panel.label();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(24, 24, -24, -24);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.setBrush(QColor::fromRgba(0xFF1F1F1F));
    painter.drawRoundedRect(frame, 18, 18);
    painter.setPen(QColor(255, 255, 255, 160));
    painter.setFont(objectFont(std::nullopt, 600, 28));
    painter.drawText(frame.adjusted(32, 24, -32, -24), Qt::AlignLeft | Qt::AlignTop, title);
}

} // namespace tamsorel
