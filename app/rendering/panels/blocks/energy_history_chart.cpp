/*
 * Paints energy bars scaled to the largest value, each with its energy above and its label below,
 * or the message centred when there are no bars. Both setters repaint only on a real change, and
 * the scaling helpers are static so they work without a widget.
 */
#include "rendering/panels/blocks/energy_history_chart.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "services/power/readout_format.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

EnergyHistoryChart::EnergyHistoryChart(QWidget *parent)
    : QWidget(parent), m_valueFont(power_style::numberFont(11, QFont::Medium)),
      m_labelFont(power_style::labelFont(11)), m_messageFont(power_style::labelFont(14))
{
    setFixedHeight(int(kAreaHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EnergyHistoryChart::setBars(const QList<EnergyHistoryBar> &bars)
{
    if (bars == m_bars)
        return;
    m_bars = bars;
    update();
}

void EnergyHistoryChart::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    update();
}

double EnergyHistoryChart::scaleOf(const QList<EnergyHistoryBar> &bars)
{
    // Starting at 1 keeps the scale positive: an empty list, or bars that are all under 1 kWh,
    // scale against 1 and never divide by zero.
    double scale = 1;
    for (const EnergyHistoryBar &bar : bars)
        scale = std::max(scale, bar.kwh);
    return scale;
}

double EnergyHistoryChart::barHeight(double kwh, double scale)
{
    // The 3% floor makes a zero or tiny bar still show at 2.1 px; for example, 10 kWh on a scale
    // of 20 is 35 px.
    return std::clamp(kwh / scale, 0.03, 1.0) * kBarHeight;
}

void EnergyHistoryChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_bars.isEmpty()) {
        painter.setFont(m_messageFont);
        painter.setPen(power_style::kFaint);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        return;
    }
    const double scale = scaleOf(m_bars);
    const double slot = double(width()) / m_bars.size();
    // Each bar gets an equal slot and is 60% of it, held between 2 and 36 px, so 300 px over 10
    // bars gives 30 px slots and 18 px bars.
    const double barWidth = std::clamp(slot * 0.6, 2.0, 36.0);
    const double labelHeight = 18;
    // The bottom 18 px hold the labels, so bars rise from 92 px, and the tallest (70 px) leaves 22
    // px for its value above.
    const double baseline = kAreaHeight - labelHeight;
    QColor fill = power_style::kTeal;
    fill.setAlphaF(0.75);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const EnergyHistoryBar &bar = m_bars.at(i);
        const double height = barHeight(bar.kwh, scale);
        const double centre = (i + 0.5) * slot;
        const QRectF box(centre - barWidth / 2, baseline - height, barWidth, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(power_style::kFaint);
        painter.setFont(m_valueFont);
        painter.drawText(QRectF(centre - slot / 2, box.top() - 18, slot, 16), Qt::AlignHCenter | Qt::AlignBottom,
            formatFixed(bar.kwh, 0));
        painter.setFont(m_labelFont);
        painter.drawText(QRectF(centre - slot / 2, baseline + 2, slot, labelHeight - 2), Qt::AlignHCenter | Qt::AlignTop,
            bar.label);
    }
}

} // namespace tamsorel
