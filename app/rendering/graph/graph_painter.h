#pragma once

#include "services/graph/graph_line.h"
#include "services/graph/graph_scale.h"
#include "services/graph/graph_view.h"

#include <QList>
#include <QPolygonF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace tamsorel {

// Draws a graph's lines over their grid, axes and labels into a plot area.
// The points of the lines are worked out once per data and size, so a
// repaint for the pointer costs only the drawing.
class GraphPainter {
public:
    void setLines(const QList<GraphLine> &lines, GraphView view);
    const QList<GraphLine> &lines() const { return m_lines; }
    GraphView view() const { return m_view; }

    // Draws into the area (0, 0, size) and says where the plot went.
    GraphDrawMeta paint(QPainter &painter, const QSizeF &size, std::optional<qint64> hoveredTime);

private:
    void prepare(const QSizeF &size);
    void paintGrid(QPainter &painter, const GraphScale &scale) const;
    void paintHover(QPainter &painter, const GraphScale &scale, qint64 hoveredTime) const;

    QList<GraphLine> m_lines;
    GraphView m_view = GraphView::Day;
    // Worked out for m_preparedSize; cleared with new lines.
    bool m_prepared = false;
    QSizeF m_preparedSize;
    std::optional<GraphScale> m_scale;
    QList<QPolygonF> m_points;
};

} // namespace tamsorel
