/*
 * Keeps one child canvas sized to the area times the zoom scale and shifted left and up by a pan
 * offset. setScale, panBy and resizeEvent all pass the pan through clampedPan and then call
 * placeCanvas, which keeps the pan within the extra width and height that zooming adds. Touch and
 * mouse input is read by an event filter on the native window, which is installed when the area is
 * shown. Pinches and one-pointer drags change the scale and pan from there. Ctrl-wheel turns and
 * native zoom gestures arrive through the widget's own handlers.
 */
#include "zoomable_canvas_area.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace tamsorel {

namespace {
// Per eighth of a degree of a Ctrl-wheel turn.
constexpr qreal kWheelZoomBase = 1.0015;
} // namespace

ZoomableCanvasArea::ZoomableCanvasArea(QWidget *canvas, QWidget *parent) : QWidget(parent), m_canvas(canvas)
{
    setObjectName(QStringLiteral("zoomable-canvas-area"));
    // The zoomed canvas reaches past the area on every side.
    setAttribute(Qt::WA_NoSystemBackground);
    if (m_canvas) {
        m_canvas->setParent(this);
        m_canvas->show();
    }
    placeCanvas();
}

ZoomableCanvasArea::~ZoomableCanvasArea()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void ZoomableCanvasArea::setScale(qreal scale, QPointF focus)
{
    // The scale is clamped before the comparison, so pinching past 4× changes nothing and emits no
    // signal.
    const qreal newScale = std::clamp(scale, kMinimumScale, kMaximumScale);
    if (newScale == m_scale)
        return;
    // The page point under the focus stays under it.
    const QPointF pagePoint = (focus + m_pan) / m_scale;
    m_scale = newScale;
    m_pan = clampedPan(pagePoint * m_scale - focus);
    placeCanvas();
    Q_EMIT zoomChanged(m_scale);
}

void ZoomableCanvasArea::resetZoom()
{
    setScale(kMinimumScale, QPointF());
}

void ZoomableCanvasArea::panBy(QPointF delta)
{
    const QPointF pan = clampedPan(m_pan + delta);
    if (pan == m_pan)
        return;
    m_pan = pan;
    placeCanvas();
}

QPointF ZoomableCanvasArea::clampedPan(QPointF pan) const
{
    // At scale 2 in an area 400 wide, the canvas is 800 wide, so the x pan may run from 0 to 400.
    // At scale 1 the spare space is 0, so the pan is held at the origin. The max keeps the upper
    // bound from falling below the lower one.
    const qreal spareX = width() * (m_scale - 1);
    const qreal spareY = height() * (m_scale - 1);
    return {std::clamp<qreal>(pan.x(), 0, std::max<qreal>(0, spareX)),
            std::clamp<qreal>(pan.y(), 0, std::max<qreal>(0, spareY))};
}

void ZoomableCanvasArea::placeCanvas()
{
    if (!m_canvas)
        return;
    const QSize size(int(std::lround(width() * m_scale)), int(std::lround(height() * m_scale)));
    // The negative position lets the enlarged canvas reach past the area's left and top edges. The
    // area crops whatever lies outside it.
    m_canvas->setGeometry(QRect(QPoint(-int(std::lround(m_pan.x())), -int(std::lround(m_pan.y()))), size));
}

void ZoomableCanvasArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize changes the spare space, so the old pan may now be out of range and is clamped
    // again before the canvas is placed.
    m_pan = clampedPan(m_pan);
    placeCanvas();
}

void ZoomableCanvasArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
}

// Touches and mouse presses are taken by the objects under them, so the
// area reads them where they enter its window.
void ZoomableCanvasArea::watchWindow()
{
    // The native handle can change between shows or be null before the window exists. Each show
    // runs this again, so the filter moves to whichever handle is current.
    QWindow *handle = window()->windowHandle();
    if (handle == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool ZoomableCanvasArea::isOnArea(QPointF globalPosition) const
{
    if (!isVisible())
        return false;
    QWidget *top = window();
    // childAt returns the deepest widget under the point. Taking this area or any widget inside it
    // rejects anything that overlaps the area from elsewhere.
    QWidget *hit = top->childAt(top->mapFromGlobal(globalPosition.toPoint()));
    return hit && (hit == this || isAncestorOf(hit));
}

bool ZoomableCanvasArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watchedWindow)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        trackTouches(static_cast<QTouchEvent *>(event));
        // Touch events are always let through, so the object under the finger still gets them.
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return trackMouse(static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

// Two fingers on the area zoom about their midpoint and move the page with it.
void ZoomableCanvasArea::trackTouches(const QTouchEvent *event)
{
    QList<QPointF> down;
    // A cancel counts as every finger lifting, which ends any pinch.
    if (event->type() != QEvent::TouchCancel) {
        for (const QEventPoint &point : event->points()) {
            if (point.state() != QEventPoint::State::Released)
                down.append(point.globalPosition());
        }
    }
    // With fewer than two fingers down the pinch ends. When there are more than two, only the
    // first two are used.
    if (down.size() < 2) {
        m_pinch.reset();
        return;
    }
    const QPointF a = mapFromGlobal(down.at(0));
    const QPointF b = mapFromGlobal(down.at(1));
    const QPointF focus = (a + b) / 2;
    const qreal distance = std::hypot(a.x() - b.x(), a.y() - b.y());
    if (!m_pinch) {
        // A pinch starts only when both fingers land on the area at separate points. The
        // zero-distance check also protects the later division.
        if (distance <= 0 || !isOnArea(down.at(0)) || !isOnArea(down.at(1)))
            return;
        // The pinch takes over from any one-finger pan.
        m_lastDragPosition.reset();
        m_pinch = Pinch{m_scale, distance, focus};
        return;
    }
    // The pan follows the focus first, and then the scale is set about the new focus. Example:
    // fingers 100 apart at scale 1 that spread to 200 give scale 2. Both fingers moving 10 px
    // right lower the pan by 10, so the page moves with them.
    panBy(m_pinch->lastFocus - focus);
    m_pinch->lastFocus = focus;
    setScale(m_pinch->startScale * distance / m_pinch->startDistance, focus);
}

// Mouse events come from a mouse, or from a finger or pen the widgets did
// not take as such. Returns true only for a double tap that reset the zoom.
bool ZoomableCanvasArea::trackMouse(const QMouseEvent *event)
{
    const QPointF global = event->globalPosition();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Each press clears the old drag. A new drag starts only for the left button, on a zoomed
        // page, on the area.
        m_lastDragPosition.reset();
        if (event->button() == Qt::LeftButton && isZoomedIn() && isOnArea(global))
            m_lastDragPosition = global;
        return false;
    case QEvent::MouseMove:
        // Moves are ignored while a pinch runs. Moving right by 30 px lowers the pan by 30, so the
        // page follows the pointer.
        if (m_lastDragPosition && !m_pinch && (event->buttons() & Qt::LeftButton)) {
            panBy(*m_lastDragPosition - global);
            m_lastDragPosition = global;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Releasing one button while another is still held keeps the drag going.
        if (event->buttons() == Qt::NoButton)
            m_lastDragPosition.reset();
        return false;
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton || !isZoomedIn() || !isOnArea(global))
            return false;
        // Kept from the object below, which would take it as a second tap.
        resetZoom();
        return true;
    default:
        return false;
    }
}

bool ZoomableCanvasArea::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture value is a relative change. For example, 0.1 makes the page 10% larger
            // about the gesture's position.
            setScale(m_scale * (1 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomableCanvasArea::wheelEvent(QWheelEvent *event)
{
    // Wheel turns without Ctrl, or with only horizontal movement, go to the base class to scroll
    // as usual.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0)
        return QWidget::wheelEvent(event);
    // A standard notch is 120 eighths of a degree: 1.0015^120 ≈ 1.197, so about 20% larger. A
    // notch the other way gives about 0.835.
    setScale(m_scale * std::pow(kWheelZoomBase, event->angleDelta().y()), event->position());
    event->accept();
}

} // namespace tamsorel
