/*
 * Plays a one-off slide of two still pictures over a page area. start first deletes any slide
 * still running in that area, so a fast second change replaces the overlay instead of stacking
 * another. A zero direction or a hidden area stops after that clean-up. The overlay covers the
 * whole area and lets mouse events through to the live page below. It deletes itself when its
 * animation finishes.
 */
#include "page_slide.h"

#include <QLabel>
#include <QVariantAnimation>

namespace tamsorel {

void PageSlide::start(QWidget *area, const QPixmap &from, const QPixmap &to, int direction)
{
    for (PageSlide *running : area->findChildren<PageSlide *>(Qt::FindDirectChildrenOnly))
        delete running;
    if (direction == 0 || !area->isVisible())
        return;
    auto *slide = new PageSlide(area, from, to, direction);
    slide->show();
    slide->raise();
}

PageSlide::PageSlide(QWidget *area, const QPixmap &from, const QPixmap &to, int direction) : QWidget(area)
{
    setObjectName(QStringLiteral("page-slide"));
    setGeometry(area->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *oldPage = new QLabel(this);
    oldPage->setPixmap(from);
    oldPage->setGeometry(rect());
    auto *newPage = new QLabel(this);
    newPage->setPixmap(to);
    newPage->setGeometry(rect().translated(direction * width(), 0));

    auto *animation = new QVariantAnimation(this);
    animation->setDuration(int(kDuration.count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Example with direction +1 and width 400: at value 0.5 the old picture is at x -200 and the
    // new one at 200. At value 1 the new picture rests at 0.
    const int distance = direction * width();
    connect(animation, &QVariantAnimation::valueChanged, this, [oldPage, newPage, distance](const QVariant &value) {
        const int shift = int(value.toDouble() * distance);
        oldPage->move(-shift, 0);
        newPage->move(distance - shift, 0);
    });
    connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation->start();
}

} // namespace tamsorel
