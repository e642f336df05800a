/*
 * Exercises the graph widget, which queries /api/history/query once per series for the chosen view
 * and date and draws the answers in a plot area with a header, view buttons and a legend. The
 * Graph fixture pins the test clock, routes every history query to one handler and builds the
 * widget directly on the fixture's client; waitLoaded blocks on the loaded signal. Tests cover
 * parallel and stale loads, bad answers, where a line lands in pixels, and mouse and touch
 * read-outs. They also cover rebuilds from changed objects, date and view stepping, legend labels
 * and hidden or empty graphs.
 */
#include "panel_fixture.h"
#include "render_helpers.h"

#include "rendering/graph/graph_header.h"
#include "rendering/graph/graph_legend.h"
#include "rendering/graph/graph_plot_area.h"
#include "rendering/graph/graph_widget.h"
#include "rendering/object_parts.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kToday(2026, 12, 15);

// Turns an hour and minute on kToday, or on a given date, into local-time epoch milliseconds.
qint64 at(int hour, int minute = 0, QDate date = kToday)
{
    return QDateTime(date, QTime(hour, minute), Qt::LocalTime).toMSecsSinceEpoch();
}

// A day of samples every quarter of an hour, all of one value.
QJsonObject dayAnswer(double value, const QString &name = u"Channel"_s)
{
    // i runs from 0 to 96 inclusive, so 97 samples 15 minutes apart cover midnight to the next
    // midnight with both ends; that is the 97 the bad-answer test counts.
    QJsonArray samples;
    for (int i = 0; i <= 96; ++i)
        samples.append(QJsonObject{{u"t"_s, double(at(0) + qint64(i) * 15 * 60 * 1000)}, {u"v"_s, value}});
    // rangeStart and rangeEnd bound the day, which drawMeta later reports as the plotted span; the
    // name is the legend's fallback label.
    return QJsonObject{{u"success"_s, true}, {u"name"_s, name}, {u"unit"_s, u"°C"_s}, {u"rangeStart"_s, double(at(0))},
        {u"rangeEnd"_s, double(at(0, 0, kToday.addDays(1)))}, {u"samples"_s, samples}};
}

// Extra keys are copied over the base object, so a test can add or override any field, such as
// graphDefaultView.
QJsonObject graphObject(const QJsonArray &series, const QJsonObject &extra = {})
{
    QJsonObject object{{u"id"_s, u"g1"_s}, {u"type"_s, u"graph"_s}, {u"label"_s, u"Room temperatures"_s},
        {u"graphSeries"_s, series}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// A null label leaves the key out while an empty one is written, which lets the legend test tell a
// missing label from a blank one.
QJsonObject seriesEntry(const QString &id, const QString &color = u"#ff3030"_s, const QString &label = {})
{
    QJsonObject entry{{u"id"_s, id}, {u"channelId"_s, u"ch-"_s + id}, {u"color"_s, color}};
    if (!label.isNull())
        entry.insert(u"label"_s, label);
    return entry;
}

// Reads one query parameter from a recorded request, so tests can match channelId, range and date.
QString queryItem(const FakeRequest &request, const QString &key)
{
    return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(key);
}

struct Graph {
    PanelFixture f;
    std::unique_ptr<GraphWidget> widget;

    // Pinning the clock fixes the widget's today, which the first query's date comes from.
    Graph() { f.test.clock->set(QDateTime(kToday, QTime(10, 30), Qt::LocalTime)); }

    // Every channel answers a flat day at the value its handler gives.
    void answer(FakeHandler handler) { f.gateway.route("GET", "/api/history/query", std::move(handler)); }

    // Replaces any earlier widget. Loading starts as soon as the widget is built, so routes must
    // be set through answer() before this call.
    GraphWidget &build(const QJsonObject &object, QSize size = QSize(640, 400))
    {
        widget = std::make_unique<GraphWidget>(SmartObject::fromJson(object), &f.client, f.test.clock, 1.0);
        widget->resize(size);
        return *widget;
    }

    // The spy is made after build() but before the event loop runs, so the asynchronous load
    // cannot slip past it; it gives up after five seconds.
    bool waitLoaded()
    {
        QSignalSpy loaded(widget.get(), &GraphWidget::loaded);
        return loaded.wait(5000);
    }

    GraphPlotArea *plot() const { return widget->findChild<GraphPlotArea *>(); }
    // The inner plotting rectangle, computed by graphPlotRect from the plot area's size in its own
    // coordinates; hover tests aim at its edges and centre.
    QRectF plotRect() const { return graphPlotRect(plot()->size()); }
    QList<QString> queries(const QString &key) const
    {
        QList<QString> values;
        for (const FakeRequest &request : f.gateway.requests("/api/history/query"))
            values.append(queryItem(request, key));
        return values;
    }
};

// Local and scene positions are the same point, which is enough because the events go straight to
// the plot area through sendEvent.
QMouseEvent mouseEvent(QEvent::Type type, QPointF position, Qt::MouseButton button = Qt::NoButton,
    Qt::MouseButtons buttons = Qt::NoButton)
{
    return QMouseEvent(type, position, position, button, buttons, Qt::NoModifier);
}

} // namespace

class TestGraphWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isThePartOfGraphObjects();
    void asksForEverySeriesAtOnce();
    void aStaleLoadNeverReplacesANewerOne();
    void seriesWithBadAnswersAreLeftOut();
    void noDataWhenEverySeriesFails();
    void drawsTheLineWhereTheSampleIs();
    void hoverWithTheMouse();
    void readoutWhileAFingerIsHeld();
    void rebuildsKeepWhatTheyCan();
    void stepsDatesAndViews();
    void legend_data();
    void legend();
    void hiddenOrEmptyGraphsAskForNothing();
};

void TestGraphWidget::isThePartOfGraphObjects()
{
    PanelFixture f;
    CanvasServices services = CanvasServices::completed(f.services());
    const SmartObject object = SmartObject::fromJson(graphObject({}));
    // objectPartFor maps the graph type to a factory. The part must take its own input and not let
    // mouse events pass through, or no read-out could reach it.
    std::unique_ptr<ObjectWidget> part(objectPartFor(u"graph"_s)(object, ObjectPartContext{services, 1.0}));
    QVERIFY(qobject_cast<GraphWidget *>(part.get()));
    QVERIFY(part->takesOwnInput());
    QVERIFY(!part->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestGraphWidget::asksForEverySeriesAtOnce()
{
    Graph g;
    // Nobody answers: every query must be out before the first answer.
    g.answer([](const FakeRequest &) { return FakeReply::noAnswer(); });
    // Three series under the week default view.
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s), seriesEntry(u"b"_s), seriesEntry(u"c"_s)},
        {{u"graphDefaultView"_s, u"week"_s}}));
    QVERIFY(widget.isLoading());
    // Three requests before any answer show that the loads run in parallel, not one after another.
    QTRY_COMPARE_WITH_TIMEOUT(g.f.gateway.requestCount("/api/history/query"), 3, 5000);
    // The queries go out in series order, each with the week range and the pinned day.
    QCOMPARE(g.queries(u"channelId"_s), (QList<QString>{u"ch-a"_s, u"ch-b"_s, u"ch-c"_s}));
    QCOMPARE(g.queries(u"range"_s), (QList<QString>{u"week"_s, u"week"_s, u"week"_s}));
    QCOMPARE(g.queries(u"date"_s), (QList<QString>{u"2026-12-15"_s, u"2026-12-15"_s, u"2026-12-15"_s}));
    // Going away in the middle of a load is quiet.
    g.widget.reset();
    pump(50ms);
}

void TestGraphWidget::aStaleLoadNeverReplacesANewerOne()
{
    Graph g;
    // The day's answer is slow, the week's quick: the day comes in last.
    g.answer([](const FakeRequest &request) {
        // The default view is day, so the widget's first query is the slow one.
        if (queryItem(request, u"range"_s) == u"day"_s)
            return FakeReply::json(200, dayAnswer(1)).afterDelay(700ms);
        return FakeReply::json(200, dayAnswer(2));
    });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s)}));
    QSignalSpy loaded(&widget, &GraphWidget::loaded);
    // Waiting for the day request ensures it is already out before the view changes.
    QTRY_COMPARE_WITH_TIMEOUT(g.f.gateway.requestCount("/api/history/query"), 1, 5000);
    widget.setView(GraphView::Week);
    // The week answer comes first, and it is the one that loaded reports.
    QVERIFY(loaded.wait(5000));
    QCOMPARE(widget.lines().first().samples().first().v(), 2.0);
    // Long enough for the day's answer to arrive and be dropped.
    QTRY_COMPARE_WITH_TIMEOUT(g.f.gateway.requestCount("/api/history/query"), 2, 5000);
    // After 1200 ms the 700 ms day answer has certainly arrived.
    pump(1200ms);
    // There is still one loaded signal and the week's value of 2, so the late day answer with
    // value 1 was discarded.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(widget.lines().first().samples().first().v(), 2.0);
    QVERIFY(!widget.isLoading());
}

void TestGraphWidget::seriesWithBadAnswersAreLeftOut()
{
    Graph g;
    // Each channel fails a different way: success false, samples not an array, a value given as
    // text, truncated JSON and an HTTP 500. Only the last channel answers properly.
    g.answer([](const FakeRequest &request) {
        const QString channel = queryItem(request, u"channelId"_s);
        if (channel == u"ch-refused"_s) {
            QJsonObject answer = dayAnswer(5);
            answer.insert(u"success"_s, false);
            return FakeReply::json(200, answer);
        }
        if (channel == u"ch-list"_s)
            return FakeReply::json(200, QJsonObject{{u"success"_s, true}, {u"samples"_s, u"many"_s}});
        if (channel == u"ch-text"_s)
            return FakeReply::json(200, QJsonObject{{u"success"_s, true},
                {u"samples"_s, QJsonArray{QJsonObject{{u"t"_s, 1}, {u"v"_s, u"21.5"_s}}}}});
        if (channel == u"ch-broken"_s)
            return FakeReply::text(200, "{\"success\":true,", "application/json");
        if (channel == u"ch-error"_s)
            return FakeReply::json(500, dayAnswer(5));
        return FakeReply::json(200, dayAnswer(7));
    });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"refused"_s), seriesEntry(u"list"_s),
        seriesEntry(u"text"_s), seriesEntry(u"broken"_s), seriesEntry(u"error"_s), seriesEntry(u"good"_s)}));
    QVERIFY(g.waitLoaded());
    const QList<GraphLine> &lines = widget.lines();
    QCOMPARE(lines.size(), 6);
    // All five bad series keep their line, in order, but with no result and no samples.
    for (int i = 0; i < 5; ++i)
        QVERIFY2(!lines.at(i).result() && !lines.at(i).hasSamples(), qPrintable(lines.at(i).series().channelId()));
    QCOMPARE(lines.at(5).samples().size(), 97);
    renderWidget(widget);
    // One good series is enough for the plot to draw.
    QVERIFY(g.plot()->drawMeta().valid);
}

void TestGraphWidget::noDataWhenEverySeriesFails()
{
    Graph g;
    // Every series is refused, and both share the same red.
    g.answer([](const FakeRequest &) { return FakeReply::json(200, QJsonObject{{u"success"_s, false}}); });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s, u"#ff3030"_s), seriesEntry(u"b"_s, u"#ff3030"_s)}));
    QVERIFY(g.waitLoaded());
    const QImage image = renderWidget(widget);
    QVERIFY(!g.plot()->drawMeta().valid);
    // No line in the plot; the legend below still names both series.
    const QRect plotArea = g.plot()->geometry();
    // Scans every second pixel of the plot area for any colour close to the series red; none may
    // be found.
    for (int y = plotArea.top(); y <= plotArea.bottom(); y += 2) {
        for (int x = plotArea.left(); x <= plotArea.right(); x += 2)
            QVERIFY2(!colorsClose(image.pixelColor(x, y), QColor(0xff, 0x30, 0x30), 40),
                qPrintable(u"%1,%2 %3"_s.arg(x).arg(y).arg(image.pixelColor(x, y).name())));
    }
    // Nothing to point at either.
    QMouseEvent move = mouseEvent(QEvent::MouseMove, g.plotRect().center());
    // With nothing drawn, a move over the plot's centre gives no hovered time.
    QCoreApplication::sendEvent(g.plot(), &move);
    QVERIFY(!widget.hoveredTime());
}

void TestGraphWidget::drawsTheLineWhereTheSampleIs()
{
    Graph g;
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    // 800 by 421 is a size at which the plot's vertical middle lands on a half pixel, as the fmod
    // check below confirms.
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s, u"#ff3030"_s)}), QSize(800, 421));
    QVERIFY(g.waitLoaded());
    const QImage image = renderWidget(widget);
    const QRectF plot = g.plotRect();
    const QPoint origin = g.plot()->mapTo(&widget, QPoint(0, 0));
    // A flat line at 20 runs through the middle of its 18.8 to 21.2 range.
    const QPointF noon(plot.left() + plot.width() / 2, plot.top() + plot.height() / 2);
    // At this height the line runs through the middle of a pixel row, which
    // its 1.5 pixels then cover whole.
    QCOMPARE(std::fmod(noon.y(), 1.0), 0.5);
    // The brightest red among the rows just above, at and below the centre allows for rounding in
    // toPoint.
    const QPoint centre = (noon + origin).toPoint();
    QColor brightest = Qt::black;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor seen = image.pixelColor(centre + QPoint(0, dy));
        if (seen.red() > brightest.red())
            brightest = seen;
    }
    QVERIFY2(colorsClose(brightest, QColor(0xff, 0x30, 0x30), 12), qPrintable(brightest.name()));
    const QPoint above = (noon + origin - QPointF(0, 20)).toPoint();
    // Twenty pixels above, the colour is far from the line's, so the line is thin and at the right
    // height.
    QVERIFY(!colorsClose(image.pixelColor(above), QColor(0xff, 0x30, 0x30), 60));
    // The plotted span is the answer's rangeStart and rangeEnd.
    QCOMPARE(g.plot()->drawMeta().start, at(0));
    QCOMPARE(g.plot()->drawMeta().end, at(0, 0, kToday.addDays(1)));
}

void TestGraphWidget::hoverWithTheMouse()
{
    Graph g;
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s)}));
    QVERIFY(g.waitLoaded());
    renderWidget(widget);
    const QRectF plot = g.plotRect();
    GraphPlotArea *area = g.plot();

    // At the plot's left edge, the read-out is the start of the day.
    QMouseEvent atLeftEdge = mouseEvent(QEvent::MouseMove, QPointF(plot.left(), plot.center().y()));
    QCoreApplication::sendEvent(area, &atLeftEdge);
    QCOMPARE(widget.hoveredTime(), std::optional<qint64>(at(0)));

    // Below the plot, still within its width: the read-out stays.
    QMouseEvent below = mouseEvent(QEvent::MouseMove, QPointF(plot.center().x(), plot.bottom() + 10));
    QCoreApplication::sendEvent(area, &below);
    // The horizontal centre of a midnight-to-midnight range is 12:00.
    QCOMPARE(widget.hoveredTime(), std::optional<qint64>(at(12)));
    const QImage withReadout = renderWidget(widget);

    // A click leaves the mouse where it is, and the read-out with it.
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, plot.center(), Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::sendEvent(area, &press);
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, plot.center(), Qt::LeftButton);
    QCoreApplication::sendEvent(area, &release);
    QVERIFY(widget.hoveredTime());

    // One pixel left of the plot clears the read-out, and the rendered picture changes with it.
    QMouseEvent beside = mouseEvent(QEvent::MouseMove, QPointF(plot.left() - 1, plot.center().y()));
    QCoreApplication::sendEvent(area, &beside);
    QVERIFY(!widget.hoveredTime());
    const QImage without = renderWidget(widget);
    QVERIFY(withReadout != without);

    QCoreApplication::sendEvent(area, &below);
    QVERIFY(widget.hoveredTime());
    QEvent leave(QEvent::Leave);
    // Leaving the plot area clears a read-out that moving below the plot had kept.
    QCoreApplication::sendEvent(area, &leave);
    QVERIFY(!widget.hoveredTime());
}

void TestGraphWidget::readoutWhileAFingerIsHeld()
{
    Graph g;
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s)}));
    widget.show();
    // Touch events need the widget shown and exposed, unlike the direct sendEvent calls in the
    // mouse test.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(g.waitLoaded());
    QTRY_VERIFY(g.plot()->drawMeta().valid);
    const QRectF plot = g.plotRect();
    const auto onWidget = [&](QPointF inPlot) { return g.plot()->mapTo(&widget, inPlot.toPoint()); };
    QPointingDevice *finger = QTest::createTouchDevice();

    // Touch points are given in widget coordinates, so positions inside the plot are mapped up
    // first.
    QTest::touchEvent(&widget, finger).press(0, onWidget(QPointF(plot.left(), plot.center().y())), &widget);
    QTRY_COMPARE(widget.hoveredTime(), std::optional<qint64>(at(0)));
    QTest::touchEvent(&widget, finger).move(0, onWidget(plot.center()), &widget);
    QTRY_COMPARE(widget.hoveredTime(), std::optional<qint64>(at(12)));
    QTest::touchEvent(&widget, finger).release(0, onWidget(plot.center()), &widget);
    // Unlike the mouse, lifting the finger clears the read-out.
    QTRY_VERIFY(!widget.hoveredTime());
}

void TestGraphWidget::rebuildsKeepWhatTheyCan()
{
    Graph g;
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    const QJsonObject object = graphObject({seriesEntry(u"a"_s)});
    GraphWidget &widget = g.build(object);
    QVERIFY(g.waitLoaded());
    renderWidget(widget);
    QMouseEvent move = mouseEvent(QEvent::MouseMove, g.plotRect().center());
    QCoreApplication::sendEvent(g.plot(), &move);

    // The canvas hands over the same object again: the read-out stays, nothing is asked.
    widget.setObject(SmartObject::fromJson(object), 1.0);
    // The hovered time survives a rebuild from an identical object.
    QVERIFY(widget.hoveredTime());
    // Another colour: a new picture from the same results.
    widget.setObject(SmartObject::fromJson(graphObject({seriesEntry(u"a"_s, u"#00ff00"_s)})), 1.0);
    // The colour is held as ARGB, here opaque green, and the samples are kept.
    QCOMPARE(widget.lines().first().color(), 0xff00ff00u);
    QVERIFY(widget.lines().first().hasSamples());
    // Another channel: its history is asked for.
    widget.setObject(SmartObject::fromJson(graphObject({seriesEntry(u"b"_s, u"#00ff00"_s)})), 1.0);
    // The new channel drops the old result before its own load completes.
    QVERIFY(!widget.lines().first().result());
    QVERIFY(g.waitLoaded());
    // Only one new request was made, so the colour change reused the first result.
    QCOMPARE(g.queries(u"channelId"_s), (QList<QString>{u"ch-a"_s, u"ch-b"_s}));
}

void TestGraphWidget::stepsDatesAndViews()
{
    Graph g;
    // The last day of a 31-day month, to check a month step forward past a short month.
    g.f.test.clock->set(QDateTime(QDate(2025, 1, 31), QTime(9, 0), Qt::LocalTime));
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    GraphWidget &widget = g.build(graphObject({seriesEntry(u"a"_s)}, {{u"graphDefaultView"_s, u"month"_s}}));
    QVERIFY(g.waitLoaded());
    auto *header = widget.findChild<GraphHeader *>();
    QCOMPARE(header->dateLabel(), u"Jan 2025"_s);
    QCOMPARE(header->title(), u"Room temperatures"_s);
    QVERIFY(widget.findChild<QAbstractButton *>(u"graph-view-month"_s)->isChecked());

    renderWidget(widget);
    QMouseEvent move = mouseEvent(QEvent::MouseMove, g.plotRect().center());
    QCoreApplication::sendEvent(g.plot(), &move);
    QVERIFY(widget.hoveredTime());

    widget.findChild<QAbstractButton *>(u"graph-next"_s)->click();
    // Stepping clears the read-out before the new load arrives.
    QVERIFY(!widget.hoveredTime());
    // The expected date is 31 days on, so the step moves past the short month instead of stopping
    // at its last day.
    QCOMPARE(widget.date(), QDate(2025, 3, 3));
    QCOMPARE(header->dateLabel(), u"Mar 2025"_s);
    QVERIFY(g.waitLoaded());
    QCOMPARE(g.queries(u"date"_s).last(), u"2025-03-03"_s);
    QCOMPARE(g.queries(u"range"_s).last(), u"month"_s);

    // The view shown already: nothing happens.
    widget.findChild<QAbstractButton *>(u"graph-view-month"_s)->click();
    QVERIFY(widget.findChild<QAbstractButton *>(u"graph-view-month"_s)->isChecked());
    pump(100ms);
    // Still two requests, so choosing the current view again loads nothing.
    QCOMPARE(g.f.gateway.requestCount("/api/history/query"), 2);

    widget.findChild<QAbstractButton *>(u"graph-view-day"_s)->click();
    QCOMPARE(widget.view(), GraphView::Day);
    QVERIFY(widget.findChild<QAbstractButton *>(u"graph-view-day"_s)->isChecked());
    QVERIFY(!widget.findChild<QAbstractButton *>(u"graph-view-month"_s)->isChecked());
    // The day view keeps the stepped date and checks only its own button.
    QCOMPARE(header->dateLabel(), u"3/3/2025"_s);
    widget.findChild<QAbstractButton *>(u"graph-previous"_s)->click();
    // Previous in the day view moves one day back.
    QCOMPARE(header->dateLabel(), u"2/3/2025"_s);
    widget.findChild<QAbstractButton *>(u"graph-view-week"_s)->click();
    // The week view is built around the same day; each of the last three clicks started its own
    // load.
    QCOMPARE(header->dateLabel(), u"Week of 2/3/2025"_s);
    QVERIFY(g.waitLoaded());
    // The three loads went out together and may arrive in any order.
    QTRY_COMPARE(g.f.gateway.requestCount("/api/history/query"), 5);
    // The first two requests are the month loads, so only the rest are collected and then sorted.
    QStringList asked;
    for (const FakeRequest &request : g.f.gateway.requests("/api/history/query").mid(2))
        asked.append(queryItem(request, u"range"_s) + u' ' + queryItem(request, u"date"_s));
    asked.sort();
    QCOMPARE(asked, (QStringList{u"day 2025-03-02"_s, u"day 2025-03-03"_s, u"week 2025-03-02"_s}));
}

void TestGraphWidget::legend_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QStringList>("labels");
    // A single series shows no legend, even with a label.
    QTest::newRow("one series: no legend") << graphObject({seriesEntry(u"a"_s, {}, u"Kitchen"_s)}) << QStringList();
    QTest::newRow("legend switched off")
        << graphObject({seriesEntry(u"a"_s), seriesEntry(u"b"_s)}, {{u"graphShowLegend"_s, false}}) << QStringList();
    QTest::newRow("label, else the channel's name, else its id")
        << graphObject({seriesEntry(u"a"_s, {}, u"Kitchen"_s), seriesEntry(u"b"_s, {}, u""_s), seriesEntry(u"none"_s)})
        << QStringList{u"Kitchen"_s, u"Channel"_s, u"ch-none"_s};
}

void TestGraphWidget::legend()
{
    QFETCH(QJsonObject, object);
    QFETCH(QStringList, labels);
    Graph g;
    // ch-none answers 404, so it has no name to fall back on, and the legend shows its channel id.
    g.answer([](const FakeRequest &request) {
        if (queryItem(request, u"channelId"_s) == u"ch-none"_s)
            return FakeReply::json(404, QJsonObject{});
        return FakeReply::json(200, dayAnswer(20));
    });
    GraphWidget &widget = g.build(object);
    QVERIFY(g.waitLoaded());
    auto *legend = widget.findChild<GraphLegend *>();
    // The legend is visible exactly when labels are expected.
    QCOMPARE(legend->isVisibleTo(&widget), !labels.isEmpty());
    if (!labels.isEmpty()) {
        QCOMPARE(legend->labels(), labels);
        // The legend sits below the plot, never over it.
        QVERIFY(legend->geometry().top() >= g.plot()->geometry().bottom());
    }
}

void TestGraphWidget::hiddenOrEmptyGraphsAskForNothing()
{
    Graph g;
    g.answer([](const FakeRequest &) { return FakeReply::json(200, dayAnswer(20)); });
    GraphWidget &hidden = g.build(graphObject({seriesEntry(u"a"_s)}, {{u"graphHidden"_s, true}}));
    // A hidden graph draws nothing over the black background, so the image equals an all-black
    // one.
    const QImage image = renderWidget(hidden, Qt::black);
    QImage black(image.size(), image.format());
    black.fill(Qt::black);
    QCOMPARE(image, black);

    // With no series, nothing is drawn and no query goes out, even after 200 ms.
    GraphWidget empty(SmartObject::fromJson(graphObject({})), &g.f.client, g.f.test.clock, 1.0);
    empty.resize(400, 300);
    renderWidget(empty);
    QVERIFY(!empty.findChild<GraphPlotArea *>()->drawMeta().valid);
    pump(200ms);
    QCOMPARE(g.f.gateway.requestCount("/api/history/query"), 0);

    // Shown again, the graph loads.
    QJsonObject shown = graphObject({seriesEntry(u"a"_s)});
    // The new object lacks graphHidden, so the same widget now loads its single series once.
    hidden.setObject(SmartObject::fromJson(shown), 1.0);
    QVERIFY(g.waitLoaded());
    QCOMPARE(g.f.gateway.requestCount("/api/history/query"), 1);
}

QTEST_MAIN(TestGraphWidget)
#include "tst_graph_widget.moc"
