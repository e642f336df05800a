/*
 * Turns mouse and finger input on the plot into a hovered time, and draws the plot with a read-out
 * box for that time. Each press or move maps its x through the draw meta that the last paint
 * stored, so a hover can only land once a paint has run. setHoveredTime repaints only when the
 * time really changes. A finger's read-out lasts while it is down and ends on release, ungrab or
 * hide; a mouse's read-out ends when it leaves. Painting hands the hovered time to the painter,
 * keeps the meta it returns, then lays the read-out over the plot.
 */
#include "rendering/graph/graph_plot_area.h"

#include "rendering/object_fonts.h"
#include "rendering/widgets/horizontal_drag.h"
#include "services/graph/graph_readout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>

#include <algorithm>

namespace tamsorel {

namespace {

// Read-out box geometry in pixels: its fixed width, its gap from the top, its inner padding, the
// height of one text row and the side of a row's colour square.
constexpr double kReadoutWidth = 150;
constexpr double kReadoutTop = 4;
constexpr double kReadoutPadding = 8;
constexpr double kReadoutRow = 16;
constexpr double kReadoutSquare = 7;

// Touches reach widgets as mouse events made from the finger; their device
// tells them apart.
bool isFinger(const QMouseEvent *event)
{
    const QPointingDevice *device = event->pointingDevice();
    // With no device, the event counts as a mouse.
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

GraphPlotArea::GraphPlotArea(QWidget *parent) : QWidget(parent)
{
    // Tracking delivers move events with no button held, which mouse hovering needs.
    setMouseTracking(true);
    setObjectName(QStringLiteral("graph-plot"));
    // A finger sliding along the plot reads the values; it is no page swipe.
    setProperty(kOwnsHorizontalDragProperty, true);
}

void GraphPlotArea::setLines(const QList<GraphLine> &lines, GraphView view)
{
    m_painter.setLines(lines, view);
    // Reset directly rather than through setHoveredTime, so update repaints even when no time was
    // hovered.
    m_hoveredTime.reset();
    update();
}

void GraphPlotArea::clearHover()
{
    setHoveredTime(std::nullopt);
}

void GraphPlotArea::setHoveredTime(std::optional<qint64> time)
{
    // Equal optionals, two empty ones included, skip the repaint.
    if (time == m_hoveredTime)
        return;
    m_hoveredTime = time;
    update();
}

void GraphPlotArea::hoverAt(double x)
{
    // graphHoveredTime reads x against m_meta from the last paint, so the hover is only as fresh
    // as that paint's plot rectangle.
    setHoveredTime(graphHoveredTime(x, m_meta));
}

void GraphPlotArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Remembered at press, because the later release or leave decides from it whether the read-out
    // stays.
    m_fingerDown = isFinger(event);
    hoverAt(event->position().x());
    event->accept();
}

void GraphPlotArea::mouseMoveEvent(QMouseEvent *event)
{
    // A finger only moves while down; a mouse hovers with or without a button.
    hoverAt(event->position().x());
    event->accept();
}

void GraphPlotArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    // The mouse is still over the plot; a lifted finger points nowhere.
    if (m_fingerDown || isFinger(event)) {
        m_fingerDown = false;
        clearHover();
    }
}

void GraphPlotArea::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // While a finger is down, leaving the widget keeps the read-out; only the release ends it.
    if (!m_fingerDown)
        clearHover();
}

bool GraphPlotArea::event(QEvent *event)
{
    // A press the system took away (a swipe, a dialog) ends the read-out too.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide) {
        m_fingerDown = false;
        clearHover();
    }
    return QWidget::event(event);
}

void GraphPlotArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The meta is stored before the read-out is drawn, because paintReadout and the next hover
    // both place themselves by it.
    m_meta = m_painter.paint(painter, size(), m_hoveredTime);
    paintReadout(painter);
}

void GraphPlotArea::paintReadout(QPainter &painter) const
{
    // No box without a hovered time or a valid plot, nor when graphReadout has nothing for that
    // time.
    if (!m_hoveredTime || !m_meta.valid)
        return;
    const std::optional<GraphReadout> readout = graphReadout(m_painter.lines(), *m_hoveredTime, m_painter.view());
    if (!readout)
        return;
    const double hoveredX = graphTimeX(m_meta, *m_hoveredTime);
    // Centred on the hovered x, then kept between 0 and the plot's right edge less the box width.
    // For example, x 40 gives 40 - 75 = -35, which is clamped to 0. A plot narrower than 150 pins
    // the box at 0.
    const double left = std::clamp(hoveredX - kReadoutWidth / 2, 0.0, std::max(0.0, m_meta.plot.right() - kReadoutWidth));
    // One row per line plus the time row, with padding above and below: three lines give 2*8 +
    // 16*4 = 80.
    const double height = 2 * kReadoutPadding + kReadoutRow * double(readout->rows.size() + 1);
    const QRectF box(left, kReadoutTop, kReadoutWidth, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 36), 1));
    painter.setBrush(QColor(12, 14, 22, 230));
    painter.drawRoundedRect(box, 6, 6);
    const QFont font = objectFont(std::nullopt, QFont::Normal, 11);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double y = box.top() + kReadoutPadding;
    // Text starts past the colour square and a 6 pixel gap, and is elided to the width that is
    // left in the box.
    const double textLeft = box.left() + kReadoutPadding + kReadoutSquare + 6;
    const double textWidth = box.right() - kReadoutPadding - textLeft;
    for (const GraphReadout::Row &row : readout->rows) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(row.color));
        // The square is centred vertically in its row: (16 - 7) / 2 = 4.5 below the row's top.
        painter.drawRect(QRectF(box.left() + kReadoutPadding, y + (kReadoutRow - kReadoutSquare) / 2, kReadoutSquare,
            kReadoutSquare));
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(QRectF(textLeft, y, textWidth, kReadoutRow), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(row.text, Qt::ElideRight, textWidth));
        y += kReadoutRow;
    }
    // The time row goes last, in a dimmer white, across the full inner width.
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(QRectF(box.left() + kReadoutPadding, y, box.width() - 2 * kReadoutPadding, kReadoutRow),
        Qt::AlignLeft | Qt::AlignVCenter, readout->time);
    painter.restore();
}

} // namespace tamsorel
