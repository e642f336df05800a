/*
 * Paints an amber-tinted rounded strip with a spinner child at its left and a fixed message beside
 * it; the spinner is placed once in the constructor, and paintEvent only draws the background and
 * the text.
 */
#include "rendering/panels/blocks/power_panel_connection_banner.h"

#include "rendering/panels/blocks/busy_spinner.h"
#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>

namespace tamsorel {

PowerPanelConnectionBanner::PowerPanelConnectionBanner(QWidget *parent)
    : QWidget(parent), m_font(power_style::labelFont(14, QFont::Medium))
{
    setObjectName(QStringLiteral("power-panel-reconnecting"));
    setFixedHeight(44);
    auto *spinner = new BusySpinner(18, power_style::kAmber, this);
    // 13 = (44 − 18) / 2 centres the 18-pixel spinner vertically.
    spinner->move(16, 13);
}

void PowerPanelConnectionBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = power_style::kAmber;
    fill.setAlphaF(0.14);
    painter.setPen(QPen(QColor(power_style::kAmber.red(), power_style::kAmber.green(), power_style::kAmber.blue(), 90), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.setFont(m_font);
    painter.setPen(power_style::kText);
    // Text starts at 46, clear of the spinner, which ends at 34.
    painter.drawText(QRectF(rect()).adjusted(46, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, kText);
}

} // namespace tamsorel
