/*
 * Builds an overlay that fills its parent: a dimming backdrop, and a centred rounded window
 * holding a title bar, a close button and the caller's content. The constructor creates all
 * children and then calls followParent. followParent sizes the overlay to the parent and installs
 * it as the parent's event filter. Parent resizes and parent changes call followParent again, and
 * every resize of the overlay reruns layoutWindow, which sets each child's geometry from the
 * overlay size and the fraction fixed at construction. A backdrop tap and the close button both
 * only call onClose; the overlay neither hides nor deletes itself.
 */
#include "rendering/popup_page_overlay.h"

#include "rendering/object_fonts.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tamsorel {

namespace {

// The dimming layer; a completed tap on it closes the popup.
class PopupBackdrop : public QWidget {
public:
    PopupBackdrop(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Alpha is 0.54 × 255 = 137.7, rounded to 138.
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(255 * PopupPageOverlay::kBackdropOpacity)));
    }
    // Accepting the press keeps it from reaching widgets below and makes this widget receive the
    // matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The release is still delivered after a drag off the backdrop, so this check makes only a
        // release inside it count as a tap.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// Paints the window body as a rounded rectangle in the window colour, then the title bar strip
// over its top kTitleBarHeight pixels.
class PopupWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), PopupPageOverlay::kCornerRadius, PopupPageOverlay::kCornerRadius);
        painter.fillPath(shape, QColor::fromRgba(PopupPageOverlay::kWindowColor));
        // The title bar shares the window's upper corners.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(0, 0, width(), PopupPageOverlay::kTitleBarHeight),
            QColor::fromRgba(PopupPageOverlay::kTitleBarColor));
    }
};

// Draws its own face instead of the style's: a faint disc while hovered, a stronger one while
// pressed, and a white cross.
class CloseButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, isDown() ? 40 : 20));
            // Inset 4 px on each side, so on the 44 px square the layout gives it, the highlight
            // disc is 36 px across.
            painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
        }
        // The close icon: a cross 14 pixels across, on a 24-pixel grid.
        const QPointF c = QRectF(rect()).center();
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(c + QPointF(-7, -7), c + QPointF(7, 7));
        painter.drawLine(c + QPointF(7, -7), c + QPointF(-7, 7));
    }
};

} // namespace

PopupPageOverlay::PopupPageOverlay(
    const QString &title, int sizePercent, std::function<void()> onClose, QWidget *content, QWidget *parent)
    : QWidget(parent), m_fraction(fractionFor(sizePercent)), m_onClose(std::move(onClose)), m_content(content),
      m_titleText(title)
{
    // Shared by the backdrop and the close button; an empty callback makes both do nothing.
    const auto close = [this] {
        if (m_onClose)
            m_onClose();
    };
    // Created before the window, so as the earlier sibling it stacks beneath it and only taps
    // outside the window reach it.
    m_backdrop = new PopupBackdrop(close, this);
    m_backdrop->setObjectName(QStringLiteral("popup-page-backdrop"));

    m_window = new PopupWindow(this);
    m_window->setObjectName(QStringLiteral("popup-page-window"));
    auto *shadow = new QGraphicsDropShadowEffect(m_window);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, 140));
    m_window->setGraphicsEffect(shadow);

    m_titleBar = new QWidget(m_window);
    m_title = new QLabel(m_titleBar);
    m_title->setFont(objectFont(std::nullopt, 600, 15));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(palette);

    m_close = new CloseButton(m_titleBar);
    m_close->setObjectName(QStringLiteral("popup-page-close"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Close"));
    // The overlay is the context object, so the connection ends when the overlay is destroyed.
    connect(m_close, &QToolButton::clicked, this, close);

    // Reparenting makes the window own the content, and a widget given a new parent by setParent
    // stays hidden until shown. m_content is a QPointer and becomes null if the content is deleted
    // elsewhere.
    if (m_content) {
        m_content->setParent(m_window);
        m_content->show();
    }
    // An overlay built with a parent is laid out at once, before it is first shown.
    followParent();
}

// Clamps to 30..100 percent: 10 gives 0.30, 150 gives 1.0 and 75 gives 0.75.
double PopupPageOverlay::fractionFor(int percent)
{
    if (percent < 30)
        return 0.30;
    if (percent > 100)
        return 1.0;
    return percent / 100.0;
}

bool PopupPageOverlay::event(QEvent *event)
{
    // A reparented overlay must cover its new parent and watch that parent's resizes.
    if (event->type() == QEvent::ParentChange)
        followParent();
    return QWidget::event(event);
}

bool PopupPageOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed; other objects and the parent's other events pass through.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void PopupPageOverlay::followParent()
{
    // Without a parent the overlay keeps its geometry until a ParentChange event arrives.
    if (!parentWidget())
        return;
    parentWidget()->installEventFilter(this);
    // The parent's rect starts at 0,0, so the overlay covers the parent exactly.
    setGeometry(parentWidget()->rect());
    // A hidden overlay gets its resize event only when shown; lay out now.
    layoutWindow();
}

void PopupPageOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

void PopupPageOverlay::layoutWindow()
{
    m_backdrop->setGeometry(rect());
    // Example: a 1000×600 overlay at fraction 0.8 gets an 800×480 window at (100, 60).
    const QSize windowSize(qRound(width() * m_fraction), qRound(height() * m_fraction));
    m_window->setGeometry(QRect(QPoint((width() - windowSize.width()) / 2, (height() - windowSize.height()) / 2),
        windowSize));

    const int w = m_window->width();
    m_titleBar->setGeometry(0, 0, w, kTitleBarHeight);
    const int closeSide = kTitleBarHeight;
    // A square as tall as the title bar, 4 px from the right edge; in an 800 px window it starts
    // at x = 800 − 44 − 4 = 752.
    m_close->setGeometry(w - closeSide - 4, 0, closeSide, kTitleBarHeight);
    // The title runs from 16 px to 8 px before the close button: 752 − 16 − 8 = 728 px in an 800
    // px window. max(0, …) keeps a very narrow window from giving a negative width.
    const QRect titleRect(16, 0, std::max(0, m_close->x() - 16 - 8), kTitleBarHeight);
    m_title->setGeometry(titleRect);
    // The title is elided from the stored full title every time, so a window that widens shows
    // more of it again.
    m_title->setText(QFontMetrics(m_title->font()).elidedText(m_titleText, Qt::ElideRight, titleRect.width()));

    if (m_content) {
        // The content fills the window below the title bar; a window shorter than the bar leaves
        // it 0 px tall.
        const QRect contentRect(0, kTitleBarHeight, w, std::max(0, m_window->height() - kTitleBarHeight));
        m_content->setGeometry(contentRect);
        // Keep the content inside the window's rounded lower corners.
        QPainterPath corners;
        // The rounded rectangle extends kCornerRadius above the content's top, so only its lower
        // corners are rounded and the edge under the title bar stays square. QRegion needs an
        // integer polygon, hence the polygon conversion.
        corners.addRoundedRect(QRectF(0, -kCornerRadius, contentRect.width(), contentRect.height() + kCornerRadius),
            kCornerRadius, kCornerRadius);
        m_content->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }
}

} // namespace tamsorel
