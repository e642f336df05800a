/*
 * Paints a window with either a roller shutter or two curtains at a 0–100 position, and turns
 * left-button drags into point signals. setPosition and setDraggable store state and repaint.
 * paintEvent draws the frame and the sky, then hands off to paintRoller or paintCurtains according
 * to the curtain flag fixed at construction. While a drag is on, each press, move and release
 * emits dragUpdated with the pointer position in widget coordinates, and the release then emits
 * dragEnded.
 */
#include "screens/popups/shutter_picture.h"

#include "screens/popups/popup_palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {
const QColor kWindow(0x1B, 0x1E, 0x26);
const QColor kSky(0x2A, 0x3A, 0x55);
const QColor kRail(0x6B, 0x6E, 0x76);
} // namespace

ShutterPicture::ShutterPicture(bool curtain, QWidget *parent) : QWidget(parent), m_curtain(curtain)
{
    setFixedSize(kWidth, kHeight);
    // The cursor shows the drag axis: curtains open sideways, and a roller moves up and down.
    setCursor(curtain ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void ShutterPicture::setPosition(double percent)
{
    // Out-of-range input is pinned, so 130 is drawn as 100; an unchanged value skips the repaint.
    const double next = std::clamp(percent, 0.0, 100.0);
    if (next == m_position)
        return;
    m_position = next;
    update();
}

void ShutterPicture::setDraggable(bool draggable)
{
    m_draggable = draggable;
    // A picture that cannot be dragged gets the arrow cursor instead of the resize cursor.
    setCursor(draggable ? (m_curtain ? Qt::SizeHorCursor : Qt::SizeVerCursor) : Qt::ArrowCursor);
    update();
}

double ShutterPicture::curtainPanelShare(double percent)
{
    // Maps 0–100 to a panel share starting at 0.07, so the curtains never vanish fully when open.
    // At 50 % the share is 0.25 × 0.93 + 0.07 = 0.3025. At 100 % the formula gives 0.535, which is
    // pinned to 0.5, so the two panels meet from about 92.5 % on.
    return std::clamp(percent / 100.0 / 2.0 * 0.93 + 0.07, 0.0, 0.5);
}

void ShutterPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a position address the picture only hints at the device.
    if (!m_draggable)
        painter.setOpacity(0.55);
    const QRectF window = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient sky(window.topLeft(), window.bottomLeft());
    sky.setColorAt(0, kSky);
    sky.setColorAt(1, kWindow);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(sky);
    painter.drawRoundedRect(window, 8, 8);
    // Clipping one pixel inside the frame keeps slats and panels from drawing over the border.
    painter.setClipRect(window.adjusted(1, 1, -1, -1));
    if (m_curtain)
        paintCurtains(painter, window);
    else
        paintRoller(painter, window);
}

void ShutterPicture::paintRoller(QPainter &painter, const QRectF &window) const
{
    // The slats grow down from the top edge. At 25 % on the 198-pixel-high window they cover 49.5
    // pixels, and at 0 % nothing but the rail is drawn.
    const qreal covered = window.height() * m_position / 100.0;
    if (covered > 0) {
        const QRectF slats(window.left(), window.top(), window.width(), covered);
        QLinearGradient shade(slats.topLeft(), slats.bottomLeft());
        shade.setColorAt(0, QColor(0x3C, 0x3F, 0x46));
        shade.setColorAt(1, QColor(0x9A, 0x9E, 0xA8));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRect(slats);
        painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
        // Slat lines fall every 10 pixels, starting one step below the top, so a band shorter than
        // 10 pixels gets none.
        for (qreal y = slats.top() + 10; y < slats.bottom(); y += 10)
            painter.drawLine(QPointF(slats.left(), y), QPointF(slats.right(), y));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRail);
    // The 6-pixel rail is drawn last so it sits over the top of the slats.
    painter.drawRect(QRectF(window.left(), window.top(), window.width(), 6));
}

void ShutterPicture::paintCurtains(QPainter &painter, const QRectF &window) const
{
    const qreal panelWidth = window.width() * curtainPanelShare(m_position);
    // Both panels start below the 6-pixel rail and grow inward by the same width, one from the
    // left edge and one from the right.
    const QRectF left(window.left(), window.top() + 6, panelWidth, window.height() - 6);
    const QRectF right(window.right() - panelWidth, window.top() + 6, panelWidth, window.height() - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(popup_palette::kAccent);
    painter.drawRect(left);
    painter.setBrush(popup_palette::kAccent.lighter(125));
    painter.drawRect(right);
    painter.setPen(QPen(QColor(0, 0, 0, 70), 1));
    for (const QRectF &panel : {left, right}) {
        for (qreal x = panel.left() + 9; x < panel.right(); x += 9)
            painter.drawLine(QPointF(x, panel.top()), QPointF(x, panel.bottom()));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRail);
    painter.drawRect(QRectF(window.left(), window.top(), window.width(), 6));
}

void ShutterPicture::mousePressEvent(QMouseEvent *event)
{
    // Other presses go on to QWidget. Only a left press on a draggable picture starts a drag, and
    // it reports its first point at once.
    if (!m_draggable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    Q_EMIT dragUpdated(event->position());
}

void ShutterPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        Q_EMIT dragUpdated(event->position());
}

void ShutterPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The release point is reported before dragEnded, so a listener acting on the end already has
    // the final position.
    Q_EMIT dragUpdated(event->position());
    m_dragging = false;
    Q_EMIT dragEnded();
}

} // namespace tamsorel
