/*
 * Turns an energy-flow object's settings into drawable geometry and animation data.
 * EnergyFlowSettings::of reads the object with defaults applied, EnergyFlowState::of decides for
 * each frame whether the line is active and which way it runs, and energyFlowPath builds a
 * QPainterPath for the shape inside the object's box. FlowPolyline::partsOf flattens that path
 * into simplified polylines that carry cumulative distances, so segment and pointAt can cut dashes
 * and place dots by distance along the line. dashIntervals and flowDots map an animation phase t
 * in 0..1 to dash ranges and dot positions along each part.
 */
#include "rendering/energy_flow_geometry.h"

#include "models/project_color.h"
#include "models/smart_object.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

// Coordinates as percentages of the box, 0..100 on each axis.
struct PercentPoint {
    double x;
    double y;
};

const QList<PercentPoint> *cornerShapePoints(const QString &shape)
{
    // Points keep a 4 % margin from the box's edges. "rectangle" starts and ends at the top
    // middle, so all four corners are interior points and get rounded.
    static const QHash<QString, QList<PercentPoint>> shapes = {
        {QStringLiteral("l-top-left"), {{4, 96}, {4, 4}, {96, 4}}},
        {QStringLiteral("l-top-right"), {{4, 4}, {96, 4}, {96, 96}}},
        {QStringLiteral("l-bottom-left"), {{4, 4}, {4, 96}, {96, 96}}},
        {QStringLiteral("l-bottom-right"), {{4, 96}, {96, 96}, {96, 4}}},
        {QStringLiteral("u-open-up"), {{4, 4}, {4, 96}, {96, 96}, {96, 4}}},
        {QStringLiteral("u-open-down"), {{4, 96}, {4, 4}, {96, 4}, {96, 96}}},
        {QStringLiteral("u-open-left"), {{4, 4}, {96, 4}, {96, 96}, {4, 96}}},
        {QStringLiteral("u-open-right"), {{96, 4}, {4, 4}, {4, 96}, {96, 96}}},
        {QStringLiteral("rectangle"), {{50, 4}, {96, 4}, {96, 96}, {4, 96}, {4, 4}, {50, 4}}},
    };
    const auto found = shapes.constFind(shape);
    // A pointer into the static table, valid for the whole program; null for any shape that is not
    // a corner shape.
    return found == shapes.constEnd() ? nullptr : &*found;
}

double cornerRadiusPercent(const EnergyFlowSettings &settings)
{
    // The radius is clamped to 0..35 and turned into a fraction: 12 gives 0.12, which on a
    // 200-pixel shorter side is 24 pixels.
    return std::clamp(settings.cornerRadius, 0.0, 35.0) / 100.0;
}

QList<QPointF> toBox(const QList<PercentPoint> &points, QSizeF size, bool swapAxes)
{
    QList<QPointF> result;
    result.reserve(points.size());
    for (const PercentPoint &p : points) {
        // Swapping mirrors the shape across the diagonal, which turns a horizontal layout into a
        // vertical one.
        const double x = swapAxes ? p.y : p.x;
        const double y = swapAxes ? p.x : p.y;
        result.append(QPointF(x * size.width() / 100.0, y * size.height() / 100.0));
    }
    return result;
}

double positiveModulo(double value, double period)
{
    // fmod keeps the sign of the value, so -5 modulo 20 gives -5, which is then shifted to 15.
    const double m = std::fmod(value, period);
    return m < 0 ? m + period : m;
}

} // namespace

EnergyFlowSettings EnergyFlowSettings::of(const SmartObject &object)
{
    EnergyFlowSettings settings;
    settings.shape = object.energyFlowShape().value_or(settings.shape);
    settings.orientation = object.energyFlowOrientation().value_or(settings.orientation);
    settings.style = object.energyFlowStyle().value_or(settings.style);
    settings.direction = object.energyFlowDirection();
    settings.color = QColor::fromRgba(parseProjectColor(object.energyFlowColor(), settings.color.rgba()));
    settings.idleColor = QColor::fromRgba(parseProjectColor(object.energyFlowIdleColor(), settings.idleColor.rgba()));
    // An empty or absent text leaves dotColor unset. When it is set, parseProjectColor is given
    // the flow colour, not the idle colour, as its second argument.
    if (object.energyFlowDotColor() && !object.energyFlowDotColor()->isEmpty())
        settings.dotColor = QColor::fromRgba(parseProjectColor(object.energyFlowDotColor(), settings.color.rgba()));
    settings.thickness = object.energyFlowThickness();
    settings.speed = object.energyFlowSpeed();
    settings.threshold = object.energyFlowThreshold();
    settings.bendPercent = object.energyFlowBendPercent();
    settings.cornerRadius = object.energyFlowCornerRadius();
    return settings;
}

int EnergyFlowSettings::loopDurationMs() const
{
    // A non-finite speed falls back to 1400 ms; otherwise the speed, in seconds, is rounded to
    // whole milliseconds.
    const double ms = std::isfinite(speed) ? std::round(speed * 1000.0) : 1400.0;
    // Clamped to 200..60000 ms, so a speed of 0.05 s runs at 200 ms.
    const int clamped = int(std::clamp(ms, 200.0, 60000.0));
    // The dot styles take twice as long: the default 1.4 s with "dots" gives 2800 ms.
    return dotCount() > 0 ? clamped * 2 : clamped;
}

int EnergyFlowSettings::dotCount() const
{
    // Any other style, including "dashes", gives 0 dots.
    if (style == QStringLiteral("dot"))
        return 1;
    if (style == QStringLiteral("dots"))
        return 2;
    return 0;
}

EnergyFlowState EnergyFlowState::of(const EnergyFlowSettings &settings, std::optional<double> value)
{
    // A missing value counts as 0, which is never active, because the threshold is at least 0 and
    // the test is strictly greater.
    const double v = value.value_or(0);
    EnergyFlowState state;
    // The magnitude is compared and a negative threshold is treated as 0, so a value of -5 with
    // threshold 1 is active.
    state.active = std::abs(v) > std::max(settings.threshold, 0.0);
    if (settings.direction == QStringLiteral("forward"))
        state.reverse = false;
    else if (settings.direction == QStringLiteral("reverse"))
        state.reverse = true;
    else
        state.reverse = v < 0;
    // bus is set independently of reverse.
    state.bus = settings.direction == QStringLiteral("bus");
    return state;
}

QPainterPath energyFlowPath(const EnergyFlowSettings &settings, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    // Corner shapes ignore the orientation and scale their radius by the box's shorter side.
    if (const auto *points = cornerShapePoints(settings.shape))
        return roundedPolylinePath(toBox(*points, size, false), cornerRadiusPercent(settings) * std::min(w, h));

    const bool vertical = settings.orientation == QStringLiteral("vertical");
    if (settings.shape == QStringLiteral("elbow-up") || settings.shape == QStringLiteral("elbow-down")) {
        // The bend is clamped to 15..85 % so the middle leg stays well inside the box.
        const double bend = std::clamp(settings.bendPercent, 15.0, 85.0);
        const bool up = settings.shape == QStringLiteral("elbow-up");
        const double start = up ? 90 : 10;
        const double end = up ? 10 : 90;
        // With bend 50, elbow-up runs (4,90) → (50,90) → (50,10) → (96,10): in along the bottom,
        // up at the bend, out along the top.
        const QList<PercentPoint> points = {{4, start}, {bend, start}, {bend, end}, {96, end}};
        // When vertical, the axes are swapped and the radius scales with the width, the dimension
        // the bend then spans.
        return roundedPolylinePath(toBox(points, size, vertical), cornerRadiusPercent(settings) * (vertical ? w : h));
    }

    // When vertical, x runs down the height and y across the width, turning the horizontal shapes
    // on their side.
    const auto at = [&](double x, double y) {
        return vertical ? QPointF(y * w / 100.0, x * h / 100.0) : QPointF(x * w / 100.0, y * h / 100.0);
    };
    QPainterPath path;
    if (settings.shape == QStringLiteral("curve-up")) {
        path.moveTo(at(4, 76));
        path.cubicTo(at(30, 18), at(70, 18), at(96, 76));
    } else if (settings.shape == QStringLiteral("curve-down")) {
        path.moveTo(at(4, 24));
        path.cubicTo(at(30, 82), at(70, 82), at(96, 24));
    } else {
        // Any unrecognised shape, as well as "straight", draws a straight line through the middle.
        path.moveTo(at(4, 50));
        path.lineTo(at(96, 50));
    }
    return path;
}

QPainterPath roundedPolylinePath(const QList<QPointF> &points, double radius)
{
    QPainterPath path;
    // An empty list gives an empty path.
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    // Corners are rounded only when there is at least one interior point and a positive radius.
    if (points.size() > 2 && radius > 0) {
        for (qsizetype i = 1; i + 1 < points.size(); ++i) {
            const QPointF a = points.at(i - 1);
            const QPointF p = points.at(i);
            const QPointF b = points.at(i + 1);
            const double lengthA = std::hypot(a.x() - p.x(), a.y() - p.y());
            const double lengthB = std::hypot(b.x() - p.x(), b.y() - p.y());
            // Each cut is at most half the shorter adjoining leg, so the cuts of neighbouring
            // corners cannot overlap; legs of 30 and 100 with radius 24 give a cut of 15.
            const double cut = std::min(std::min(lengthA, lengthB) / 2, radius);
            // A zero-length leg, caused by a repeated point, leaves a sharp corner and avoids
            // dividing by zero.
            if (cut > 0 && lengthA > 0 && lengthB > 0) {
                path.lineTo(p + (a - p) * (cut / lengthA));
                // The corner itself is the control point, so the curve runs from the cut point on
                // the incoming leg to the cut point on the outgoing leg.
                path.quadTo(p, p + (b - p) * (cut / lengthB));
            } else {
                path.lineTo(p);
            }
        }
    } else {
        for (qsizetype i = 1; i + 1 < points.size(); ++i)
            path.lineTo(points.at(i));
    }
    // The last point is added after the loop; a single point gives only a moveTo.
    if (points.size() > 1)
        path.lineTo(points.last());
    return path;
}

FlowPolyline::FlowPolyline(const QPolygonF &points) : m_points(points)
{
    // m_distances[i] is the length up to point i and starts at 0, so it never decreases, which
    // pointAt's binary search relies on.
    m_distances.reserve(points.size());
    double total = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            total += std::hypot(points.at(i).x() - points.at(i - 1).x(), points.at(i).y() - points.at(i - 1).y());
        m_distances.append(total);
    }
    m_length = total;
}

namespace {

// Drops the points of a flattened curve that lie within `tolerance` of the
// line through their neighbours (Douglas-Peucker), so a dash on a curve has a
// handful of points instead of dozens.
void keepSignificantPoints(const QPolygonF &points, qsizetype first, qsizetype last, double tolerance, QList<bool> &keep)
{
    // With no points between the endpoints, there is nothing to drop.
    if (last <= first + 1)
        return;
    const QPointF a = points.at(first);
    const QPointF b = points.at(last);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    double farthest = -1;
    qsizetype index = first;
    for (qsizetype i = first + 1; i < last; ++i) {
        const QPointF p = points.at(i);
        // The cross product divided by the base length is the perpendicular distance to the line
        // through a and b; when a and b coincide, the plain distance to a is used.
        const double distance = length > 0
            ? std::abs((b.x() - a.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (b.y() - a.y())) / length
            : std::hypot(p.x() - a.x(), p.y() - a.y());
        if (distance > farthest) {
            farthest = distance;
            index = i;
        }
    }
    // When every interior point lies within the tolerance, all of them are dropped.
    if (farthest <= tolerance)
        return;
    keep[index] = true;
    // The farthest point is kept and becomes the shared endpoint of two halves, each of which is
    // simplified in turn.
    keepSignificantPoints(points, first, index, tolerance, keep);
    keepSignificantPoints(points, index, last, tolerance, keep);
}

QPolygonF simplified(const QPolygonF &points, double tolerance)
{
    // With fewer than three points there is no interior point to drop.
    if (points.size() < 3)
        return points;
    QList<bool> keep(points.size(), false);
    // The endpoints are always kept, so the part's ends do not move.
    keep.first() = keep.last() = true;
    keepSignificantPoints(points, 0, points.size() - 1, tolerance, keep);
    QPolygonF result;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (keep.at(i))
            result.append(points.at(i));
    }
    return result;
}

} // namespace

QList<FlowPolyline> FlowPolyline::partsOf(const QPainterPath &path)
{
    // A tenth of a pixel off the true curve is invisible, also at twice the size.
    QList<FlowPolyline> parts;
    // Each subpath becomes a separate part, with its curves flattened to polygons.
    for (const QPolygonF &polygon : path.toSubpathPolygons())
        parts.append(FlowPolyline(simplified(polygon, 0.1)));
    return parts;
}

QPointF FlowPolyline::pointAt(double distance) const
{
    if (m_points.isEmpty())
        return QPointF();
    // Distances outside the polyline are clamped to its ends.
    if (distance <= 0)
        return m_points.first();
    if (distance >= m_length)
        return m_points.last();
    // Because 0 < distance < m_length, the first point farther along has index i in 1..size-1. For
    // distances [0, 10, 30] and a distance of 15, i = 2 and f = (15 - 10) / 20 = 0.25.
    const auto next = std::upper_bound(m_distances.cbegin(), m_distances.cend(), distance);
    const qsizetype i = std::distance(m_distances.cbegin(), next);
    const double from = m_distances.at(i - 1);
    const double span = m_distances.at(i) - from;
    // A zero span only happens between repeated points, and then the earlier point is returned.
    const double f = span > 0 ? (distance - from) / span : 0;
    return m_points.at(i - 1) + (m_points.at(i) - m_points.at(i - 1)) * f;
}

QPolygonF FlowPolyline::segment(double from, double to) const
{
    from = std::max(from, 0.0);
    // The requested range is clipped to the polyline.
    to = std::min(to, m_length);
    QPolygonF result;
    // The result is empty for an empty polyline or a range that is empty after clipping.
    if (m_points.isEmpty() || to <= from)
        return result;
    result.append(pointAt(from));
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        // The strict comparisons take only the vertices inside the range; the ends come from
        // pointAt, so a vertex exactly at an end is not added twice.
        if (m_distances.at(i) > from && m_distances.at(i) < to)
            result.append(m_points.at(i));
    }
    result.append(pointAt(to));
    return result;
}

double dashShift(double t, bool reverse)
{
    // Forward flow negates the shift, so at t = 0.25 forward gives 15 and reverse gives 5.
    return positiveModulo(reverse ? kDashPeriod * t : -kDashPeriod * t, kDashPeriod);
}

QList<QPair<double, double>> dashIntervals(double length, double t, bool reverse)
{
    return dashIntervalsAtShift(length, dashShift(t, reverse));
}

QList<QPair<double, double>> dashIntervalsAtShift(double length, double shift)
{
    QList<QPair<double, double>> dashes;
    if (!(length > 0))
        return dashes;
    // Dashes start at -shift, so the first one may be clipped at 0. With length 50 and shift 15,
    // the starts are -15, 5, 25 and 45, giving (5,13), (25,33) and (45,50); the dash at -15..-7
    // lies wholly before the start and is skipped.
    for (double start = -shift; start < length; start += kDashPeriod) {
        const double from = std::max(start, 0.0);
        const double to = std::min(start + kDashLength, length);
        if (to > from)
            dashes.append({from, to});
    }
    return dashes;
}

QList<FlowDot> flowDots(int count, double t, bool reverse)
{
    QList<FlowDot> dots;
    for (int i = 0; i < count; ++i) {
        // Dots are spaced 1/count apart: two dots at t = 0.7 sit at 0.7 and 0.2. A count of 0
        // never enters the loop, so nothing is divided by zero.
        double p = positiveModulo(double(i) / count + t, 1.0);
        if (reverse)
            p = 1 - p;
        // Opacity rises linearly over the 6 % at each end, so a dot at 0.03 has opacity 0.5.
        dots.append(FlowDot{p, std::min(1.0, std::min(p, 1 - p) / 0.06)});
    }
    return dots;
}

} // namespace tamsorel
