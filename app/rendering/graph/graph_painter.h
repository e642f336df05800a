#pragma once

#include "services/graph/graph_line.h"
#include "services/graph/graph_scale.h"
#include "services/graph/graph_view.h"

#include <QList>
#include <QImage>
#include <QLineF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace tamsorel {

// Draws a graph's lines over their grid, axes and labels into a plot area.
// Lines, grid and labels are drawn once per data and size into a picture
// of their own; a repaint for the pointer puts that picture back and draws
// only the marks of the hovered time over it.
class GraphPainter {
public:
    void setLines(const QList<GraphLine> &lines, GraphView view);
    const QList<GraphLine> &lines() const { return m_lines; }
    GraphView view() const { return m_view; }

    // Draws into the area (0, 0, size) and says where the plot went.
    GraphDrawMeta paint(QPainter &painter, const QSizeF &size, std::optional<qint64> hoveredTime);

private:
    void prepare(const QSizeF &size);
    void paintLayer(const QSizeF &size, qreal ratio);
    void paintGrid(QPainter &painter, const GraphScale &scale, double width) const;
    void paintHover(QPainter &painter, const GraphScale &scale, qint64 hoveredTime) const;

    QList<GraphLine> m_lines;
    GraphView m_view = GraphView::Day;
    // Worked out for m_preparedSize; cleared with new lines.
    bool m_prepared = false;
    QSizeF m_preparedSize;
    std::optional<GraphScale> m_scale;
    // Per line, the segments that draw it.
    QList<QList<QLineF>> m_segments;
    QImage m_layer;
    bool m_layerStale = true;
};

} // namespace tamsorel
