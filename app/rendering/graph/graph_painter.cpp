/*
 * Draws a time graph in two parts: a cached image with the grid, axes and lines, and a hover
 * marker painted over it on each call. setLines only marks the data stale. prepare maps samples to
 * pixels through a GraphScale, simplifies them and splits them into segments once per size.
 * paintLayer redraws the cached image when the data or the pixel ratio changed, and paint copies
 * that image and adds the hover marker. Without a scale, the image holds only a no-data note.
 */
#include "rendering/graph/graph_painter.h"

#include "rendering/object_fonts.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

const QColor kFaint(255, 255, 255, 46);
const QColor kGrid(255, 255, 255, 20);
const QColor kLabel(255, 255, 255, 120);
const QColor kNoData(255, 255, 255, 110);
// A quarter of a pixel: points closer than that to the line drawn without
// them change nothing anyone can see.
constexpr double kSimplifyTolerance = 0.25;

} // namespace

void GraphPainter::setLines(const QList<GraphLine> &lines, GraphView view)
{
    m_lines = lines;
    m_view = view;
    // The next paint rebuilds the segments and the image, even at an unchanged size.
    m_prepared = false;
}

void GraphPainter::prepare(const QSizeF &size)
{
    // With the same size and data, segments and scale are kept; paint may still redraw the image
    // at a new pixel ratio.
    if (m_prepared && size == m_preparedSize)
        return;
    m_prepared = true;
    m_preparedSize = size;
    m_segments.clear();
    m_layerStale = true;
    m_scale = GraphScale::of(m_lines, size);
    // Without a scale, the segments stay empty and the layer shows the no-data text.
    if (!m_scale)
        return;
    for (const GraphLine &line : m_lines) {
        QList<QPointF> points;
        points.reserve(line.samples().size());
        for (const HistorySample &sample : line.samples())
            points.append(QPointF(m_scale->x(sample.t()), m_scale->y(sample.v())));
        points = simplifiedPolyline(points, kSimplifyTolerance);
        QList<QLineF> segments;
        segments.reserve(points.size());
        // A line with fewer than two points yields no segments, but it still gets its list, so
        // m_segments stays index-aligned with m_lines.
        for (qsizetype i = 1; i < points.size(); ++i)
            segments.append(QLineF(points.at(i - 1), points.at(i)));
        m_segments.append(segments);
    }
}

GraphDrawMeta GraphPainter::paint(QPainter &painter, const QSizeF &size, std::optional<qint64> hoveredTime)
{
    prepare(size);
    const QPaintDevice *device = painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    // The image is also redrawn when the device's pixel density differs, for example after a move
    // to another screen.
    if (m_layerStale || m_layer.devicePixelRatio() != ratio)
        paintLayer(size, ratio);
    painter.drawImage(QPointF(0, 0), m_layer);
    if (!m_scale)
        return GraphDrawMeta{graphPlotRect(size), 0, 0, false};
    if (hoveredTime) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        paintHover(painter, *m_scale, *hoveredTime);
        painter.restore();
    }
    return m_scale->meta();
}

void GraphPainter::paintLayer(const QSizeF &size, qreal ratio)
{
    m_layerStale = false;
    // New data at the same size reuses the picture's memory.
    const QSize pixels = (size * ratio).toSize().expandedTo(QSize(1, 1));
    if (m_layer.size() != pixels)
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_layer.setDevicePixelRatio(ratio);
    m_layer.fill(Qt::transparent);
    QPainter painter(&m_layer);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_scale) {
        painter.setPen(kNoData);
        painter.setFont(objectFont(std::nullopt, QFont::Normal, 12));
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("No data"));
        return;
    }
    paintGrid(painter, *m_scale, size.width());
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // Separate segments rather than one polyline: the raster engine fills
        // a wide polyline as one outline with all its joins, which costs many
        // times more; square caps close the joins.
        QPen pen(QColor::fromRgba(m_lines.at(i).color()), 1.5);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLines(m_segments.at(i));
    }
}

void GraphPainter::paintGrid(QPainter &painter, const GraphScale &scale, double width) const
{
    const QRectF plot = scale.plot();
    const QFont font = objectFont(std::nullopt, QFont::Normal, 10);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    // Five grid lines at 0, ¼, ½, ¾ and the full plot height. Each is labelled with its value in a
    // 40-pixel box, right-aligned to end 4 pixels left of the plot.
    for (int i = 0; i <= 4; ++i) {
        const double fraction = i / 4.0;
        const double y = plot.bottom() - fraction * plot.height();
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kLabel);
        painter.drawText(QRectF(plot.left() - 44, y - 8, 40, 16), Qt::AlignRight | Qt::AlignVCenter,
            graphValueLabel(scale.valueAt(fraction)));
    }
    painter.setPen(QPen(kFaint, 1));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setPen(kLabel);
    for (int i = 0; i <= 4; ++i) {
        const double fraction = i / 4.0;
        const double x = plot.left() + fraction * plot.width();
        const QString label = graphTimeLabel(scale.timeAt(fraction), m_view);
        // Centred under its time, but never cut by the edge of the area.
        const double labelWidth = metrics.horizontalAdvance(label) + 2;
        // Example in a 400-wide area with a 60-wide label: at x 10 it would start at -20 and is
        // clamped to 0; at x 380 it would start at 350 and is pulled back to 340.
        const double left = std::clamp(x - labelWidth / 2, 0.0, std::max(0.0, width - labelWidth));
        painter.drawText(QRectF(left, plot.bottom() + 4, labelWidth, 16), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

void GraphPainter::paintHover(QPainter &painter, const GraphScale &scale, qint64 hoveredTime) const
{
    const double x = scale.x(hoveredTime);
    painter.setPen(QPen(kFaint, 1));
    painter.drawLine(QPointF(x, scale.plot().top()), QPointF(x, scale.plot().bottom()));
    painter.setPen(Qt::NoPen);
    for (const GraphLine &line : m_lines) {
        // Each line marks its sample nearest the hovered time, drawn at that sample's own time, so
        // a dot can sit off the hover line. Lines with no nearest sample are skipped.
        const std::optional<qsizetype> nearest = nearestSampleIndex(line.samples(), hoveredTime);
        if (!nearest)
            continue;
        const HistorySample &sample = line.samples().at(*nearest);
        painter.setBrush(QColor::fromRgba(line.color()));
        painter.drawEllipse(QPointF(scale.x(sample.t()), scale.y(sample.v())), 3.5, 3.5);
    }
}

} // namespace tamsorel
