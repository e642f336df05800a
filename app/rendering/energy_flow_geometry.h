#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tamsorel {

class SmartObject;

// An energy flow line's settings with their defaults applied.
struct EnergyFlowSettings {
    QString shape = QStringLiteral("straight");
    QString orientation = QStringLiteral("horizontal");
    QString style = QStringLiteral("dashes");
    std::optional<QString> direction;
    QColor color = QColor::fromRgba(0xFF36C5FF);
    QColor idleColor = QColor::fromRgba(0xFF50565E);
    std::optional<QColor> dotColor;
    double thickness = 10;
    double speed = 1.4; // seconds per loop
    double threshold = 1;
    double bendPercent = 50;
    double cornerRadius = 12;

    static EnergyFlowSettings of(const SmartObject &object);

    // Milliseconds per animation loop; the dot styles run at half speed.
    int loopDurationMs() const;
    // Number of travelling dots: 1 for "dot", 2 for "dots", 0 for dashes.
    int dotCount() const;
    bool operator==(const EnergyFlowSettings &other) const = default;
};

// What one frame shows, from the settings and the live value.
struct EnergyFlowState {
    bool active = false;
    bool reverse = false;
    bool bus = false;

    static EnergyFlowState of(const EnergyFlowSettings &settings, std::optional<double> value);
};

// The line's path inside a box of `size`.
QPainterPath energyFlowPath(const EnergyFlowSettings &settings, QSizeF size);

// The points joined by straight lines whose interior corners are cut by up
// to `radius` and rounded with a quadratic curve.
QPainterPath roundedPolylinePath(const QList<QPointF> &points, double radius);

// One connected part of a path, flattened, with distances along it.
class FlowPolyline {
public:
    explicit FlowPolyline(const QPolygonF &points);
    static QList<FlowPolyline> partsOf(const QPainterPath &path);

    double length() const { return m_length; }
    QPointF pointAt(double distance) const;
    // The stretch between two distances, clipped to the polyline.
    QPolygonF segment(double from, double to) const;

private:
    QPolygonF m_points;
    QList<double> m_distances; // distance of each point from the start
    double m_length = 0;
};

// Dash pattern: 8 pixels of dash, 12 of gap, shifted one period per loop.
constexpr double kDashLength = 8;
constexpr double kDashPeriod = 20;

// Distance of the dash pattern's shift at phase t in 0..1, in 0..20.
double dashShift(double t, bool reverse);
// The dashes of a part of length `length` as (from, to) distances.
QList<QPair<double, double>> dashIntervals(double length, double t, bool reverse);
// The same for a pattern shifted back by `shift` (0..20).
QList<QPair<double, double>> dashIntervalsAtShift(double length, double shift);

struct FlowDot {
    double position = 0; // 0..1 along the part
    double opacity = 1;
};
// The dots at phase t: evenly spaced, fading over the first and last 6 %.
QList<FlowDot> flowDots(int count, double t, bool reverse);

} // namespace tamsorel
