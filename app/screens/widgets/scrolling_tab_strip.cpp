/*
 * Lays tab widgets side by side in a strip that scrolls horizontally when they are wider than it.
 * A single offset drives everything. applyOffset clamps it to the scrollable range, places each
 * tab at its hinted width shifted left by the offset, and shows an arrow on each edge that still
 * has tabs beyond it. The offset can change by the wheel, by a drag that an event filter on the
 * strip and its tabs catches, by arrow clicks that animate a fixed step, or by centring the
 * selected tab, which waits until the strip is visible and has a width.
 */
#include "scrolling_tab_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace tamsorel {

namespace {
// How far from either end the strip must be before its arrow shows.
constexpr qreal kEndTolerance = 0.5;
constexpr int kChevronSize = 22;
constexpr qreal kArrowOpacity = 0.92;
} // namespace

// Stands over one edge of the strip on the header's own colour and steps
// the strip towards that side.
class TabStripArrow final : public QAbstractButton {
public:
    enum class Side { Left, Right };
    // updateArrows also uses this width to put the right arrow flush with the strip's right edge.
    static constexpr int kWidth = 30;

    TabStripArrow(Side side, QWidget *parent) : QAbstractButton(parent), m_side(side)
    {
        setObjectName(side == Side::Left ? QStringLiteral("tab-strip-scroll-left")
                                         : QStringLiteral("tab-strip-scroll-right"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        // Stays hidden until updateArrows finds tabs beyond this edge.
        hide();
    }

    void setColors(const QColor &background, const QColor &foreground)
    {
        m_background = background;
        m_foreground = foreground;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor background = m_background;
        // This scales whatever alpha the header colour already has, so tabs under the arrow show
        // faintly through it.
        background.setAlphaF(background.alphaF() * kArrowOpacity);
        painter.fillRect(rect(), background);

        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), QSizeF(kChevronSize, kChevronSize));
        // Centres the chevron box in the arrow. Example: in a 30 by 48 arrow its top-left corner
        // lands at (4, 13).
        const QRectF icon = box.translated(QPointF(width(), height()) / 2 - box.center());
        // The chevron of a 24-unit icon, pointing to this arrow's side.
        const qreal unit = kChevronSize / 24.0;
        // Points are given in 24-unit icon space and scaled by unit. The left chevron's tip at x
        // 9.5 lies left of its arms at 15, and the right chevron mirrors this.
        const qreal tip = m_side == Side::Left ? 9.5 : 14.5;
        const qreal back = m_side == Side::Left ? 15 : 9;
        const QPointF points[] = {icon.topLeft() + QPointF(back, 6) * unit, icon.topLeft() + QPointF(tip, 12) * unit,
                                  icon.topLeft() + QPointF(back, 18) * unit};
        painter.setPen(QPen(m_foreground, 2.4 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points, 3);
    }

private:
    Side m_side;
    QColor m_background;
    QColor m_foreground;
};

ScrollingTabStrip::ScrollingTabStrip(QWidget *parent)
    : QWidget(parent),
      m_animation(new QVariantAnimation(this)),
      m_leftArrow(new TabStripArrow(TabStripArrow::Side::Left, this)),
      m_rightArrow(new TabStripArrow(TabStripArrow::Side::Right, this))
{
    setObjectName(QStringLiteral("sub-page-tabs"));
    // Filtering its own events sends presses on bare strip space, between or beside the tabs,
    // through the same drag path as presses on tabs.
    installEventFilter(this);

    m_animation->setObjectName(QStringLiteral("tab-strip-scroll-animation"));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOffset(value.toReal()); });

    connect(m_leftArrow, &QAbstractButton::clicked, this, [this] { scrollByArrow(-1); });
    connect(m_rightArrow, &QAbstractButton::clicked, this, [this] { scrollByArrow(1); });
}

// Tabs that are also in the new list stay where they are; all other old tabs are removed. Centring
// is requested only when the number of tabs changes, so a refresh with the same count keeps the
// user's scroll position.
void ScrollingTabStrip::setTabs(const QList<QWidget *> &tabs)
{
    const bool countChanged = tabs.size() != m_tabs.size();
    for (const QPointer<QWidget> &old : std::as_const(m_tabs)) {
        if (!old || tabs.contains(old.data()))
            continue;
        // A tab may be replaced from within its own click; it goes once that returns.
        old->hide();
        // Detaching takes the tab out of the strip's children now instead of waiting for
        // deleteLater to run.
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_tabs.clear();
    for (QWidget *tab : tabs) {
        tab->setParent(this);
        tab->installEventFilter(this);
        tab->show();
        m_tabs.append(tab);
    }
    // Tabs just reparented stack above the arrows, so the arrows are raised again to stay on top.
    m_leftArrow->raise();
    m_rightArrow->raise();
    // A drag in progress is dropped because the tabs it started on may be gone. The offset is then
    // clamped again to the new content width.
    m_drag.reset();
    applyOffset(m_offset);
    if (countChanged)
        requestCentre();
}

QList<QWidget *> ScrollingTabStrip::tabs() const
{
    QList<QWidget *> result;
    // Entries whose widgets have been destroyed are skipped.
    for (const QPointer<QWidget> &tab : m_tabs) {
        if (tab)
            result.append(tab);
    }
    return result;
}

void ScrollingTabStrip::setSelectedIndex(int index)
{
    // Selecting the same index again requests no centring, so a scroll the user made is kept.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    requestCentre();
}

void ScrollingTabStrip::setColors(const QColor &background, const QColor &foreground)
{
    m_leftArrow->setColors(background, foreground);
    m_rightArrow->setColors(background, foreground);
}

qreal ScrollingTabStrip::maxScrollOffset() const
{
    // Zero when the content fits. Example: 500 of content, side padding included, in a 400-wide
    // strip gives 100.
    return std::max<qreal>(0, contentWidth() - width());
}

void ScrollingTabStrip::setScrollOffset(qreal offset)
{
    m_animation->stop();
    applyOffset(offset);
}

void ScrollingTabStrip::applyOffset(qreal offset)
{
    // m_offset is assigned only here, so it stays between 0 and the maximum, and the tabs and
    // arrows are updated to match it every time it changes.
    m_offset = std::clamp<qreal>(offset, 0, maxScrollOffset());
    layoutTabs();
    updateArrows();
}

void ScrollingTabStrip::animateTo(qreal target, int durationMs)
{
    m_animation->stop();
    target = std::clamp<qreal>(target, 0, maxScrollOffset());
    if (std::abs(target - m_offset) < 0.01)
        return;
    // Starting from the current offset means that interrupting a running animation continues the
    // motion from where the strip is now.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->start();
}

void ScrollingTabStrip::scrollByArrow(qreal direction)
{
    // The step is taken from the current offset, not from the end of a running animation.
    // animateTo clamps the result at both ends.
    animateTo(m_offset + direction * kArrowStep, kArrowStepMs);
}

void ScrollingTabStrip::requestCentre()
{
    // The flag stays set while the strip is hidden or has no width, so a later show or resize
    // performs the centring.
    m_centrePending = true;
    centreIfPending();
}

void ScrollingTabStrip::centreIfPending()
{
    // Before the strip is on screen it has no width to centre in.
    if (!m_centrePending || !isVisible() || width() <= 0)
        return;
    m_centrePending = false;
    // The flag is cleared even for an index out of range, so later resizes don't retry it.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_tabs.size())
        return;
    qreal left = kSidePadding;
    for (int i = 0; i < m_selectedIndex; ++i)
        left += tabWidth(m_tabs.at(i));
    // Example with side padding 8 and tabs 100 and 80 wide: index 1 centres at 8 + 100 + 40 = 148.
    // In a 200-wide strip that targets offset 48.
    const qreal centre = left + tabWidth(m_tabs.at(m_selectedIndex)) / 2;
    animateTo(centre - width() / 2.0, kCentreMs);
}

qreal ScrollingTabStrip::tabWidth(const QWidget *tab)
{
    if (!tab)
        return 0;
    // Uses the size hint bounded by the tab's minimum and maximum sizes. A destroyed tab counts as
    // zero width.
    return tab->sizeHint().expandedTo(tab->minimumSize()).boundedTo(tab->maximumSize()).width();
}

qreal ScrollingTabStrip::contentWidth() const
{
    qreal total = 2 * kSidePadding;
    for (const QPointer<QWidget> &tab : m_tabs)
        total += tabWidth(tab);
    return total;
}

void ScrollingTabStrip::layoutTabs()
{
    // x stays fractional because the offset may be, and it is rounded only for each tab's left
    // edge.
    qreal x = kSidePadding - m_offset;
    for (const QPointer<QWidget> &tab : std::as_const(m_tabs)) {
        if (!tab)
            continue;
        const qreal w = tabWidth(tab);
        tab->setGeometry(int(std::lround(x)), 0, int(w), height());
        x += w;
    }
}

void ScrollingTabStrip::updateArrows()
{
    m_leftArrow->setGeometry(0, 0, TabStripArrow::kWidth, height());
    m_rightArrow->setGeometry(width() - TabStripArrow::kWidth, 0, TabStripArrow::kWidth, height());
    // When the content fits, the maximum is 0, so both tests fail and both arrows hide.
    m_leftArrow->setVisible(m_offset > kEndTolerance);
    m_rightArrow->setVisible(m_offset < maxScrollOffset() - kEndTolerance);
}

void ScrollingTabStrip::wheelEvent(QWheelEvent *event)
{
    if (!canScroll())
        return QWidget::wheelEvent(event);
    // A pixel delta is used as it comes. Otherwise the angle delta is used, so one wheel notch of
    // 120 moves the strip 120 pixels.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
    // A plain mouse wheel only turns vertically; it moves the strip all the same.
    const int amount = delta.x() != 0 ? delta.x() : delta.y();
    if (amount == 0)
        return QWidget::wheelEvent(event);
    // A positive amount (wheel up, or a swipe to the right) moves the strip back towards its
    // start. setScrollOffset also stops any running animation.
    setScrollOffset(m_offset - amount);
    event->accept();
}

void ScrollingTabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyOffset(m_offset);
    // A centring requested while the strip had no width happens here.
    centreIfPending();
}

void ScrollingTabStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyOffset(m_offset);
    centreIfPending();
}

bool ScrollingTabStrip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // A drag that starts on a tab still scrolls the strip. Events of widgets that are not tabs
        // pass through untouched.
        if (watched == this || m_tabs.contains(qobject_cast<QWidget *>(watched)))
            return handleDrag(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Touch and pen reach the strip as mouse events too, so one drag serves all.
// A press still goes to the tab; once it moves far enough the tab lets go
// and the strip follows the pointer instead.
bool ScrollingTabStrip::handleDrag(QWidget *receiver, QMouseEvent *event)
{
    const qreal x = event->globalPosition().x();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        m_animation->stop();
        // Stops any animation so the drag takes over. Returning false lets the tab receive the
        // press as usual.
        m_drag = Drag{x, m_offset, false};
        return false;
    case QEvent::MouseMove: {
        if (!m_drag || !(event->buttons() & Qt::LeftButton))
            return false;
        const qreal dx = x - m_drag->startX;
        if (!m_drag->moving) {
            // A move shorter than the platform's drag distance still belongs to the tab, so a
            // slightly shaky tap still clicks.
            if (std::abs(dx) < QApplication::startDragDistance() || !canScroll())
                return false;
            m_drag->moving = true;
            // Clears the button's pressed look now. Its release is swallowed below, so no click
            // follows.
            if (auto *button = qobject_cast<QAbstractButton *>(receiver))
                button->setDown(false);
        }
        // Example: pressed at x 300 with offset 50, a pointer now at 260 gives offset 90, so the
        // content follows the finger to the left.
        applyOffset(m_drag->startOffset - dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (event->button() != Qt::LeftButton || !m_drag)
            return false;
        const bool moved = m_drag->moving;
        m_drag.reset();
        // Only the release that ends a real drag is swallowed. A plain tap's release reaches the
        // tab and clicks it.
        return moved;
    }
    default:
        return false;
    }
}

} // namespace tamsorel
