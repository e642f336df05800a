/*
 * Scrolls a single line of text to the left without end. An endless QVariantAnimation runs from 0
 * to 1, and each change of its value repaints the widget. The paint draws the text twice, one
 * period (text width plus kGap) apart, both shifted by offset(). The length of a cycle follows
 * from the text's width at a fixed speed; it is recalculated when the text or the font changes,
 * and the animation pauses while the widget is hidden.
 */
#include "marquee.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tamsorel {

Marquee::Marquee(QWidget *parent) : Marquee(QString(), parent) { }

Marquee::Marquee(const QString &text, QWidget *parent) : QWidget(parent), m_cycle(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("marquee"));
    // The width policy is Ignored, so the layout never makes room for the full text; the scrolling
    // shows it instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_cycle->setObjectName(QStringLiteral("marquee-cycle"));
    m_cycle->setStartValue(0.0);
    m_cycle->setEndValue(1.0);
    // A loop count of -1 repeats the cycle without end.
    m_cycle->setLoopCount(-1);
    connect(m_cycle, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_text = text;
    remeasure();
}

void Marquee::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    remeasure();
    update();
}

int Marquee::cycleDuration() const
{
    // A text 124 px wide plus the 56 px gap is 180 px; at 45 px per second that gives 4000 ms.
    return int(std::lround(period() / kPixelsPerSecond * 1000));
}

qreal Marquee::offset() const
{
    // At value 1 the row has moved by one whole period, so the second copy stands where the first
    // one began and the jump back to 0 cannot be seen.
    return -period() * m_cycle->currentValue().toReal();
}

QSize Marquee::sizeHint() const
{
    return {int(std::ceil(m_textWidth)), fontMetrics().height()};
}

QSize Marquee::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

// The row starts over only when its width changes; a new text of the same
// width carries on where the old one was.
void Marquee::remeasure()
{
    const qreal width = QFontMetricsF(font()).horizontalAdvance(m_text);
    // The duration is compared too, so the animation also restarts when the stored duration does
    // not match the current width, as it does the first time.
    if (width == m_textWidth && m_cycle->duration() == cycleDuration())
        return;
    m_textWidth = width;
    m_cycle->stop();
    m_cycle->setDuration(cycleDuration());
    if (isVisible())
        m_cycle->start();
    else
        m_cycle->setCurrentTime(0);
    updateGeometry();
}

void Marquee::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        remeasure();
}

void Marquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_cycle->state() == QAbstractAnimation::Paused)
        m_cycle->resume();
    else if (m_cycle->state() == QAbstractAnimation::Stopped)
        m_cycle->start();
}

void Marquee::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_cycle->state() == QAbstractAnimation::Running)
        m_cycle->pause();
}

void Marquee::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    // Centres the text vertically between its ascent and its descent.
    const qreal baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2.0;
    painter.drawText(QPointF(offset(), baseline), m_text);
    painter.drawText(QPointF(offset() + period(), baseline), m_text);
}

} // namespace tamsorel
