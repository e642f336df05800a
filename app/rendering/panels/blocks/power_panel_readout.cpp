/*
 * Draws one fixed-size tile: a faint label in the top 18 pixels and the value, larger and in the
 * number font, in the 28 below. Each is elided to the tile's width, so long text ends in an
 * ellipsis instead of spilling over. setReading repaints only when the label or the value changes.
 */
#include "rendering/panels/blocks/power_panel_readout.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>

namespace tamsorel {

PowerPanelReadout::PowerPanelReadout(QWidget *parent)
    : QWidget(parent), m_labelFont(power_style::labelFont(11)),
      m_valueFont(power_style::numberFont(15, QFont::DemiBold))
{
    // 140 by 46, so the grid can place tiles by arithmetic alone.
    setFixedSize(kWidth, kHeight);
}

void PowerPanelReadout::setReading(const QString &label, const QString &value)
{
    if (label == m_label && value == m_value)
        return;
    m_label = label;
    m_value = value;
    update();
}

void PowerPanelReadout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_labelFont);
    painter.setPen(power_style::kFaint);
    const QFontMetrics labelMetrics(m_labelFont);
    painter.drawText(QRect(0, 0, width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
        labelMetrics.elidedText(m_label, Qt::ElideRight, width()));
    painter.setFont(m_valueFont);
    painter.setPen(power_style::kText);
    const QFontMetrics valueMetrics(m_valueFont);
    painter.drawText(QRect(0, 18, width(), height() - 18), Qt::AlignLeft | Qt::AlignVCenter,
        valueMetrics.elidedText(m_value, Qt::ElideRight, width()));
}

} // namespace tamsorel
