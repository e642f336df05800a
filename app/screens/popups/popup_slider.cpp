/*
 * A painted slider that maps touch positions to stepped values. A press starts a drag and jumps
 * the value to the touch point, moves follow while dragging, and the release takes the final
 * position, ends the drag and emits released. moved fires only when the snapped value changes, and
 * setValue shows a value without any signal.
 */
#include "screens/popups/popup_slider.h"

#include "screens/popups/popup_palette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {
constexpr qreal kThumbRadius = 10;
constexpr qreal kTrackHeight = 4;
} // namespace

// A maximum below the minimum is raised to it, so the range is never inverted; the value starts at
// the minimum.
PopupSlider::PopupSlider(double minimum, double maximum, double step, QWidget *parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(std::max(maximum, minimum)), m_step(step), m_value(minimum),
      m_color(popup_palette::kAccent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
}

double PopupSlider::snapped(double value) const
{
    // NaN or an infinite input falls back to the minimum.
    if (!std::isfinite(value))
        return m_minimum;
    double result = std::clamp(value, m_minimum, m_maximum);
    if (m_step > 0)
        result = std::clamp(m_minimum + std::round((result - m_minimum) / m_step) * m_step, m_minimum, m_maximum);
    return result;
}

void PopupSlider::setValue(double value)
{
    const double next = snapped(value);
    if (next == m_value)
        return;
    m_value = next;
    update();
}

void PopupSlider::setColor(const QColor &color)
{
    m_color = color;
    update();
}

double PopupSlider::valueAt(qreal x) const
{
    // The thumb's radius is kept free at each end. On a 220-wide slider, x = 110 gives a share of
    // 0.5. A slider 20 wide or less always yields the minimum.
    const qreal span = width() - 2 * kThumbRadius;
    const double share = span > 0 ? std::clamp((x - kThumbRadius) / span, 0.0, 1.0) : 0.0;
    return snapped(m_minimum + share * (m_maximum - m_minimum));
}

void PopupSlider::follow(qreal x)
{
    const double next = valueAt(x);
    // An unchanged value emits nothing, so finger jitter within one step does not flood listeners.
    if (next == m_value)
        return;
    m_value = next;
    update();
    Q_EMIT moved(m_value);
}

void PopupSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    follow(event->position().x());
}

void PopupSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        follow(event->position().x());
}

void PopupSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    follow(event->position().x());
    // Dragging is cleared before released is emitted, so handlers that check isDragging can set
    // the slider's value again.
    m_dragging = false;
    Q_EMIT released(m_value);
}

void PopupSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal span = width() - 2 * kThumbRadius;
    // An empty range (maximum equal to minimum) draws the thumb at the left instead of dividing by
    // zero.
    const qreal share = m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) : 0;
    const qreal thumbX = kThumbRadius + share * span;
    const qreal middle = height() / 2.0;
    const QRectF track(kThumbRadius, middle - kTrackHeight / 2, span, kTrackHeight);

    QColor rest = m_color;
    // The whole track is drawn faint, and the part up to the thumb is drawn in full colour.
    rest.setAlphaF(0.28);
    painter.setBrush(rest);
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), thumbX - track.left(), kTrackHeight), kTrackHeight / 2,
                            kTrackHeight / 2);
    painter.drawEllipse(QPointF(thumbX, middle), kThumbRadius, kThumbRadius);
}

} // namespace tamsorel
