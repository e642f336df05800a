/*
 * Draws an indeterminate spinner. A looping 0-to-1 animation lasting 1400 ms asks for a repaint on
 * every value change. paintEvent turns the current value into the arc's start angle and length.
 * The animation runs only between show and hide. The colour and stroke-width setters request a
 * repaint, so their changes appear on the next paint.
 */
#include "screens/widgets/progress_ring.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tamsorel {

ProgressRing::ProgressRing(QWidget *parent, int diameter)
    : QWidget(parent), m_color(QColor(0xC9, 0xBF, 0xFF))
{
    setObjectName(QStringLiteral("progress-ring"));
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1400);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ProgressRing::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressRing::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    update();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    const qreal t = m_animation->currentValue().toReal();
    // The arc grows and shrinks while the whole ring turns, like the
    // platform spinners people already know.
    const qreal sweep = 20.0 + 250.0 * (0.5 - 0.5 * std::cos(2.0 * M_PI * t));
    const qreal start = 360.0 * 1.5 * t;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Half the pen's width lies outside the path, so the box is inset by that half plus one pixel
    // to keep the round caps inside the widget. Example: a stroke of 4 insets 3 on each side.
    const qreal inset = m_strokeWidth / 2.0 + 1.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // drawArc takes sixteenths of a degree. Negating both angles makes the arc start and sweep
    // clockwise.
    painter.drawArc(box, int(-start * 16), int(-sweep * 16));
}

void ProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

} // namespace tamsorel
