#include "rendering/panels/blocks/power_history_bars.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "services/power/recent_samples.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tamsorel {

PowerHistoryBars::PowerHistoryBars(QWidget *parent) : QWidget(parent), m_font(power_style::labelFont(13))
{
    setFixedHeight(int(kHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PowerHistoryBars::setSamples(const QList<double> &samples, double scale)
{
    if (samples == m_samples && scale == m_scale)
        return;
    m_samples = samples;
    m_scale = scale;
    update();
}

QList<double> PowerHistoryBars::barHeights(const QList<double> &samples, double scale)
{
    if (scale <= 0 || !std::isfinite(scale)) {
        scale = 1;
        for (const double sample : samples)
            scale = std::max(scale, sample);
    }
    QList<double> heights;
    heights.reserve(samples.size());
    for (const double sample : samples)
        heights.append(std::clamp(sample / scale, 0.03, 1.0) * kHeight);
    return heights;
}

void PowerHistoryBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_samples.isEmpty()) {
        painter.setFont(m_font);
        painter.setPen(power_style::kFaint);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, kEmptyText);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = power_style::kTeal;
    fill.setAlphaF(0.7);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QList<double> heights = barHeights(m_samples, m_scale);
    // Slots for a full strip, so bars fill in from the left as readings come
    // instead of one reading stretching across the whole strip.
    const double slot = double(width()) / std::max(heights.size(), RecentSamples::kCapacity);
    painter.setClipRect(rect());
    for (qsizetype i = 0; i < heights.size(); ++i) {
        const QRectF bar(i * slot + 1, kHeight - heights.at(i), std::max(1.0, slot - 2), heights.at(i));
        // Rounded at the top only: a rounded rectangle with its lower
        // corners pushed below the strip.
        QPainterPath path;
        path.addRoundedRect(bar.adjusted(0, 0, 0, 2), 2, 2);
        painter.drawPath(path);
    }
}

} // namespace tamsorel
