#pragma once

#include "rendering/graph/graph_painter.h"

#include <QWidget>

#include <optional>

namespace tamsorel {

// The plot of a graph with the read-out of the values under the pointer: a
// mouse shows it while hovering, a finger while it is held on the plot.
class GraphPlotArea : public QWidget {
    Q_OBJECT
public:
    explicit GraphPlotArea(QWidget *parent = nullptr);

    // New lines replace the old ones and drop the hovered time.
    void setLines(const QList<GraphLine> &lines, GraphView view);
    const QList<GraphLine> &lines() const { return m_painter.lines(); }

    std::optional<qint64> hoveredTime() const { return m_hoveredTime; }
    void clearHover();
    // What the last paint left for the pointer.
    const GraphDrawMeta &drawMeta() const { return m_meta; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void hoverAt(double x);
    void setHoveredTime(std::optional<qint64> time);
    void paintReadout(QPainter &painter) const;

    GraphPainter m_painter;
    GraphDrawMeta m_meta;
    std::optional<qint64> m_hoveredTime;
    bool m_fingerDown = false;
};

} // namespace tamsorel
