/*
 * Maps graph data to the drawing area: a plot rectangle inset by fixed margins, a time axis from
 * the first answered line's range, and a value axis padded around the samples. Helpers label times
 * and values, turn a pointer x back into a time, find the sample nearest a time, and thin a
 * polyline with the Ramer–Douglas–Peucker method. graphTimeX, graphHoveredTime and GraphScale
 * share one linear mapping from the period's start and end to the plot's left and right edges.
 */
#include "services/graph/graph_scale.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

namespace {

// Margins around the plot in the area's units: the left one holds value labels, the bottom one
// time labels.
constexpr double kLeft = 44;
constexpr double kTop = 8;
constexpr double kRight = 12;
constexpr double kBottom = 22;

QString twelveHour(const QTime &time)
{
    // Hour 0 shows as 12 and hour 13 as 1, for 12 AM and 1 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour);
}

QString amPm(const QTime &time)
{
    return time.hour() < 12 ? u"AM"_s : u"PM"_s;
}

} // namespace

QRectF graphPlotRect(const QSizeF &area)
{
    // Example: a 300 by 200 area gives a plot at (44, 8) sized 244 by 170; an area smaller than
    // the margins gives zero size.
    const double width = std::max(0.0, area.width() - kRight - kLeft);
    const double height = std::max(0.0, area.height() - kBottom - kTop);
    return QRectF(kLeft, kTop, width, height);
}

std::optional<GraphScale> GraphScale::of(const QList<GraphLine> &lines, const QSizeF &area)
{
    GraphScale scale;
    scale.m_plot = graphPlotRect(area);
    if (scale.m_plot.width() <= 0 || scale.m_plot.height() <= 0)
        return std::nullopt;
    const GraphLine *first = nullptr;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const GraphLine &line : lines) {
        if (!line.hasSamples())
            continue;
        if (!first)
            first = &line;
        for (const HistorySample &sample : line.samples()) {
            lowest = std::min(lowest, sample.v());
            highest = std::max(highest, sample.v());
        }
    }
    if (!first)
        return std::nullopt;
    // The time axis spans the first line's requested range, not its samples, so a line with gaps
    // still sits at its true times.
    scale.m_start = first->result()->rangeStart();
    scale.m_end = first->result()->rangeEnd();
    // A flat series would divide by zero in y(); values all at 20 become 19 to 21, then 18.8 to
    // 21.2 with the margin.
    if (lowest == highest) {
        lowest -= 1;
        highest += 1;
    }
    // Ten percent padding on each side: values from 10 to 30 give an axis from 8 to 32.
    const double margin = (highest - lowest) * 0.1;
    scale.m_lowest = lowest - margin;
    scale.m_highest = highest + margin;
    return scale;
}

double GraphScale::x(qint64 time) const
{
    return graphTimeX(meta(), time);
}

double GraphScale::y(double value) const
{
    // Screen y grows downward, so m_lowest maps to the plot's bottom and m_highest to its top.
    return m_plot.bottom() - (value - m_lowest) / (m_highest - m_lowest) * m_plot.height();
}

qint64 GraphScale::timeAt(double fraction) const
{
    return m_start + qint64(std::llround(double(span()) * fraction));
}

QString graphValueLabel(double value)
{
    return QString::number(value, 'f', 1);
}

QString graphTimeLabel(qint64 msecsSinceEpoch, GraphView view)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    if (view == GraphView::Day)
        return twelveHour(at.time()) + amPm(at.time());
    // Other views show the day, then the month, without padding, as "7/3" for 7 March.
    return u"%1/%2"_s.arg(at.date().day()).arg(at.date().month());
}

QString graphReadoutTime(qint64 msecsSinceEpoch, GraphView view)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // Minutes are padded to two digits, as in "3:05PM".
    const QString time = u"%1:%2%3"_s.arg(twelveHour(at.time()))
                             .arg(at.time().minute(), 2, 10, QLatin1Char('0'))
                             .arg(amPm(at.time()));
    if (view == GraphView::Day)
        return time;
    return u"%1/%2 "_s.arg(at.date().day()).arg(at.date().month()) + time;
}

std::optional<qint64> graphHoveredTime(double x, const GraphDrawMeta &meta)
{
    if (!meta.valid || x < meta.plot.left() || x > meta.plot.right())
        return std::nullopt;
    // A period with no length or a plot with no width has only one time to show: its start.
    if (meta.end <= meta.start || meta.plot.width() <= 0)
        return meta.start;
    const double fraction = (x - meta.plot.left()) / meta.plot.width();
    // Example: with a plot left of 44 and a width of 244, x 166 gives a fraction of 0.5, the
    // middle of the period.
    return meta.start + qint64(std::llround(double(meta.end - meta.start) * fraction));
}

double graphTimeX(const GraphDrawMeta &meta, qint64 time)
{
    // In doubles: a time far outside the period must not overflow.
    const double span = double(std::max<qint64>(1, meta.end - meta.start));
    return meta.plot.left() + (double(time) - double(meta.start)) / span * meta.plot.width();
}

std::optional<qsizetype> nearestSampleIndex(const QList<HistorySample> &samples, qint64 time)
{
    if (samples.isEmpty())
        return std::nullopt;
    const auto byTime = [](const HistorySample &sample, qint64 t) { return sample.t() < t; };
    // samples must be sorted by time, as GraphLine keeps them; after is the first sample not
    // earlier than the given time.
    const auto after = std::lower_bound(samples.begin(), samples.end(), time, byTime);
    if (after == samples.begin())
        return 0;
    // Example with times 10, 20, 20, 30: time 15 ties between 10 and 20 and gets index 0; time 25
    // picks 20 at index 1, the first of the equal pair; time 40 gets index 3.
    if (after == samples.end() || double(time) - double((after - 1)->t()) <= double(after->t()) - double(time)) {
        // The earlier neighbour wins a tie; of several at its time, the first.
        const qint64 earlier = (after - 1)->t();
        return std::lower_bound(samples.begin(), samples.end(), earlier, byTime) - samples.begin();
    }
    return after - samples.begin();
}

QList<QPointF> simplifiedPolyline(const QList<QPointF> &points, double tolerance)
{
    if (points.size() < 3)
        return points;
    QList<bool> keep(points.size(), false);
    keep.first() = true;
    keep.last() = true;
    // Spans still to look at, on a stack of our own: a long series must not
    // recurse once per sample.
    QList<QPair<qsizetype, qsizetype>> spans{{0, points.size() - 1}};
    while (!spans.isEmpty()) {
        const auto [first, last] = spans.takeLast();
        const QPointF a = points.at(first);
        const QPointF b = points.at(last);
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        double farthest = -1;
        qsizetype farthestIndex = -1;
        for (qsizetype i = first + 1; i < last; ++i) {
            const QPointF p = points.at(i);
            // The perpendicular distance from p to the line through a and b; when a and b
            // coincide, the plain distance to a.
            const double distance = length > 0 ? std::abs(dy * (p.x() - a.x()) - dx * (p.y() - a.y())) / length
                                               : std::hypot(p.x() - a.x(), p.y() - a.y());
            if (distance > farthest) {
                farthest = distance;
                farthestIndex = i;
            }
        }
        // When no point lies farther than the tolerance, the span is drawn as one straight segment
        // and its inner points are dropped.
        if (farthestIndex < 0 || farthest <= tolerance)
            continue;
        keep[farthestIndex] = true;
        spans.append({first, farthestIndex});
        spans.append({farthestIndex, last});
    }
    QList<QPointF> kept;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (keep.at(i))
            kept.append(points.at(i));
    }
    return kept;
}

} // namespace tamsorel
