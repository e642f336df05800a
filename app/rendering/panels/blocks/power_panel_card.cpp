/*
 * Draws a rounded card filled with m_fill and, when the card has a title, the title and a faint
 * subtitle on one line at the top. Child widgets go into the vertical layout made in the
 * constructor, whose top margin reserves the title's space.
 */
#include "rendering/panels/blocks/power_panel_card.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace tamsorel {

namespace {
constexpr int kTitleHeight = 34;
}

PowerPanelCard::PowerPanelCard(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent), m_title(title), m_subtitle(subtitle), m_fill(power_style::kCard),
      m_titleFont(power_style::labelFont(17, QFont::DemiBold)), m_subtitleFont(power_style::labelFont(13))
{
    m_body = new QVBoxLayout(this);
    const int padding = int(power_style::kCardPadding);
    // With a title, content starts kTitleHeight lower: 18 + 34 = 52 pixels from the top.
    m_body->setContentsMargins(padding, padding + (title.isEmpty() ? 0 : kTitleHeight), padding, padding);
    m_body->setSpacing(12);
}

void PowerPanelCard::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    update();
}

void PowerPanelCard::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

void PowerPanelCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), power_style::kCardRadius, power_style::kCardRadius);
    // Without a title no space was reserved, so nothing more is drawn.
    if (m_title.isEmpty())
        return;
    const double padding = power_style::kCardPadding;
    // The title line is 24 pixels high, inside the 34 reserved, below the padding.
    const QRectF line(padding, padding, width() - 2 * padding, kTitleHeight - 10);
    painter.setFont(m_titleFont);
    painter.setPen(power_style::kText);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    if (!m_subtitle.isEmpty()) {
        const double titleWidth = QFontMetricsF(m_titleFont).horizontalAdvance(m_title);
        painter.setFont(m_subtitleFont);
        painter.setPen(power_style::kFaint);
        // The subtitle starts 12 pixels after the title's measured width.
        painter.drawText(line.adjusted(titleWidth + 12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_subtitle);
    }
}

} // namespace tamsorel
