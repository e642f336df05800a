/*
 * Paints a rounded track and, over it, a rounded fill whose width follows a share clamped to 0..1.
 */
#include "rendering/panels/blocks/panel_fill_bar.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamsorel {

PanelFillBar::PanelFillBar(int height, QWidget *parent)
    : QWidget(parent), m_height(height), m_color(power_style::kTeal)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
}

void PanelFillBar::setFill(double share, const QColor &color)
{
    // Non-finite shares count as empty, and an unchanged share and colour skip the repaint.
    const double clamped = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    if (clamped == m_share && color == m_color)
        return;
    m_share = clamped;
    m_color = color;
    update();
}

QSize PanelFillBar::sizeHint() const
{
    return QSize(120, m_height);
}

void PanelFillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const double radius = track.height() / 2;
    painter.setBrush(power_style::kTrack);
    painter.drawRoundedRect(track, radius, radius);
    if (m_share <= 0)
        return;
    painter.setBrush(m_color);
    // The fill is never narrower than it is tall, so a small share shows as a round dot: 2% of a
    // 120×8 bar is 2.4 px, drawn at 8 px.
    painter.drawRoundedRect(QRectF(0, 0, std::max(track.height(), track.width() * m_share), track.height()), radius,
        radius);
}

} // namespace tamsorel
