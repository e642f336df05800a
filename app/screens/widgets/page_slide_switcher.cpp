#include "page_slide_switcher.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace tamsorel {

PageSlideSwitcher::PageSlideSwitcher(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("page-slide-switcher"));
    m_animation->setDuration(int(kDuration.count()));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::finished, this, &PageSlideSwitcher::finishSlide);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const int shift = int(value.toDouble() * m_distance);
        if (m_leaving)
            m_leaving->move(-shift, 0);
        if (m_current)
            m_current->move(m_distance - shift, 0);
    });
}

void PageSlideSwitcher::showPage(QWidget *page, int direction)
{
    finishSlide();
    QWidget *old = m_current;
    m_current = page;
    page->setParent(this);
    const bool slides = old && direction != 0 && isVisible() && width() > 0;
    page->setGeometry(rect().translated(slides ? direction * width() : 0, 0));
    page->show();
    if (!slides) {
        retire(old);
        return;
    }
    m_leaving = old;
    m_distance = direction * width();
    m_animation->start();
}

void PageSlideSwitcher::finishSlide()
{
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    retire(m_leaving);
    m_leaving = nullptr;
    if (m_current)
        m_current->setGeometry(rect());
}

// The page that goes may be the one whose tap changed the page, still inside
// its event handler: it is hidden now and deleted once that has returned.
void PageSlideSwitcher::retire(QWidget *page)
{
    if (!page)
        return;
    page->hide();
    page->deleteLater();
}

void PageSlideSwitcher::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A slide half-way through a resize would end at the old size.
    finishSlide();
}

} // namespace tamsorel
