/*
 * Draws one vertical bar per history entry, with its rounded minutes above and its label below, at
 * a fixed height. setHistory repaints only when a label or minutes value changed. The largest
 * entry reaches 100 px of the 160 px area, and an empty history draws seven default entries.
 */
#include "rendering/panels/facility/watering_history_chart.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

// Height of the bar area; labels use the strip below it, values the 20 px above each bar.
constexpr double kArea = 160;
constexpr double kLabelHeight = 22;
constexpr double kValueHeight = 20;

} // namespace

WateringHistoryChart::WateringHistoryChart(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(kArea + kLabelHeight));
}

void WateringHistoryChart::setHistory(const QList<WateringHistoryEntry> &history)
{
    // Same size and pairwise equal labels and minutes mean there is nothing to redraw.
    if (history.size() == m_history.size()
        && std::equal(history.cbegin(), history.cend(), m_history.cbegin(), [](const auto &a, const auto &b) {
               return a.label == b.label && a.minutes == b.minutes;
           }))
        return;
    m_history = history;
    update();
}

QSize WateringHistoryChart::sizeHint() const
{
    return QSize(480, int(kArea + kLabelHeight));
}

double WateringHistoryChart::barHeight(double minutes, double largest)
{
    // At least 1, so an all-zero history does not divide by zero.
    const double scale = std::max(1.0, largest);
    const double share = std::isfinite(minutes) ? std::max(0.0, minutes) / scale : 0;
    // Scaled to 100 px with a 6 px floor: with a largest of 40, 10 minutes gives 25 px and 1
    // minute gives 2.5, raised to 6.
    return std::max(share * 100, 6.0);
}

void WateringHistoryChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QList<WateringHistoryEntry> bars = m_history;
    if (bars.isEmpty())
        bars = QList<WateringHistoryEntry>(7);
    double largest = 0;
    for (const WateringHistoryEntry &entry : std::as_const(bars))
        largest = std::max(largest, entry.minutes);
    const double slot = width() / double(bars.size());
    // 60% of the slot, capped at 36 px: 480 px over 7 entries gives 68.6 px slots and 36 px bars.
    const double barWidth = std::min(36.0, slot * 0.6);
    const QFont valueFont = power_style::numberFont(12, QFont::Medium);
    const QFont labelFont = power_style::labelFont(12);
    for (int i = 0; i < bars.size(); ++i) {
        const WateringHistoryEntry &entry = bars.at(i);
        // Capped so the value text above the bar stays inside the area.
        const double height = std::min(barHeight(entry.minutes, largest), kArea - kValueHeight);
        const double x = slot * i + (slot - barWidth) / 2;
        const QRectF bar(x, kArea - height, barWidth, height);
        QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
        gradient.setColorAt(0, power_style::kTeal);
        QColor bottom = power_style::kTeal;
        bottom.setAlphaF(0.35);
        gradient.setColorAt(1, bottom);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(bar, 5, 5);
        // Zero or negative minutes show no number.
        if (entry.minutes > 0) {
            painter.setFont(valueFont);
            painter.setPen(power_style::kText);
            painter.drawText(QRectF(slot * i, bar.top() - kValueHeight, slot, kValueHeight), Qt::AlignCenter,
                QString::number(qRound64(entry.minutes)));
        }
        painter.setFont(labelFont);
        painter.setPen(power_style::kFaint);
        painter.drawText(QRectF(slot * i, kArea, slot, kLabelHeight), Qt::AlignCenter, entry.label);
    }
}

} // namespace tamsorel
