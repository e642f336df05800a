/*
 * Draws a half-circle gauge. SemicircleGaugeGeometry::of works out the stroke, the circle the arcs
 * run on and the value's sweep from the size and the reading alone, and paintEvent recomputes it
 * on every paint. The widget is fixed to its size hint: `size` wide, and the arc area plus a
 * caption strip high. The setters store the new state and repaint only when it differs.
 */
#include "rendering/panels/blocks/semicircle_gauge.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {
constexpr double kCaptionHeight = 24;
}

SemicircleGaugeGeometry SemicircleGaugeGeometry::of(double size, double value, double maximum)
{
    SemicircleGaugeGeometry geometry;
    // Example: for size 200 the arc area is 200 × 112, the stroke is 18 and the diameter 182. The
    // centre sits at (100, 112 − 9 − 2 = 101), so the circle's top is at y 10 and the stroke's
    // outer edge at y 1.
    geometry.arcArea = QSizeF(size, size / 2 + 12);
    geometry.strokeWidth = 0.09 * size;
    // Taking one stroke off the size keeps half a stroke inside each side edge.
    const double diameter = size - geometry.strokeWidth;
    const QPointF centre(size / 2, geometry.arcArea.height() - geometry.strokeWidth / 2 - 2);
    geometry.circle = QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    // A maximum of zero or less, or a NaN or infinite value or maximum, leaves the sweep at 0, so
    // no value arc is drawn. Otherwise the ratio is clamped: value 150 of 100 sweeps 180°, and −5
    // sweeps 0°.
    if (maximum > 0 && std::isfinite(value) && std::isfinite(maximum))
        geometry.sweepDegrees = 180 * std::clamp(value / maximum, 0.0, 1.0);
    return geometry;
}

SemicircleGauge::SemicircleGauge(double size, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(power_style::kTeal),
      m_valueFont(power_style::numberFont(0.16 * size, QFont::Bold)),
      m_unitFont(power_style::labelFont(0.08 * size)),
      m_captionFont(power_style::labelFont(12))
{
    // The gauge never resizes, so the geometry computed from m_size always matches the widget.
    setFixedSize(sizeHint());
}

QSize SemicircleGauge::sizeHint() const
{
    // Example: size 200 gives 200 × 136, that is 100 + 12 of arc area plus 24 of caption.
    return QSize(qCeil(m_size), qCeil(m_size / 2 + 12 + kCaptionHeight));
}

void SemicircleGauge::setReading(double value, double maximum, const QColor &color, const QString &valueText)
{
    if (value == m_value && maximum == m_maximum && color == m_color && valueText == m_valueText)
        return;
    m_value = value;
    m_maximum = maximum;
    m_color = color;
    m_valueText = valueText;
    update();
}

void SemicircleGauge::setUnit(const QString &unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    update();
}

void SemicircleGauge::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void SemicircleGauge::paintEvent(QPaintEvent *)
{
    const auto geometry = SemicircleGaugeGeometry::of(m_size, m_value, m_maximum);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(power_style::kTrack, geometry.strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degree.
    painter.drawArc(geometry.circle, 180 * 16, -180 * 16);
    if (geometry.sweepDegrees > 0) {
        pen.setColor(m_color);
        painter.setPen(pen);
        // The value arc reuses the track's pen, with the same width and round caps, in the gauge
        // colour. Its sweep goes to 1/16 degrees: 90° becomes −1440, ending at twelve o'clock.
        painter.drawArc(geometry.circle, 180 * 16, -qRound(geometry.sweepDegrees * 16));
    }

    // The value sits inside the arc, its unit below it, both above the
    // circle's centre line.
    const double bottom = geometry.circle.center().y();
    const QFontMetricsF unitMetrics(m_unitFont);
    const QFontMetricsF valueMetrics(m_valueFont);
    // With no unit the unit box is zero high, so the value's bottom lands on the centre line
    // itself.
    const double unitHeight = m_unit.isEmpty() ? 0 : unitMetrics.height();
    const QRectF unitBox(0, bottom - unitHeight, m_size, unitHeight);
    // The value box ends at the unit box's top, lowered by half the value font's descent so the
    // digits sit closer to the unit.
    const QRectF valueBox(0, unitBox.top() - valueMetrics.height() + valueMetrics.descent() * 0.5, m_size,
        valueMetrics.height());
    painter.setPen(power_style::kText);
    painter.setFont(m_valueFont);
    painter.drawText(valueBox, Qt::AlignHCenter | Qt::AlignBottom, m_valueText);
    if (!m_unit.isEmpty()) {
        painter.setPen(power_style::kFaint);
        painter.setFont(m_unitFont);
        painter.drawText(unitBox, Qt::AlignHCenter | Qt::AlignTop, m_unit);
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(power_style::kFaint);
        painter.setFont(m_captionFont);
        // The caption starts 4 px below the arc area, inside the kCaptionHeight strip that
        // sizeHint adds.
        painter.drawText(QRectF(0, geometry.arcArea.height() + 4, m_size, kCaptionHeight - 4),
            Qt::AlignHCenter | Qt::AlignTop, m_caption);
    }
}

} // namespace tamsorel
