/*
 * Qt Test suite for the graph logic: view names, date labels and steps, fitting lines to a plot,
 * mapping times and values to pixels, axis and readout labels, polyline simplification, hover
 * lookup, sample ordering and readout rows. The helpers build series configs and history answers
 * from JSON, so every case goes through the same fromJson parsing as real data. Most checks are
 * data-driven: each _data slot adds rows whose columns the matching slot reads with QFETCH or
 * compares with QTEST. All times are local wall-clock times made by at(), so the expected labels
 * are written as the local time each was built from.
 */
#include "models/graph_series_config.h"
#include "models/history_query_result.h"
#include "services/graph/graph_line.h"
#include "services/graph/graph_readout.h"
#include "services/graph/graph_scale.h"
#include "services/graph/graph_view.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamsorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives milliseconds since the epoch for a local time, on 7 May 2026 unless a date is given, so
// most cases share one day.
qint64 at(int hour, int minute = 0, QDate date = QDate(2026, 5, 7))
{
    return QDateTime(date, QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
}

// A failed parse gives a null document whose object() is empty, so bad JSON acts like "{}".
GraphSeriesConfig series(const QString &json)
{
    return GraphSeriesConfig::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// A day's result with samples given as (time, value) pairs.
HistoryQueryResult result(QList<QPair<qint64, double>> samples, const QString &unit = {}, const QString &name = {},
    qint64 start = at(0), qint64 end = at(0, 0, QDate(2026, 5, 8)))
{
    // Times go into JSON as doubles because JSON numbers are doubles; millisecond counts of this
    // size are below 2^53 and stay exact.
    QJsonArray list;
    for (const auto &[t, v] : samples)
        list.append(QJsonObject{{u"t"_s, double(t)}, {u"v"_s, v}});
    // By default the answer's range runs from midnight on 7 May to midnight on 8 May.
    return HistoryQueryResult::fromJson(QJsonObject{{u"name"_s, name}, {u"unit"_s, unit}, {u"rangeStart"_s, double(start)},
        {u"rangeEnd"_s, double(end)}, {u"samples"_s, list}});
}

// Each sample's value is its index. The list is taken back out of a GraphLine, so the lookup sees
// samples in the same time order the graph uses.
QList<HistorySample> samplesAt(QList<qint64> times)
{
    QList<QPair<qint64, double>> pairs;
    for (qsizetype i = 0; i < times.size(); ++i)
        pairs.append({times.at(i), double(i)});
    return GraphLine(series(u"{}"_s), result(pairs)).samples();
}

} // namespace

class TestGraphLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewFromName_data();
    void viewFromName();
    void dateLabels_data();
    void dateLabels();
    void dateSteps_data();
    void dateSteps();

    void scaleOfLines_data();
    void scaleOfLines();
    void noScaleWithoutDataOrRoom();
    void placesTimesAndValues();
    void gridAndTimeLabels();
    void simplifiesOnlyWhatCannotBeSeen();

    void hoveredTime_data();
    void hoveredTime();
    void nearestSample_data();
    void nearestSample();

    void linesKeepTimeOrder();
    void legendAndReadoutNames();
    void readout_data();
    void readout();
};

void TestGraphLogic::viewFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<GraphView>("view");
    QTest::newRow("day") << u"day"_s << GraphView::Day;
    QTest::newRow("week") << u"week"_s << GraphView::Week;
    QTest::newRow("month") << u"month"_s << GraphView::Month;
    // Unknown names, a capitalised name and an empty name all fall back to Day.
    QTest::newRow("year is not a view") << u"year"_s << GraphView::Day;
    QTest::newRow("capitalised") << u"Week"_s << GraphView::Day;
    QTest::newRow("empty") << QString() << GraphView::Day;
}

void TestGraphLogic::viewFromName()
{
    QFETCH(QString, name);
    QFETCH(GraphView, view);
    QCOMPARE(graphViewFromName(name), view);
    // The title check runs only when the name is the expected view's own name, e.g. "week" must
    // give the title "Week"; fallback rows skip it.
    if (name == graphViewName(view))
        QCOMPARE(graphViewTitle(view), name.at(0).toUpper() + name.mid(1));
}

void TestGraphLogic::dateLabels_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<GraphView>("view");
    QTest::addColumn<QString>("label");
    // Day labels are day/month/year with no zero padding, e.g. 7/5/2024.
    QTest::newRow("day, no padding") << QDate(2024, 5, 7) << GraphView::Day << u"7/5/2024"_s;
    QTest::newRow("week") << QDate(2024, 12, 25) << GraphView::Week << u"Week of 25/12/2024"_s;
    QTest::newRow("month") << QDate(2024, 5, 7) << GraphView::Month << u"May 2024"_s;
    QTest::newRow("january") << QDate(2025, 1, 31) << GraphView::Month << u"Jan 2025"_s;
    QTest::newRow("december") << QDate(2025, 12, 1) << GraphView::Month << u"Dec 2025"_s;
}

void TestGraphLogic::dateLabels()
{
    QFETCH(QDate, date);
    QFETCH(GraphView, view);
    QTEST(graphDateLabel(date, view), "label");
    // The query date is ISO with padding (2024-05-07) whatever the view; it is checked again in
    // every row.
    QCOMPARE(graphQueryDate(QDate(2024, 5, 7)), u"2024-05-07"_s);
}

void TestGraphLogic::dateSteps_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<GraphView>("view");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDate>("stepped");
    QTest::newRow("next day over a month end") << QDate(2025, 1, 31) << GraphView::Day << 1 << QDate(2025, 2, 1);
    QTest::newRow("previous day") << QDate(2025, 3, 1) << GraphView::Day << -1 << QDate(2025, 2, 28);
    // A week step is seven days and crosses the year end: 29 Dec 2025 becomes 5 Jan 2026.
    QTest::newRow("next week") << QDate(2025, 12, 29) << GraphView::Week << 1 << QDate(2026, 1, 5);
    QTest::newRow("previous week") << QDate(2025, 1, 3) << GraphView::Week << -1 << QDate(2024, 12, 27);
    // Month steps carry surplus days over instead of clamping: 31 Jan 2025 plus one month is "31
    // Feb", i.e. 3 days past 28 Feb, giving 3 March; with 29 days in Feb 2024 it gives 2 March.
    QTest::newRow("31 January + 1 month") << QDate(2025, 1, 31) << GraphView::Month << 1 << QDate(2025, 3, 3);
    QTest::newRow("31 January + 1 month, leap year") << QDate(2024, 1, 31) << GraphView::Month << 1 << QDate(2024, 3, 2);
    // Stepping back from 31 March lands on "31 Feb" too, so the result is 3 March and not a date
    // in February.
    QTest::newRow("31 March - 1 month") << QDate(2025, 3, 31) << GraphView::Month << -1 << QDate(2025, 3, 3);
    QTest::newRow("15 December + 1 month") << QDate(2025, 12, 15) << GraphView::Month << 1 << QDate(2026, 1, 15);
    QTest::newRow("15 January - 1 month") << QDate(2026, 1, 15) << GraphView::Month << -1 << QDate(2025, 12, 15);
}

void TestGraphLogic::dateSteps()
{
    QFETCH(QDate, date);
    QFETCH(GraphView, view);
    QFETCH(int, direction);
    QTEST(steppedGraphDate(date, view, direction), "stepped");
}

void TestGraphLogic::scaleOfLines_data()
{
    QTest::addColumn<QList<GraphLine>>("lines");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    const GraphSeriesConfig a = series(uR"({"id":"a","channelId":"ch-a"})"_s);
    const GraphSeriesConfig b = series(uR"({"id":"b","channelId":"ch-b"})"_s);
    // A flat line gets 1.2 on each side, at 20 here and at 1 in the fourth row (-0.2 to 2.2).
    QTest::newRow("flat line at 20")
        << QList<GraphLine>{GraphLine(a, result({{at(1), 20}, {at(2), 20}, {at(3), 20}}))} << at(0)
        << at(0, 0, QDate(2026, 5, 8)) << 18.8 << 21.2;
    // Values 10 and 30 span 20; a tenth of that, 2, pads each side, giving 8 to 32. Likewise 1 to
    // 3 gives 0.8 to 3.2.
    QTest::newRow("values with a tenth of their span around them")
        << QList<GraphLine>{GraphLine(a, result({{at(1), 10}, {at(2), 30}}))} << at(0) << at(0, 0, QDate(2026, 5, 8))
        << 8.0 << 32.0;
    // The first line without data gives way to the second for the period.
    QTest::newRow("period of the second when the first has none")
        << QList<GraphLine>{GraphLine(a, std::nullopt), GraphLine(b, result({{at(5), 1}, {at(6), 3}}, {}, {}, 1000, 5000))}
        << qint64(1000) << qint64(5000) << 0.8 << 3.2;
    // An answer with an empty sample list is passed over like a missing answer, so its 7 to 9
    // range is not used.
    QTest::newRow("empty first answer is no data either")
        << QList<GraphLine>{GraphLine(a, result({}, {}, {}, 7, 9)), GraphLine(b, result({{at(5), 1}}, {}, {}, 1000, 5000))}
        << qint64(1000) << qint64(5000) << -0.2 << 2.2;
    // The period comes from the first line with samples, but the value range covers both: 0 to 10
    // spans 10, padded by 1 to -1 and 11.
    QTest::newRow("period of the first, values of both")
        << QList<GraphLine>{GraphLine(a, result({{at(1), 0}}, {}, {}, 100, 200)),
               GraphLine(b, result({{at(1), 10}}, {}, {}, 1000, 5000))}
        << qint64(100) << qint64(200) << -1.0 << 11.0;
}

void TestGraphLogic::scaleOfLines()
{
    QFETCH(QList<GraphLine>, lines);
    // Every row uses a 456 by 230 area.
    const std::optional<GraphScale> scale = GraphScale::of(lines, QSizeF(456, 230));
    QVERIFY(scale);
    QTEST(scale->start(), "start");
    QTEST(scale->end(), "end");
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QVERIFY2(qAbs(scale->lowest() - lowest) < 1e-9, qPrintable(QString::number(scale->lowest())));
    QVERIFY2(qAbs(scale->highest() - highest) < 1e-9, qPrintable(QString::number(scale->highest())));
    // The plot sits 44 from the left and 8 from the top, leaving 456-44-400 = 12 on the right and
    // 230-8-200 = 22 below.
    QCOMPARE(scale->plot(), QRectF(44, 8, 400, 200));
}

void TestGraphLogic::noScaleWithoutDataOrRoom()
{
    const GraphSeriesConfig a = series(uR"({"id":"a","channelId":"ch-a"})"_s);
    const QList<GraphLine> withData{GraphLine(a, result({{at(1), 2}}))};
    // No lines, a missing answer or an empty answer all give no scale.
    QVERIFY(!GraphScale::of({}, QSizeF(400, 300)));
    QVERIFY(!GraphScale::of({GraphLine(a, std::nullopt)}, QSizeF(400, 300)));
    QVERIFY(!GraphScale::of({GraphLine(a, result({}))}, QSizeF(400, 300)));
    // Width 56 leaves 56-44-12 = 0 pixels for the plot, so there is no scale; 57 leaves one.
    // Height 30 leaves 30-8-22 = 0; 31 leaves one.
    QVERIFY(!GraphScale::of(withData, QSizeF(56, 300)));
    QVERIFY(!GraphScale::of(withData, QSizeF(400, 30)));
    QVERIFY(GraphScale::of(withData, QSizeF(57, 31)));
    // An area too small for the margins gives a plot of zero size at the margin corner, not a
    // negative one.
    QCOMPARE(graphPlotRect(QSizeF(20, 10)), QRectF(44, 8, 0, 0));
}

void TestGraphLogic::placesTimesAndValues()
{
    const GraphSeriesConfig a = series(u"{}"_s);
    // A period that ends where it starts still has a millisecond to go by.
    const std::optional<GraphScale> point =
        GraphScale::of({GraphLine(a, result({{50, 1}, {60, 3}}, {}, {}, 50, 50))}, QSizeF(456, 230));
    QVERIFY(point);
    // With a one-millisecond span, that millisecond covers the whole 400-pixel width: 50 maps to
    // 44 and 51 to 444.
    QCOMPARE(point->span(), 1);
    QCOMPARE(point->x(50), 44.0);
    QCOMPARE(point->x(51), 444.0);

    const std::optional<GraphScale> scale =
        GraphScale::of({GraphLine(a, result({{1000, 10}, {3000, 30}}, {}, {}, 1000, 5000))}, QSizeF(456, 230));
    QVERIFY(scale);
    // 4000 ms over 400 pixels is 0.1 pixel per ms, so 3000 is 2000 ms in: 44 + 200 = 244.
    QCOMPARE(scale->x(1000), 44.0);
    QCOMPARE(scale->x(3000), 244.0);
    // Times are not clamped: 9000 is 8000 ms in, so 44 + 800 = 844.
    QCOMPARE(scale->x(9000), 844.0); // outside the period, outside the plot
    // Values 10 and 30 pad to 8 to 32; the lowest value maps to the plot bottom (8 + 200 = 208),
    // the highest to the top, and 20, halfway, to 108.
    QCOMPARE(scale->y(8), 208.0);
    QCOMPARE(scale->y(20), 108.0);
    QCOMPARE(scale->y(32), 8.0);
    // timeAt and valueAt take fractions of the plot: a quarter of 1000 to 5000 is 2000, and half
    // of 8 to 32 is 20.
    QCOMPARE(scale->timeAt(0.25), 2000);
    QCOMPARE(scale->valueAt(0.5), 20.0);
    // A scale built from data reports valid meta, which hover lookup needs.
    QCOMPARE(scale->meta().valid, true);
}

void TestGraphLogic::gridAndTimeLabels()
{
    // Values get one decimal, and -0.04 keeps its sign as "-0.0".
    QCOMPARE(graphValueLabel(18.8), u"18.8"_s);
    QCOMPARE(graphValueLabel(-0.04), u"-0.0"_s);
    QCOMPARE(graphValueLabel(21.24), u"21.2"_s);
    // Day-view axis labels show the hour only, truncated: 15:30 gives 3PM and 11:59 gives 11AM;
    // midnight is 12AM and noon 12PM.
    QCOMPARE(graphTimeLabel(at(15, 30), GraphView::Day), u"3PM"_s);
    QCOMPARE(graphTimeLabel(at(0), GraphView::Day), u"12AM"_s);
    QCOMPARE(graphTimeLabel(at(12), GraphView::Day), u"12PM"_s);
    QCOMPARE(graphTimeLabel(at(11, 59), GraphView::Day), u"11AM"_s);
    // Week and month labels show day/month without padding.
    QCOMPARE(graphTimeLabel(at(15), GraphView::Week), u"7/5"_s);
    QCOMPARE(graphTimeLabel(at(15, 0, QDate(2026, 12, 25)), GraphView::Month), u"25/12"_s);
    // Readout times keep minutes zero-padded, and week and month views add the day/month in front.
    QCOMPARE(graphReadoutTime(at(15, 5), GraphView::Day), u"3:05PM"_s);
    QCOMPARE(graphReadoutTime(at(0, 40), GraphView::Day), u"12:40AM"_s);
    QCOMPARE(graphReadoutTime(at(9, 5), GraphView::Week), u"7/5 9:05AM"_s);
    QCOMPARE(graphReadoutTime(at(23, 59, QDate(2026, 12, 25)), GraphView::Month), u"25/12 11:59PM"_s);
}

void TestGraphLogic::simplifiesOnlyWhatCannotBeSeen()
{
    const QList<QPointF> two{{0, 0}, {5, 5}};
    // Two points have nothing between them to drop, so they come back as given.
    QCOMPARE(simplifiedPolyline(two, 0.25), two);
    // A straight run needs its ends only; a wobble under the tolerance goes too.
    QList<QPointF> straight;
    // Points alternate 0.1 above and below 10; both ends have even i and so sit at 9.9.
    for (int i = 0; i <= 1000; ++i)
        straight.append(QPointF(i, 10 + (i % 2 ? 0.1 : -0.1)));
    QCOMPARE(simplifiedPolyline(straight, 0.25), (QList<QPointF>{{0, 9.9}, {1000, 9.9}}));
    // A spike, and a step, stay.
    const QList<QPointF> spike{{0, 0}, {1, 0}, {2, 0.3}, {3, 0}, {4, 8}, {5, 8}, {6, 8}};
    // The 0.3 bump is over the 0.25 tolerance and stays; (1,0) and (5,8) lie on straight runs and
    // go.
    QCOMPARE(simplifiedPolyline(spike, 0.25), (QList<QPointF>{{0, 0}, {2, 0.3}, {3, 0}, {4, 8}, {6, 8}}));
    // Points on one spot (samples of one time) are not lost where they differ.
    const QList<QPointF> column{{5, 0}, {5, 10}, {5, 3}, {5, 0}};
    // (5,3) lies on the vertical run from 10 back down to 0 and goes; the turn at 10 stays.
    QCOMPARE(simplifiedPolyline(column, 0.25), (QList<QPointF>{{5, 0}, {5, 10}, {5, 0}}));
}

void TestGraphLogic::hoveredTime_data()
{
    QTest::addColumn<GraphDrawMeta>("meta");
    QTest::addColumn<double>("x");
    QTest::addColumn<std::optional<qint64>>("time");
    // The fields are the plot rectangle, period start and end, and whether the last drawing had
    // data.
    const GraphDrawMeta meta{QRectF(44, 8, 400, 200), 1000, 5000, true};
    QTest::newRow("left edge is the start") << meta << 44.0 << std::optional<qint64>(1000);
    QTest::newRow("right edge is the end") << meta << 444.0 << std::optional<qint64>(5000);
    QTest::newRow("a quarter in") << meta << 144.0 << std::optional<qint64>(2000);
    // 0.17 pixels at 10 ms per pixel is 1.7 ms, which rounds to 1002.
    QTest::newRow("rounded to a millisecond") << meta << 44.17 << std::optional<qint64>(1002);
    QTest::newRow("left of the plot") << meta << 43.9 << std::optional<qint64>();
    QTest::newRow("right of the plot") << meta << 444.1 << std::optional<qint64>();
    QTest::newRow("last drawing had no data") << GraphDrawMeta{QRectF(44, 8, 400, 200), 1000, 5000, false} << 144.0
                                              << std::optional<qint64>();
    // With no length to spread over, any x inside the plot gives the start.
    QTest::newRow("period without length") << GraphDrawMeta{QRectF(44, 8, 400, 200), 1000, 1000, true} << 300.0
                                           << std::optional<qint64>(1000);
}

void TestGraphLogic::hoveredTime()
{
    QFETCH(GraphDrawMeta, meta);
    QFETCH(double, x);
    QTEST(graphHoveredTime(x, meta), "time");
}

void TestGraphLogic::nearestSample_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<std::optional<qsizetype>>("index");
    // Two samples share time 300, at indices 2 and 3.
    const QList<qint64> times{100, 200, 300, 300, 400};
    QTest::newRow("no samples") << QList<qint64>() << qint64(5) << std::optional<qsizetype>();
    QTest::newRow("before all") << times << qint64(0) << std::optional<qsizetype>(0);
    QTest::newRow("after all") << times << qint64(999) << std::optional<qsizetype>(4);
    QTest::newRow("exact") << times << qint64(200) << std::optional<qsizetype>(1);
    QTest::newRow("nearer the later") << times << qint64(160) << std::optional<qsizetype>(1);
    // 150 is 50 from both 100 and 200; the earlier, index 0, wins.
    QTest::newRow("a tie goes to the earlier") << times << qint64(150) << std::optional<qsizetype>(0);
    // From either side of 300 the first of the two samples there, index 2, is chosen.
    QTest::newRow("first of two at one time") << times << qint64(310) << std::optional<qsizetype>(2);
    QTest::newRow("first of two, from below") << times << qint64(290) << std::optional<qsizetype>(2);
}

void TestGraphLogic::nearestSample()
{
    QFETCH(QList<qint64>, times);
    QFETCH(qint64, time);
    QTEST(nearestSampleIndex(samplesAt(times), time), "index");
}

void TestGraphLogic::linesKeepTimeOrder()
{
    // Out of order, with two at one time in the gateway's order.
    const GraphLine line(series(u"{}"_s), result({{300, 3}, {100, 1}, {200, 2}, {100, 9}}));
    // The two samples at 100 keep their given order, 1 before 9, so the sort is stable.
    QList<QPair<qint64, double>> seen;
    for (const HistorySample &sample : line.samples())
        seen.append({sample.t(), sample.v()});
    QCOMPARE(seen, (QList<QPair<qint64, double>>{{100, 1}, {100, 9}, {200, 2}, {300, 3}}));
    // The answer itself stays as the gateway sent it.
    QCOMPARE(line.result()->samples().first().t(), 300);

    // Configs pair with answers by position; the second config has no answer and gets none.
    const QList<GraphLine> lines = graphLines({series(u"{}"_s), series(u"{}"_s)}, {result({{1, 1}})});
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).hasSamples());
    QVERIFY(!lines.at(1).result());
}

void TestGraphLogic::legendAndReadoutNames()
{
    // A non-empty label wins for the legend; an empty label falls back to the answer's name, and
    // with no answer to the channel id.
    const GraphSeriesConfig labelled = series(uR"({"channelId":"ch-1","label":"Kitchen"})"_s);
    const GraphSeriesConfig emptyLabel = series(uR"({"channelId":"ch-2","label":""})"_s);
    const GraphSeriesConfig unlabelled = series(uR"({"channelId":"ch-3"})"_s);
    QCOMPARE(GraphLine(labelled, result({}, {}, u"Room"_s)).legendLabel(), u"Kitchen"_s);
    QCOMPARE(GraphLine(emptyLabel, result({}, {}, u"Room"_s)).legendLabel(), u"Room"_s);
    QCOMPARE(GraphLine(unlabelled, std::nullopt).legendLabel(), u"ch-3"_s);
    // The readout uses the label or else the channel id, never the answer's name.
    QCOMPARE(GraphLine(labelled, std::nullopt).readoutLabel(), u"Kitchen"_s);
    QCOMPARE(GraphLine(emptyLabel, result({}, {}, u"Room"_s)).readoutLabel(), u"ch-2"_s);
}

void TestGraphLogic::readout_data()
{
    QTest::addColumn<QList<GraphLine>>("lines");
    QTest::addColumn<GraphView>("view");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("time");
    const GraphSeriesConfig kitchen = series(uR"({"channelId":"ch-k","label":"Kitchen","color":"#ff0000"})"_s);
    const GraphSeriesConfig bare = series(uR"({"channelId":"ch-b"})"_s);
    // Hover is at 15:10 in every row; the 15:05 sample is 5 minutes away and the 15:20 one 10, so
    // 21.50 is shown with the 15:05 time.
    const HistoryQueryResult temperatures = result({{at(15, 5), 21.5}, {at(15, 20), 22}}, u"°C"_s);
    QTest::newRow("one line: value and unit")
        << QList<GraphLine>{GraphLine(kitchen, temperatures)} << GraphView::Day << QStringList{u"21.50 °C"_s}
        << u"3:05PM"_s;
    // A line without data does not count: with only one line holding samples, its row has no name
    // prefix.
    QTest::newRow("one line with data of two: no name")
        << QList<GraphLine>{GraphLine(bare, std::nullopt), GraphLine(kitchen, temperatures)} << GraphView::Week
        << QStringList{u"21.50 °C"_s} << u"7/5 3:05PM"_s;
    // The bare line's only sample, 3.14159 at 16:00, is shown to two decimals with no unit or
    // trailing space; the time is still the Kitchen sample's 3:05PM.
    QTest::newRow("several: named, no unit left empty")
        << QList<GraphLine>{GraphLine(kitchen, temperatures), GraphLine(bare, result({{at(16), 3.14159}}))}
        << GraphView::Day << QStringList{u"Kitchen: 21.50 °C"_s, u"ch-b: 3.14"_s} << u"3:05PM"_s;
    QTest::newRow("no data") << QList<GraphLine>{GraphLine(bare, result({}))} << GraphView::Day << QStringList()
                             << QString();
}

void TestGraphLogic::readout()
{
    QFETCH(QList<GraphLine>, lines);
    QFETCH(GraphView, view);
    QFETCH(QStringList, rows);
    const std::optional<GraphReadout> readout = graphReadout(lines, at(15, 10), view);
    // A readout exists just when rows are expected; the no-data row must give none.
    QCOMPARE(bool(readout), !rows.isEmpty());
    if (!readout)
        return;
    QStringList texts;
    for (const GraphReadout::Row &row : readout->rows)
        texts.append(row.text);
    QCOMPARE(texts, rows);
    QTEST(readout->time, "time");
    // The first row takes the colour of the first line with samples, so in the second row it is
    // Kitchen's, not the bare line's.
    const auto firstWithData = std::find_if(lines.begin(), lines.end(), [](const GraphLine &l) { return l.hasSamples(); });
    QCOMPARE(readout->rows.first().color, firstWithData->color());
}

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestGraphLogic)
#include "tst_graph_logic.moc"
