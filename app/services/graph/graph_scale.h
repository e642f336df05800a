#pragma once

#include "services/graph/graph_line.h"
#include "services/graph/graph_view.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <optional>

namespace tamsorel {

// What the last drawing of a plot leaves for the pointer: where the plot
// was, the period it spans, and whether it showed data at all.
struct GraphDrawMeta {
    QRectF plot;
    qint64 start = 0;
    qint64 end = 0;
    bool valid = false;
};

// The rectangle inside a plot area of this size that the lines fill,
// leaving room for the value labels on the left and the times below.
QRectF graphPlotRect(const QSizeF &area);

// Where times and values land in a plot.
class GraphScale {
public:
    // The scale of these lines in a plot area of this size: the period of
    // the first line with samples, and all samples' values with a margin;
    // none when no line has samples or the plot has no room.
    static std::optional<GraphScale> of(const QList<GraphLine> &lines, const QSizeF &area);

    const QRectF &plot() const { return m_plot; }
    qint64 start() const { return m_start; }
    qint64 end() const { return m_end; }
    // Never below one millisecond, so a line always has a width to go by.
    qint64 span() const { return std::max<qint64>(1, m_end - m_start); }
    double lowest() const { return m_lowest; }
    double highest() const { return m_highest; }

    double x(qint64 time) const;
    double y(double value) const;
    // The time at a fraction (0 to 1) of the period, on a whole millisecond.
    qint64 timeAt(double fraction) const;
    double valueAt(double fraction) const { return m_lowest + (m_highest - m_lowest) * fraction; }

    GraphDrawMeta meta() const { return GraphDrawMeta{m_plot, m_start, m_end, true}; }

private:
    QRectF m_plot;
    qint64 m_start = 0;
    qint64 m_end = 0;
    double m_lowest = 0;
    double m_highest = 0;
};

// A grid line's value: "18.8".
QString graphValueLabel(double value);
// A time under the plot: "3PM" in the day view, "7/5" (day/month) otherwise.
QString graphTimeLabel(qint64 msecsSinceEpoch, GraphView view);
// The time of the read-out: "3:05PM", with "7/5 " before it outside the day view.
QString graphReadoutTime(qint64 msecsSinceEpoch, GraphView view);

// The time under a pointer at x, or none when the last drawing had no data
// or x lies beside the plot.
std::optional<qint64> graphHoveredTime(double x, const GraphDrawMeta &meta);

// Where a time lands across the plot of the last drawing.
double graphTimeX(const GraphDrawMeta &meta, qint64 time);

// The position of the sample nearest in time, the earliest of equals; none
// for no samples. The samples are in time order.
std::optional<qsizetype> nearestSampleIndex(const QList<HistorySample> &samples, qint64 time);

// The polyline with the points left out that lie within `tolerance` of
// the line drawn without them (Ramer-Douglas-Peucker): the same picture
// from far fewer segments when there are more samples than pixels.
QList<QPointF> simplifiedPolyline(const QList<QPointF> &points, double tolerance);

} // namespace tamsorel
