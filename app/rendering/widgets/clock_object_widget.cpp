/*
 * Keeps an analogue clock's shown time and colours and passes them to paintClockFace. The time
 * source, the wall clock by default, is read at construction, on show, and on each one-second tick
 * while shown. m_time and m_colors are replaced only when they differ, and each change schedules a
 * repaint.
 */
#include "rendering/widgets/clock_object_widget.h"

#include <QPainter>

namespace tamsorel {

ClockObjectWidget::ClockObjectWidget(const SmartObject &object, QWidget *parent)
    : ClockObjectWidget(object, [] { return QTime::currentTime(); }, parent)
{
}

ClockObjectWidget::ClockObjectWidget(const SmartObject &object, TimeSource now, QWidget *parent)
    : ObjectWidget(object, 1.0, parent), m_now(std::move(now)), m_colors(ClockColors::of(object))
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ClockObjectWidget::tick);
    // Read once here so the first paint has a time before the widget is ever shown.
    m_time = m_now();
}

void ClockObjectWidget::tick()
{
    const QTime now = m_now();
    // The hands move once per second; within that second nothing changes.
    if (now.hour() == m_time.hour() && now.minute() == m_time.minute() && now.second() == m_time.second())
        return;
    m_time = now;
    update();
}

void ClockObjectWidget::objectChanged()
{
    const ClockColors colors = ClockColors::of(object());
    if (colors == m_colors)
        return;
    m_colors = colors;
    update();
}

void ClockObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintClockFace(painter, size(), m_colors, m_time);
}

void ClockObjectWidget::showEvent(QShowEvent *event)
{
    ObjectWidget::showEvent(event);
    // Refreshed at once because time moved on while hidden, and the timer waits a full second
    // before its first tick.
    tick();
    m_timer.start();
}

void ClockObjectWidget::hideEvent(QHideEvent *event)
{
    ObjectWidget::hideEvent(event);
    m_timer.stop();
}

} // namespace tamsorel
