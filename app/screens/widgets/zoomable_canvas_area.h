#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QTouchEvent;
class QWindow;

namespace tamsorel {

// The page area: holds one page canvas, filling it at scale 1, and lets the
// user pinch it up to four times larger, pan it while zoomed, and double
// tap back to its normal size.
//
// The canvas lays its objects out in proportion to its size, so zooming
// resizes it (scale × the area) and moves it by the pan: the page is drawn
// sharp at every scale and taps land on the very object under the finger.
//
// Pointers are watched on the window, before any widget has taken them,
// and are left to go on: a tap still reaches its object and a one-finger
// swipe still reaches the dashboard. Only a double tap on a zoomed page is
// kept for the area.
class ZoomableCanvasArea final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMinimumScale = 1;
    static constexpr qreal kMaximumScale = 4;

    // Takes ownership of `canvas`.
    explicit ZoomableCanvasArea(QWidget *canvas, QWidget *parent = nullptr);
    ~ZoomableCanvasArea() override;

    QWidget *canvas() const { return m_canvas; }
    qreal scale() const { return m_scale; }
    // How far the zoomed canvas is moved to the left and up.
    QPointF panOffset() const { return m_pan; }
    // Scales about `focus` (in the area's pixels), which stays where it is;
    // clamped to 1..4.
    void setScale(qreal scale, QPointF focus);
    void resetZoom();
    // Swipes between pages are only for a page that is not zoomed in.
    bool isZoomedIn() const { return m_scale > 1.01; }

Q_SIGNALS:
    void zoomChanged(qreal scale);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void watchWindow();
    void panBy(QPointF delta);
    void placeCanvas();
    QPointF clampedPan(QPointF pan) const;
    // Whether the pointer is on this area and not on something above it.
    bool isOnArea(QPointF globalPosition) const;
    void trackTouches(const QTouchEvent *event);
    bool trackMouse(const QMouseEvent *event);

    QPointer<QWidget> m_canvas;
    QPointer<QWindow> m_watchedWindow;
    qreal m_scale = kMinimumScale;
    QPointF m_pan;

    struct Pinch {
        qreal startScale = 1;
        qreal startDistance = 0;
        QPointF lastFocus;
    };
    std::optional<Pinch> m_pinch;
    std::optional<QPointF> m_lastDragPosition; // global
};

} // namespace tamsorel
