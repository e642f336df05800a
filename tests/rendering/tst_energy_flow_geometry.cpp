/*
 * Tests the geometry behind the energy-flow line object and the clock face. Covered are settings
 * read with defaults, flow state from a value and a threshold, animation loop lengths, path shapes
 * in a 200 x 100 box, polyline measuring, and dash and dot placement for a loop fraction t. Clock
 * hand angles and hex colours are tested too. One test paints a real frame with EnergyFlowPainter
 * and checks its pixels against the same geometry functions, so the painter and the geometry must
 * agree. distanceToPath measures how near a point lies to a path by sampling it.
 */
#include "rendering/clock_face.h"
#include "rendering/energy_flow_geometry.h"
#include "rendering/energy_flow_painter.h"
#include "test_objects.h"

#include <QPainter>
#include <QTest>

using namespace tamsorel;

namespace {

using Intervals = QList<QPair<double, double>>;

// Walks each subpath as a FlowPolyline in 0.25 px steps and keeps the smallest distance found. A
// true point on the path can therefore read up to 0.125 px off, which the 0.15 tolerances below
// allow for. An empty path returns 1e9.
double distanceToPath(const QPainterPath &path, QPointF point)
{
    double best = 1e9;
    for (const QPolygonF &polygon : path.toSubpathPolygons()) {
        const FlowPolyline line(polygon);
        for (double d = 0; d <= line.length(); d += 0.25) {
            const QPointF p = line.pointAt(d);
            best = std::min(best, std::hypot(p.x() - point.x(), p.y() - point.y()));
        }
    }
    return best;
}

} // namespace

// Registers the interval list so it can be a QTest data column.
Q_DECLARE_METATYPE(Intervals)

class TestEnergyFlowGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSettingsWithDefaults();
    void derivesFlowState_data();
    void derivesFlowState();
    void computesLoopDurations_data();
    void computesLoopDurations();
    void buildsPaths_data();
    void buildsPaths();
    void roundsRectangleCorners();
    void cutsCornersAtHalfTheShorterSide();
    void joinsTwoPointsStraight();
    void measuresPolylines();
    void shiftsDashesAlongTheFlow_data();
    void shiftsDashesAlongTheFlow();
    void placesAndFadesDots_data();
    void placesAndFadesDots();
    void paintsDotsAndDashesWhereTheGeometryPutsThem_data();
    void paintsDotsAndDashesWhereTheGeometryPutsThem();
    void anglesClockHands_data();
    void anglesClockHands();
    void readsClockColours_data();
    void readsClockColours();
};

void TestEnergyFlowGeometry::readsSettingsWithDefaults()
{
    // An object with only a type must equal default-constructed settings, with no separate dot
    // colour.
    const EnergyFlowSettings defaults = EnergyFlowSettings::of(objectFromJson(R"({"type":"energy-flow-line"})"));
    QCOMPARE(defaults, EnergyFlowSettings());
    QCOMPARE(defaults.color.rgba(), 0xFF36C5FFu);
    QVERIFY(!defaults.dotColor);

    // Four inputs are read here. "255,0,0" is an accepted comma form. The unreadable idle colour
    // "bad" falls back to 0xFF50565E. "#00ff00" gives a dot colour, and style "dots" gives two
    // dots.
    const EnergyFlowSettings custom = EnergyFlowSettings::of(objectFromJson(
        R"({"type":"energy-flow-line","energyFlowColor":"255,0,0","energyFlowIdleColor":"bad","energyFlowDotColor":"#00ff00","energyFlowStyle":"dots","energyFlowThickness":4})"));
    QCOMPARE(custom.color.rgba(), 0xFFFF0000u);
    QCOMPARE(custom.idleColor.rgba(), 0xFF50565Eu);
    QCOMPARE(custom.dotColor->rgba(), 0xFF00FF00u);
    QCOMPARE(custom.dotCount(), 2);
    QCOMPARE(custom.thickness, 4.0);
}

void TestEnergyFlowGeometry::derivesFlowState_data()
{
    QTest::addColumn<QString>("direction"); // empty: none
    QTest::addColumn<double>("threshold");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("bus");
    // Flow is active only when the magnitude is strictly above the threshold: 0.5 and 1.0 against
    // 1.0 are both idle. "auto" takes the direction from the sign, so -5 runs in reverse.
    QTest::newRow("auto, negative flows backwards") << "auto" << 1.0 << -5.0 << true << true << false;
    QTest::newRow("auto, below threshold is idle") << "auto" << 1.0 << 0.5 << false << false << false;
    QTest::newRow("at the threshold is idle") << "" << 1.0 << 1.0 << false << false << false;
    // A threshold of -3 acts as 0, so 0.01 is active and 0.0 is idle.
    QTest::newRow("negative threshold counts as 0") << "" << -3.0 << 0.01 << true << false << false;
    QTest::newRow("negative threshold, zero value") << "" << -3.0 << 0.0 << false << false << false;
    // Fixed directions ignore the sign. "bus" is always reversed and also sets the bus flag.
    QTest::newRow("forward ignores the sign") << "forward" << 1.0 << -5.0 << true << false << false;
    QTest::newRow("reverse ignores the sign") << "reverse" << 1.0 << 5.0 << true << true << false;
    QTest::newRow("bus") << "bus" << 1.0 << -5.0 << true << true << true;
}

void TestEnergyFlowGeometry::derivesFlowState()
{
    QFETCH(QString, direction);
    QFETCH(double, threshold);
    QFETCH(double, value);
    EnergyFlowSettings settings;
    // An empty column leaves the settings' default direction, so the default is tested too.
    if (!direction.isEmpty())
        settings.direction = direction;
    settings.threshold = threshold;
    const EnergyFlowState state = EnergyFlowState::of(settings, value);
    QTEST(state.active, "active");
    QTEST(state.reverse, "reverse");
    QTEST(state.bus, "bus");
    // A missing value is never active, whatever the settings are.
    QVERIFY(!EnergyFlowState::of(settings, std::nullopt).active);
}

void TestEnergyFlowGeometry::computesLoopDurations_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("expected");
    // The loop length is the speed in seconds turned into ms: 1.4 gives 1400. The dot styles take
    // twice that, 2800.
    QTest::newRow("default dashes") << 1.4 << "dashes" << 1400;
    QTest::newRow("default dot") << 1.4 << "dot" << 2800;
    // At 0.05 both results fall below their floors: dashes lift to 200, and dot styles lift to
    // 400.
    QTest::newRow("fast dashes clamp to 200") << 0.05 << "dashes" << 200;
    QTest::newRow("fast dots clamp to 400") << 0.05 << "dots" << 400;
    // 100 s would be 100000 ms, which is capped at 60000. 0.3336 gives 333.6, rounded to 334.
    QTest::newRow("slow dashes clamp to a minute") << 100.0 << "dashes" << 60000;
    QTest::newRow("rounded to whole milliseconds") << 0.3336 << "glow" << 334;
}

void TestEnergyFlowGeometry::computesLoopDurations()
{
    QFETCH(double, speed);
    QFETCH(QString, style);
    EnergyFlowSettings settings;
    settings.speed = speed;
    settings.style = style;
    QTEST(settings.loopDurationMs(), "expected");
}

void TestEnergyFlowGeometry::buildsPaths_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<double>("bend");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("onPath");
    // All in a 200 x 100 box.
    QTest::newRow("straight") << "straight" << "horizontal" << 50.0 << QPointF(8, 50) << QPointF(192, 50)
                              << QPointF(100, 50);
    // Any shape name not recognised falls back to a straight line.
    QTest::newRow("unknown shape is straight") << "zigzag" << "horizontal" << 50.0 << QPointF(8, 50) << QPointF(192, 50)
                                               << QPointF(100, 50);
    QTest::newRow("straight vertical") << "straight" << "vertical" << 50.0 << QPointF(100, 4) << QPointF(100, 96)
                                       << QPointF(100, 50);
    QTest::newRow("curve up") << "curve-up" << "horizontal" << 50.0 << QPointF(8, 76) << QPointF(192, 76)
                              << QPointF(100, 32.5);
    QTest::newRow("curve down vertical") << "curve-down" << "vertical" << 50.0 << QPointF(48, 4) << QPointF(48, 96)
                                         << QPointF(135, 50);
    QTest::newRow("elbow up") << "elbow-up" << "horizontal" << 50.0 << QPointF(8, 90) << QPointF(192, 10)
                              << QPointF(100, 50);
    // The bend is a percentage of the whole box along the line. 99 is clamped to 85, and 85 % of
    // 200 puts the elbow at x 170.
    QTest::newRow("elbow down, bend clamped to 85") << "elbow-down" << "horizontal" << 99.0 << QPointF(8, 10)
                                                    << QPointF(192, 90) << QPointF(170, 50);
    // For a vertical line, 0 is clamped to 15, and 15 % of 100 puts the elbow at y 15.
    QTest::newRow("elbow up vertical, bend clamped to 15") << "elbow-up" << "vertical" << 0.0 << QPointF(180, 4)
                                                           << QPointF(20, 96) << QPointF(100, 15);
    QTest::newRow("l top left") << "l-top-left" << "horizontal" << 50.0 << QPointF(8, 96) << QPointF(192, 4)
                                << QPointF(8, 50);
    QTest::newRow("u open up") << "u-open-up" << "horizontal" << 50.0 << QPointF(8, 4) << QPointF(192, 4)
                               << QPointF(100, 96);
    QTest::newRow("u open right") << "u-open-right" << "horizontal" << 50.0 << QPointF(192, 4) << QPointF(192, 96)
                                  << QPointF(8, 50);
    QTest::newRow("rectangle closes where it starts") << "rectangle" << "horizontal" << 50.0 << QPointF(100, 4)
                                                      << QPointF(100, 4) << QPointF(100, 96);
}

void TestEnergyFlowGeometry::buildsPaths()
{
    QFETCH(QString, shape);
    QFETCH(QString, orientation);
    QFETCH(double, bend);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, onPath);
    EnergyFlowSettings settings;
    settings.shape = shape;
    settings.orientation = orientation;
    settings.bendPercent = bend;
    const QPainterPath path = energyFlowPath(settings, QSizeF(200, 100));
    // The path must open with a move to the start point, with no element before it.
    QCOMPARE(path.elementAt(0), QPainterPath::Element({start.x(), start.y(), QPainterPath::MoveToElement}));
    QCOMPARE(QPointF(path.elementAt(path.elementCount() - 1)), end);
    // The 0.6 px tolerance allows for curves. On failure the actual distance is printed.
    QVERIFY2(distanceToPath(path, onPath) < 0.6, qPrintable(QString::number(distanceToPath(path, onPath))));
}

void TestEnergyFlowGeometry::roundsRectangleCorners()
{
    // 12 % of the shorter side (100) is a 12-pixel cut at each corner.
    EnergyFlowSettings settings;
    settings.shape = QStringLiteral("rectangle");
    const QPainterPath path = energyFlowPath(settings, QSizeF(200, 100));
    // The corner points of the 8 and 4 inset box must stay more than 3 px from the rounded path.
    for (const QPointF &corner : {QPointF(192, 4), QPointF(192, 96), QPointF(8, 96), QPointF(8, 4)})
        QVERIFY(distanceToPath(path, corner) > 3);
    // The quadratic's midpoint at the top-right corner.
    QVERIFY(distanceToPath(path, QPointF(189, 7)) < 0.3);
    // Both tangent points lie 12 px from the corner: 192 − 12 = 180 along the top, and 4 + 12 = 16
    // down the side.
    QVERIFY(distanceToPath(path, QPointF(180, 4)) < 0.15);
    QVERIFY(distanceToPath(path, QPointF(192, 16)) < 0.15);

    // Radius is clamped to 35 %.
    settings.cornerRadius = 90;
    const QPainterPath clamped = energyFlowPath(settings, QSizeF(200, 100));
    // A radius of 90 % is cut to 35 % of 100, which is 35 px. The top tangent therefore moves to
    // 192 − 35 = 157.
    QVERIFY(distanceToPath(clamped, QPointF(157, 4)) < 0.15);
}

void TestEnergyFlowGeometry::cutsCornersAtHalfTheShorterSide()
{
    // A radius of 50 would overrun the 10 px first segment, so the cut is half of it, 5. That
    // gives the point (5,0) and a matching (10,5) down the side.
    const QPainterPath path = roundedPolylinePath({QPointF(0, 0), QPointF(10, 0), QPointF(10, 100)}, 50);
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(5, 0));
    QVERIFY(distanceToPath(path, QPointF(10, 5)) < 0.15);
    // A repeated point cannot be rounded and stays a corner.
    const QPainterPath repeated = roundedPolylinePath({QPointF(0, 0), QPointF(0, 0), QPointF(10, 0)}, 5);
    QVERIFY(distanceToPath(repeated, QPointF(10, 0)) < 0.15);
}

void TestEnergyFlowGeometry::joinsTwoPointsStraight()
{
    // Two points give only a move and a line, with no rounding element.
    const QPainterPath two = roundedPolylinePath({QPointF(0, 0), QPointF(10, 10)}, 5);
    QCOMPARE(two.elementCount(), 2);
    // A radius of 0 leaves the corner sharp: move, line to (10,0), line to (10,10).
    const QPainterPath sharp = roundedPolylinePath({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}, 0);
    QCOMPARE(sharp.elementCount(), 3);
    QCOMPARE(QPointF(sharp.elementAt(1)), QPointF(10, 0));
}

void TestEnergyFlowGeometry::measuresPolylines()
{
    // The two 10 px segments give a length of 20. pointAt(15) lies 5 into the second segment, and
    // distances outside 0 to 20 clamp to the ends.
    const FlowPolyline line(QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}));
    QCOMPARE(line.length(), 20.0);
    QCOMPARE(line.pointAt(15), QPointF(10, 5));
    QCOMPARE(line.pointAt(-3), QPointF(0, 0));
    QCOMPARE(line.pointAt(99), QPointF(10, 10));
    // A segment that spans an interior vertex keeps that vertex, and a zero-length range is empty.
    QCOMPARE(line.segment(5, 15), QPolygonF({QPointF(5, 0), QPointF(10, 0), QPointF(10, 5)}));
    QVERIFY(line.segment(12, 12).isEmpty());
}

void TestEnergyFlowGeometry::shiftsDashesAlongTheFlow_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<Intervals>("expected");
    // A 50-pixel part: 8 of dash, 12 of gap.
    QTest::newRow("start of loop") << 0.0 << false << Intervals{{0, 8}, {20, 28}, {40, 48}};
    // t = 0.25 shifts each dash by 0.25 × 20 = 5 px, and the last one is clipped at 50.
    QTest::newRow("forward moves toward the end") << 0.25 << false << Intervals{{5, 13}, {25, 33}, {45, 50}};
    // In reverse the shift is −5, so the first dash, −5 to 3, is clipped to 0 to 3.
    QTest::newRow("reverse moves toward the start") << 0.25 << true << Intervals{{0, 3}, {15, 23}, {35, 43}};
    // A whole loop shifts by one full period, so the pattern matches t = 0.
    QTest::newRow("one loop is one period") << 1.0 << false << Intervals{{0, 8}, {20, 28}, {40, 48}};
}

void TestEnergyFlowGeometry::shiftsDashesAlongTheFlow()
{
    QFETCH(double, t);
    QFETCH(bool, reverse);
    QFETCH(Intervals, expected);
    const Intervals dashes = dashIntervals(50, t, reverse);
    QCOMPARE(dashes.size(), expected.size());
    for (qsizetype i = 0; i < dashes.size(); ++i) {
        QVERIFY(qFuzzyCompare(1 + dashes.at(i).first, 1 + expected.at(i).first));
        QVERIFY(qFuzzyCompare(1 + dashes.at(i).second, 1 + expected.at(i).second));
    }
    // A zero-length part gets no dashes at any t.
    QVERIFY(dashIntervals(0, t, reverse).isEmpty());
}

void TestEnergyFlowGeometry::placesAndFadesDots_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QList<double>>("positions");
    QTest::addColumn<QList<double>>("opacities");
    // Dots are spaced 1/count of a loop apart, starting at t: 0.25 and 0.75. In the middle of the
    // line they are fully opaque.
    QTest::newRow("two dots half a loop apart") << 2 << 0.25 << false << QList<double>{0.25, 0.75}
                                                << QList<double>{1, 1};
    // A dot exactly at the start has opacity 0. 0.03 from an end gives 0.5, and reverse mirrors
    // the position to 1 − 0.03 = 0.97.
    QTest::newRow("at the ends they fade out") << 2 << 0.0 << false << QList<double>{0, 0.5} << QList<double>{0, 1};
    QTest::newRow("fading in") << 1 << 0.03 << false << QList<double>{0.03} << QList<double>{0.5};
    QTest::newRow("reverse runs from the end") << 1 << 0.03 << true << QList<double>{0.97} << QList<double>{0.5};
    // Positions wrap modulo 1: 0.6 + 0.5 = 1.1 becomes 0.1.
    QTest::newRow("wraps around") << 2 << 0.6 << false << QList<double>{0.6, 0.1} << QList<double>{1, 1};
}

// A frame drawn by the painter against the geometry it is drawn from: each
// dot's centre in the line's colour at the dot's opacity, its glow beside the
// line, dashes in the colour and gaps not, and the glow along the whole of a
// line taller than a band the painter draws its layers in.
void TestEnergyFlowGeometry::paintsDotsAndDashesWhereTheGeometryPutsThem_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<double>("t");
    QTest::newRow("one dot, half-way") << "dot" << "horizontal" << 0.5;
    QTest::newRow("one dot fading at the end") << "dot" << "horizontal" << 0.97;
    QTest::newRow("two dots, tall line") << "dots" << "vertical" << 0.3;
    QTest::newRow("dashes") << "dashes" << "horizontal" << 0.25;
    QTest::newRow("dashes, tall line") << "dashes" << "vertical" << 0.6;
}

void TestEnergyFlowGeometry::paintsDotsAndDashesWhereTheGeometryPutsThem()
{
    QFETCH(QString, style);
    QFETCH(QString, orientation);
    QFETCH(double, t);
    EnergyFlowSettings settings;
    settings.style = style;
    settings.orientation = orientation;
    settings.color = QColor(255, 0, 0);
    settings.idleColor = QColor(0, 0, 255);
    settings.thickness = 8;
    // The frame is 300 px long and 40 px across, in either orientation.
    const QSizeF size = orientation == QLatin1String("vertical") ? QSizeF(40, 300) : QSizeF(300, 40);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // Black makes any red read come only from the line. The idle colour is blue, so a gap reads as
    // blue.
    image.fill(Qt::black);
    EnergyFlowPainter painter;
    {
        QPainter p(&image);
        // The state is active, forward and not a bus, to match the false reverse flag passed to
        // flowDots and dashIntervals below.
        painter.paint(p, size, settings, EnergyFlowState{true, false, false}, t);
    }
    // The pixel checks walk the one polyline of the path, so the path must have exactly one part.
    const QList<FlowPolyline> parts = FlowPolyline::partsOf(energyFlowPath(settings, size));
    QCOMPARE(parts.size(), 1);
    const FlowPolyline &line = parts.first();
    const bool vertical = orientation == QLatin1String("vertical");
    // This is the unit step across the line, used to sample the glow beside it.
    const QPointF across = vertical ? QPointF(1, 0) : QPointF(0, 1);
    const auto pixel = [&](QPointF at) { return image.pixelColor(at.toPoint()); };

    if (settings.dotCount() > 0) {
        for (const FlowDot &dot : flowDots(settings.dotCount(), t, false)) {
            const QPointF centre = line.pointAt(dot.position * line.length());
            const QColor middle = pixel(centre);
            // Over the idle line the dot's colour at its opacity.
            QVERIFY2(qAbs(middle.red() - 255 * dot.opacity) < 40, qPrintable(QString::number(middle.red())));
            // 12 px across, the glow must show some red, but less than the dot's centre.
            const QColor glow = pixel(centre + across * 12);
            QVERIFY2(glow.red() > 10 && glow.red() < middle.red(), qPrintable(QString::number(glow.red())));
        }
        return;
    }
    const Intervals dashes = dashIntervals(line.length(), t, false);
    // On a line nearly 300 px long there are well over five dashes.
    QVERIFY(dashes.size() > 5);
    for (const auto &[from, to] : dashes) {
        // Dashes within 2 px of either end are skipped, along with any whose following gap would
        // run past the end. Pixels there would mix with the line's end.
        if (from < 2 || to + kDashPeriod - kDashLength > line.length() - 2)
            continue;
        const QColor dash = pixel(line.pointAt((from + to) / 2));
        QVERIFY2(dash.red() > 230 && dash.blue() < 30, qPrintable(dash.name()));
        // The middle of the gap after it shows the idle line, not the dash.
        const QColor gap = pixel(line.pointAt(to + (kDashPeriod - kDashLength) / 2));
        QVERIFY2(gap.blue() > 100, qPrintable(QString("%1 after %2").arg(gap.name()).arg(to)));
        // The glow spreads beside every dash, wherever it is on the line.
        const QColor glow = pixel(line.pointAt((from + to) / 2) + across * 9);
        QVERIFY2(glow.red() > 10, qPrintable(QString("%1 at %2").arg(glow.name()).arg(from)));
    }
}

void TestEnergyFlowGeometry::placesAndFadesDots()
{
    QFETCH(int, count);
    QFETCH(double, t);
    QFETCH(bool, reverse);
    QFETCH(QList<double>, positions);
    QFETCH(QList<double>, opacities);
    const QList<FlowDot> dots = flowDots(count, t, reverse);
    QCOMPARE(dots.size(), count);
    for (int i = 0; i < count; ++i) {
        QVERIFY(qAbs(dots.at(i).position - positions.at(i)) < 1e-9);
        QVERIFY(qAbs(dots.at(i).opacity - opacities.at(i)) < 1e-9);
    }
}

void TestEnergyFlowGeometry::anglesClockHands_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    QTest::addColumn<double>("second");
    // The hour hand uses hours and minutes only: (3 + 30/60) × 30 = 105. The minute hand adds
    // seconds: 30 × 6 + 15 × 0.1 = 181.5.
    QTest::newRow("3:30:15") << QTime(3, 30, 15) << 105.0 << 181.5 << 90.0;
    // Hours are taken modulo 12, so 15:30:15 matches 3:30:15.
    QTest::newRow("15:30:15 is the same") << QTime(15, 30, 15) << 105.0 << 181.5 << 90.0;
    QTest::newRow("midnight") << QTime(0, 0, 0) << 0.0 << 0.0 << 0.0;
    // Milliseconds are dropped. Hour (11 + 59/60) × 30 = 359.5, minute 59 × 6 + 59 × 0.1 = 359.9,
    // and second 59 × 6 = 354.
    QTest::newRow("second hand jumps, not sweeps") << QTime(11, 59, 59, 900) << 359.5 << 359.9 << 354.0;
}

void TestEnergyFlowGeometry::anglesClockHands()
{
    QFETCH(QTime, time);
    const ClockHandAngles angles = ClockHandAngles::at(time);
    QTEST(angles.hour, "hour");
    QTEST(angles.minute, "minute");
    QTEST(angles.second, "second");
}

void TestEnergyFlowGeometry::readsClockColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected"); // invalid: none
    QTest::newRow("six digits are opaque") << "#5A3FF0" << QColor(0x5A, 0x3F, 0xF0, 255);
    // Eight digits read as RRGGBBAA, with alpha last.
    QTest::newRow("eight digits, alpha last") << "#5A3FF080" << QColor(0x5A, 0x3F, 0xF0, 0x80);
    QTest::newRow("without hash") << "ff0000" << QColor(255, 0, 0);
    // Three digits read as the number 0x000ABC, not as a doubled shorthand.
    QTest::newRow("short") << "#abc" << QColor(0, 0x0a, 0xbc);
    QTest::newRow("empty") << "" << QColor();
    QTest::newRow("not hex") << "#red" << QColor();
}

void TestEnergyFlowGeometry::readsClockColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    const auto color = parseHexColor(text);
    // An invalid expected colour means parsing must give no value.
    QCOMPARE(color.has_value(), expected.isValid());
    if (color)
        QCOMPARE(color->rgba(), expected.rgba());
}

QTEST_MAIN(TestEnergyFlowGeometry)
#include "tst_energy_flow_geometry.moc"
