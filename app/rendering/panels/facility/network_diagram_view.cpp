/*
 * Draws an interactive tree of network nodes. setNodes recomputes the layout through
 * computeNetworkLayout only when ids or parent links change, rebuilds the connector paths and fits
 * the diagram to the widget. paintEvent draws the connectors, with thick state-coloured lines
 * under a thin white one, then a shaded circle, icon and label plate for each visible node,
 * dropping icons and labels at small scales. A drag past the touch slop pans, a tap selects the
 * node under it, and the wheel zooms around the cursor. Both panning and zooming clamp the offset
 * through keepInBounds.
 */
#include "rendering/panels/facility/network_diagram_view.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/facility/network_icons.h"
#include "services/facility/network_format.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

constexpr double kHalfWidth = kNetworkNodeWidth / 2;
// Circle diameter; a circle spans 22 units above and below its node's position, which the fixed
// ±22 offsets below rely on.
constexpr double kCircle = 44;
constexpr double kLabelWidth = 100;
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 2.5;
constexpr double kBoundary = 80;
constexpr double kTouchSlop = 12;

// Linear blend per channel: share 0 keeps color and 1 gives toward, so a channel of 1.0 mixed
// toward black with 0.30 becomes 0.70. The result is fully opaque.
QColor mixed(const QColor &color, const QColor &toward, double share)
{
    return QColor::fromRgbF(color.redF() + (toward.redF() - color.redF()) * share,
        color.greenF() + (toward.greenF() - color.greenF()) * share,
        color.blueF() + (toward.blueF() - color.blueF()) * share);
}

} // namespace

NetworkDiagramView::NetworkDiagramView(QWidget *parent)
    : QWidget(parent), m_labelFont(power_style::labelFont(11, QFont::DemiBold))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setCursor(Qt::OpenHandCursor);
}

void NetworkDiagramView::setNodes(const QList<NetworkDiagramNode> &nodes)
{
    if (nodes == m_nodes)
        return;
    // Only ids and parent ids, in order, decide whether the layout is recomputed. A change of
    // state, label or type keeps the layout, so fit finds its key unchanged and leaves the user's
    // pan and zoom alone.
    const bool sameShape = nodes.size() == m_nodes.size()
        && std::equal(nodes.cbegin(), nodes.cend(), m_nodes.cbegin(),
            [](const NetworkDiagramNode &a, const NetworkDiagramNode &b) {
                return a.id == b.id && a.parentId == b.parentId;
            });
    m_nodes = nodes;
    if (!sameShape)
        m_layout = computeNetworkLayout(m_nodes);
    // Labels of devices that left stay shaped only up to a bound.
    if (m_labels.size() > 4 * m_nodes.size() + 1000)
        m_labels.clear();
    rebuildLines();
    fit();
    update();
}

// Wrapped labels are cached by their full text until setLabelFont clears the cache or setNodes
// finds it over its bound, for example more than 1040 entries with 10 nodes.
const NetworkDiagramView::Label &NetworkDiagramView::labelFor(const QString &text) const
{
    if (const auto found = m_labels.constFind(text); found != m_labels.cend())
        return *found;
    // Two lines at most, the second elided.
    Label label;
    QTextLayout layout(text, m_labelFont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(kLabelWidth);
        label.first = text.mid(line.textStart(), line.textLength()).trimmed();
        const QString rest = text.mid(line.textStart() + line.textLength()).trimmed();
        // The rest is elided to one line, so a name needing three lines shows its first line whole
        // and the start of the rest ending in an ellipsis.
        label.second = QFontMetricsF(m_labelFont).elidedText(rest, Qt::ElideRight, kLabelWidth);
    }
    layout.endLayout();
    return *m_labels.insert(text, label);
}

void NetworkDiagramView::setLightText(bool light)
{
    m_lightText = light;
    update();
}

void NetworkDiagramView::setLabelFont(const QFont &font)
{
    // The family comes from the given font, but size and weight are forced so label geometry stays
    // fixed; the cache is cleared because wraps depend on the font.
    m_labelFont = font;
    m_labelFont.setPixelSize(11);
    m_labelFont.setWeight(QFont::DemiBold);
    m_labels.clear();
}

void NetworkDiagramView::rebuildLines()
{
    m_thickLines.clear();
    m_thinLines = QPainterPath();
    QHash<QString, QString> states;
    for (const NetworkDiagramNode &node : std::as_const(m_nodes))
        if (!states.contains(node.id))
            states.insert(node.id, node.state);
    for (auto it = m_layout.children.cbegin(); it != m_layout.children.cend(); ++it) {
        const auto parent = m_layout.positions.constFind(it.key());
        if (parent == m_layout.positions.cend())
            continue;
        for (const QString &childId : it.value()) {
            const auto child = m_layout.positions.constFind(childId);
            if (child == m_layout.positions.cend())
                continue;
            QPainterPath path;
            // An elbow runs from the parent's circle bottom down to a bus 68 units below its
            // centre, across, then down to the child's circle top. A parent at (100, 50) and a
            // child at (200, 150) give (100, 72), (100, 118), (200, 118), (200, 128).
            path.moveTo(parent->x(), parent->y() + 22);
            path.lineTo(parent->x(), parent->y() + 68);
            path.lineTo(child->x(), parent->y() + 68);
            path.lineTo(child->x(), child->y() - 22);
            // Paths are grouped by the child's state so each state is stroked once in its colour;
            // every path also joins the thin overlay.
            m_thickLines[states.value(childId)].addPath(path);
            m_thinLines.addPath(path);
        }
    }
}

void NetworkDiagramView::fit()
{
    const double w = width() > 0 ? width() : m_layout.width;
    const double h = height() > 0 ? height() : m_layout.height;
    // The key records layout size and view size, so the diagram is refitted only when one of them
    // changes; otherwise a pan or zoom is kept.
    const QString key = QStringLiteral("%1x%2 in %3x%4")
                            .arg(qRound(m_layout.width))
                            .arg(qRound(m_layout.height))
                            .arg(qRound(w))
                            .arg(qRound(h));
    if (key == m_fitKey || w <= 0 || h <= 0 || m_layout.width <= 0)
        return;
    m_fitKey = key;
    // Never enlarges beyond 1: a 1200×400 layout in a 600×600 view gets min(1, 0.5, 1.5) = 0.5,
    // centred horizontally and pinned to the top.
    m_scale = std::min({1.0, w / m_layout.width, h / m_layout.height});
    m_offset = QPointF(std::max(0.0, (w - m_layout.width * m_scale) / 2), 0);
}

void NetworkDiagramView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

std::optional<QString> NetworkDiagramView::nodeAt(const QPointF &point) const
{
    const QPointF at = (point - m_offset) / m_scale;
    for (const NetworkDiagramNode &node : m_nodes) {
        const auto position = m_layout.positions.constFind(node.id);
        if (position == m_layout.positions.cend())
            continue;
        // The hit box spans the node width from the circle top down 80 units, covering the label;
        // the first match in node order wins.
        const QRectF box(position->x() - kHalfWidth, position->y() - 22, kNetworkNodeWidth, kCircle + 36);
        if (box.contains(at))
            return node.id;
    }
    return std::nullopt;
}

void NetworkDiagramView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_offset);
    painter.scale(m_scale, m_scale);
    const QRectF visible = QRectF(QPointF(event->rect().topLeft()) - m_offset, QSizeF(event->rect().size()) / 1.0);
    const QRectF shown(visible.topLeft() / m_scale, visible.size() / m_scale);

    painter.setBrush(Qt::NoBrush);
    for (auto it = m_thickLines.cbegin(); it != m_thickLines.cend(); ++it) {
        QColor color = QColor::fromRgba(networkStateColor(it.key()));
        color.setAlphaF(0.95);
        painter.setPen(QPen(color, 4.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(it.value());
    }
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(m_thinLines);

    const QColor plate = m_lightText ? QColor::fromRgba(0xAA000000) : QColor::fromRgba(0xCCFFFFFF);
    const QColor labelColor = m_lightText ? QColor(255, 255, 255) : QColor(20, 20, 20);
    const QFontMetricsF metrics(m_labelFont);
    painter.setFont(m_labelFont);
    // Fitted far below its size (hundreds of devices), a label or picture
    // would be a few pixels of blur: the badges alone carry the states then.
    const bool drawLabels = m_scale * 11 >= 4;
    const bool drawIcons = m_scale * 24 >= 6;
    for (int i = 0; i < m_nodes.size(); ++i) {
        const NetworkDiagramNode &node = m_nodes.at(i);
        const auto position = m_layout.positions.constFind(node.id);
        if (position == m_layout.positions.cend())
            continue;
        const QRectF column(position->x() - kHalfWidth, position->y() - 22, kNetworkNodeWidth, kCircle + 40);
        if (!column.intersects(shown))
            continue;
        const QColor state = QColor::fromRgba(networkStateColor(node.state));
        const QRectF circle(position->x() - kCircle / 2, position->y() - 22, kCircle, kCircle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawEllipse(circle.translated(0, 2).adjusted(-1, -1, 1, 1));
        // The highlight sits up and left of the centre, and the fill runs from 35% toward white
        // there, through the state colour, to 30% toward black at the rim.
        QRadialGradient gradient(circle.center() + QPointF(-0.35 * kCircle / 2, -0.4 * kCircle / 2), 0.95 * kCircle / 2);
        gradient.setColorAt(0, mixed(state, Qt::white, 0.35));
        gradient.setColorAt(0.5, state);
        gradient.setColorAt(1, mixed(state, Qt::black, 0.30));
        painter.setBrush(gradient);
        painter.setPen(QPen(QColor(255, 255, 255, 178), 1.5));
        painter.drawEllipse(circle);
        if (drawIcons)
            paintNetworkIcon(painter, QRectF(circle.center() - QPointF(12, 12), QSizeF(24, 24)),
                networkNodeIcon(node.type), Qt::white);
        if (!drawLabels)
            continue;

        const Label &label = labelFor(node.label);
        const double lineHeight = metrics.height();
        const int lines = label.second.isEmpty() ? 1 : 2;
        const double textWidth =
            std::max(metrics.horizontalAdvance(label.first), metrics.horizontalAdvance(label.second));
        const QRectF plateBox(position->x() - textWidth / 2 - 5, circle.bottom() + 4, textWidth + 10,
            lines * lineHeight + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(plate);
        painter.drawRoundedRect(plateBox, 4, 4);
        QColor ink = labelColor;
        if (node.state == QStringLiteral("unmonitored"))
            ink.setAlphaF(0.55);
        painter.setPen(ink);
        painter.drawText(QRectF(plateBox.left(), plateBox.top() + 2, plateBox.width(), lineHeight), Qt::AlignCenter,
            label.first);
        if (lines == 2)
            painter.drawText(QRectF(plateBox.left(), plateBox.top() + 2 + lineHeight, plateBox.width(), lineHeight),
                Qt::AlignCenter, label.second);
    }
}

void NetworkDiagramView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_panning = false;
    // The press point stays fixed to measure the slop, while the last point follows every move so
    // panning applies per-event deltas.
    m_pressPoint = m_lastPoint = event->position();
    event->accept();
}

void NetworkDiagramView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressPoint;
    // Once a move passes 12 pixels from the press point (for example (9, 9), at about 12.7), the
    // gesture pans until release.
    if (!m_panning && std::hypot(moved.x(), moved.y()) > kTouchSlop)
        m_panning = true;
    if (m_panning) {
        // m_lastPoint is updated on every move, including those below the slop, so distance
        // covered before panning began is not added to the offset.
        m_offset += event->position() - m_lastPoint;
        keepInBounds();
        update();
    }
    m_lastPoint = event->position();
    event->accept();
}

void NetworkDiagramView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    event->accept();
    if (m_panning)
        return;
    if (const auto id = nodeAt(event->position()))
        Q_EMIT nodeSelected(*id);
}

void NetworkDiagramView::wheelEvent(QWheelEvent *event)
{
    // A standard notch reports 120: one notch up zooms by 1.15, one down by 1/1.15, and a 60-unit
    // touchpad step by about 1.072.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    zoomAround(event->position(), std::pow(1.15, steps));
    event->accept();
}

void NetworkDiagramView::zoomAround(const QPointF &point, double factor)
{
    // The layout point under the cursor stays under it. With scale 1, offset 0, cursor (100, 100)
    // and factor 2, the anchor is (100, 100) and the new offset is (-100, -100). At kMaxScale,
    // further zooming in leaves the scale unchanged.
    const double scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    const QPointF anchor = (point - m_offset) / m_scale;
    m_scale = scale;
    m_offset = point - anchor * m_scale;
    keepInBounds();
    update();
}

void NetworkDiagramView::keepInBounds()
{
    // The diagram may leave the view, but never by more than the boundary
    // margin beyond its own edge.
    const double contentWidth = m_layout.width * m_scale;
    const double contentHeight = m_layout.height * m_scale;
    const double margin = kBoundary * m_scale;
    // When the content is wider than the view, the offset runs from view minus content minus
    // margin up to the margin: a 1000-wide diagram in a 600-wide view at scale 1 allows x from
    // -480 to 80. Narrower content may sit anywhere from minus the margin to the free space plus
    // the margin.
    const double minX = std::min(0.0, width() - contentWidth) - margin;
    const double maxX = std::max(0.0, width() - contentWidth) + margin;
    const double minY = std::min(0.0, height() - contentHeight) - margin;
    const double maxY = std::max(0.0, height() - contentHeight) + margin;
    m_offset.setX(std::clamp(m_offset.x(), minX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), minY, maxY));
}

} // namespace tamsorel
