#include "dashboard_screen.h"

#include "rendering/widgets/horizontal_drag.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_lost_banner.h"
#include "screens/widgets/page_slide_switcher.h"
#include "screens/widgets/zoomable_canvas_area.h"
#include "services/gateway/gateway_client.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

// The screen's answers to raw input: activity for the inactivity return,
// swipes between sub-pages and the system's back action.

namespace tamsorel {

bool DashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_pageArea && (type == QEvent::Resize || type == QEvent::Move) && m_banner->isVisible())
        placeBanner();
    if (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::Wheel) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            resetInactivityTimer();
    }
    // Keys go to whatever has focus, often the window itself.
    if (type == QEvent::KeyPress && isVisible() && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        resetInactivityTimer();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
        trackSwipe(watched, event);
    // A second finger makes it a pinch, never a swipe.
    if ((type == QEvent::TouchBegin || type == QEvent::TouchUpdate)
        && static_cast<QTouchEvent *>(event)->points().size() > 1)
        m_swipe.cancel();
    // The system's back action closes an open popup page and goes no further.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back
        && m_navigation.openPopupPageId() && isVisible()) {
        closePopupPage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Mouse events only: touches reach the page as synthesised mouse events,
// told apart by their device.
void DashboardScreen::trackSwipe(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !(widget == m_pageArea || m_pageArea->isAncestorOf(widget)))
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->type() == m_lastPointerType && mouse->timestamp() == m_lastPointerStamp)
        return;
    m_lastPointerType = mouse->type();
    m_lastPointerStamp = mouse->timestamp();
    if (mouse->button() != Qt::LeftButton)
        return;
    const qint64 time = qint64(mouse->timestamp());
    if (mouse->type() == QEvent::MouseButtonPress) {
        const bool isMouse = !mouse->device() || mouse->device()->type() == QInputDevice::DeviceType::Mouse;
        m_swipe.press(0, isMouse, mouse->globalPosition(), time, 1);
        // A row that scrolls under the finger keeps its drag to itself.
        if (ownsHorizontalDrag(widget, m_pageArea))
            m_swipe.cancel();
        return;
    }
    const auto step = m_swipe.release(0, mouse->globalPosition(), time, 0);
    // A zoomed page pans under the finger instead.
    if (step && !(m_area && m_area->isZoomedIn()))
        swipeToAdjacentPage(DashboardNavigation::idsOf(m_navigation.currentSubPages()), m_navigation.currentPageId(), *step);
}

void DashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    resetInactivityTimer();
}

void DashboardScreen::resetInactivityTimer()
{
    m_inactivityTimer.stop();
    if (!m_hasProject || m_disposed || m_callManager->isInCall())
        return;
    const auto user = m_client->user();
    if (!DashboardNavigation::inactivityTargetPageId(m_navigation.project(), user))
        return;
    m_inactivityTimer.start(m_timings.inactivitySecond * user->inactivityTimeoutSeconds);
}

void DashboardScreen::handleInactivityTimeout()
{
    // Covered by another screen (a demo opened from the settings): the user
    // is busy there, and this dashboard counts again once it is back on top.
    if (!m_hasProject || isHidden())
        return;
    const auto target = DashboardNavigation::inactivityTargetPageId(m_navigation.project(), m_client->user());
    if (!target)
        return;
    if (RootNavigator *navigator = RootNavigator::current()) {
        while (navigator->top() && navigator->top() != this && navigator->depth() > 1)
            navigator->pop();
    }
    // Dialogs over the dashboard (settings, a PIN prompt) close as well.
    for (QDialog *dialog : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible())
            dialog->reject();
    }
    navigateToPage(*target);
}

} // namespace tamsorel
