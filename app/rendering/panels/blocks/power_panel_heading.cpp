/*
 * Draws a fixed-height heading: a large title, an optional faint subtitle beneath it and, when a
 * badge word is set, a green pill at the right. Each setter skips unchanged values and only
 * schedules a repaint. paintEvent lays everything out from the current width, reserving the
 * badge's width before placing the title.
 */
#include "rendering/panels/blocks/power_panel_heading.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tamsorel {

PowerPanelHeading::PowerPanelHeading(const QString &title, QWidget *parent)
    : QWidget(parent), m_title(title), m_titleFont(power_style::labelFont(28, QFont::DemiBold)),
      m_subtitleFont(power_style::labelFont(15)), m_badgeFont(power_style::labelFont(12, QFont::DemiBold))
{
    m_badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    // Height is fixed at sizeHint's 64 pixels; only the width follows the layout.
    setFixedHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PowerPanelHeading::sizeHint() const
{
    return QSize(400, 64);
}

void PowerPanelHeading::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void PowerPanelHeading::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    update();
}

void PowerPanelHeading::setBadge(const QString &badge)
{
    if (badge == m_badge)
        return;
    m_badge = badge;
    update();
}

void PowerPanelHeading::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double badgeWidth = 0;
    if (!m_badge.isEmpty()) {
        // Badge width is the word plus 44 pixels, room for the dot and for the text inset 30 on
        // the left and 12 on the right.
        badgeWidth = QFontMetricsF(m_badgeFont).horizontalAdvance(m_badge) + 44;
        const QRectF badge(width() - badgeWidth, 10, badgeWidth, 30);
        QColor fill = power_style::kGreen;
        fill.setAlphaF(0.16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A 30-pixel-high pill with radius 15 has fully round ends.
        painter.drawRoundedRect(badge, 15, 15);
        painter.setBrush(power_style::kGreen);
        painter.drawEllipse(QPointF(badge.left() + 18, badge.center().y()), 4, 4);
        painter.setFont(m_badgeFont);
        painter.setPen(power_style::kGreen);
        painter.drawText(badge.adjusted(30, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, m_badge);
    }
    // The text area stops 16 pixels short of the badge, or of the right edge when there is no
    // badge.
    const QRectF text(0, 0, width() - badgeWidth - 16, height());
    painter.setFont(m_titleFont);
    painter.setPen(power_style::kText);
    if (m_subtitle.isEmpty()) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_title);
        return;
    }
    // With a subtitle, the title centres in the top 38 pixels and the subtitle in the bottom 24,
    // the subtitle elided to fit.
    painter.drawText(text.adjusted(0, 0, 0, -26), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(m_subtitleFont);
    painter.setPen(power_style::kFaint);
    painter.drawText(text.adjusted(0, 40, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(m_subtitleFont).elidedText(m_subtitle, Qt::ElideRight, text.width()));
}

} // namespace tamsorel
