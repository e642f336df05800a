/*
 * Exercises the event-actions list widget against a fake gateway. Each test builds a List fixture
 * with a canned GET answer, waits for the rows to load, then drives the widget with taps, drags or
 * wheel turns. It then checks the rows, the message and the POSTs the gateway recorded. Loading is
 * asynchronous, so every check on rows follows a QTRY wait. A tapped row switches at once, and the
 * gateway's answer, or its absence, decides whether the switch stays.
 */
#include "panel_fixture.h"

#include "rendering/objects/event_actions_widget.h"
#include "services/objects/event_actions_controller.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a successful list answer of count actions with ids "0", "1" and so on. Even indexes are
// enabled and odd ones disabled, so row 0 starts on and row 1 starts off, which the tap tests rely
// on.
QJsonObject actionsAnswer(int count)
{
    QJsonArray actions;
    for (int i = 0; i < count; ++i) {
        actions.append(QJsonObject{{"id", QString::number(i)}, {"name", u"Action %1"_s.arg(i)},
            {"time", u"%1:00"_s.arg(i + 6)}, {"enabled", i % 2 == 0}});
    }
    return QJsonObject{{"success", true}, {"actions", actions}};
}

// Owns the fixture, a parent page and the widget under test; the widget is a child of page, so it
// lives as long as the page.
struct List {
    PanelFixture f;
    EventActionsWidget *widget = nullptr;
    QWidget page;

    // The extra bytes are spliced in before the closing brace, so they must begin with a comma, as
    // the eventActionIds case does.
    explicit List(const QJsonObject &gatewayAnswer, const QByteArray &extra = {})
    {
        // The route is set before the widget is built, so its first load already finds an answer.
        f.gateway.route("GET", "/api/event-actions", FakeReply::json(200, gatewayAnswer));
        const QByteArray json = R"({"id": "ea", "type": "event-actions", "label": "Adhan", "fontSize": 10)" + extra + "}";
        widget = new EventActionsWidget(PanelFixture::object(json), f.services(), 1.0, 20s, &page);
        // The fixed 300 by 160 size is what the scroll test's overflow and its bottom-edge check
        // are measured against.
        widget->setGeometry(0, 0, 300, 160);
        page.resize(300, 160);
        page.show();
    }
};

} // namespace

class TestEventActionsWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsThenListsTheRows();
    void switchesARowOnATap();
    void flipsBackAndSaysWhyWhenTheGatewayIsGone();
    void scrollsALongListInsteadOfSwitching();
    void saysWhenThereIsNothingToSwitch();
};

void TestEventActionsWidget::waitsThenListsTheRows()
{
    // Straight after construction nothing has loaded and no message is shown; rows appear only
    // once the fake answer arrives.
    List l(actionsAnswer(3));
    QVERIFY(!l.widget->controller()->isLoaded());
    QVERIFY(l.widget->message().isEmpty());
    QTRY_COMPARE(l.widget->rows().size(), 3);
    // The label sits above the list, so the first row starts below it.
    QVERIFY(l.widget->rowRect(0).top() > 0);
    // rowAt maps the centre of row 1 back to index 1, so hit testing agrees with the layout that
    // rowRect reports.
    QCOMPARE(l.widget->rowAt(l.widget->rowRect(1).center()), 1);
}

void TestEventActionsWidget::switchesARowOnATap()
{
    // Row 1 has an odd index and starts disabled, so a tap on it must switch it on.
    List l(actionsAnswer(3));
    l.f.gateway.route("POST", "/api/event-actions/enabled", FakeReply::json(200, QJsonObject{{"success", true}}));
    QTRY_COMPARE(l.widget->rows().size(), 3);
    QVERIFY(!l.widget->rows().at(1).enabled());
    QTest::mouseClick(l.widget, Qt::LeftButton, {}, l.widget->rowRect(1).center().toPoint());
    // The row flips before the POST completes. The recorded body then carries the action id, the
    // new state and the widget's object id "ea".
    QVERIFY(l.widget->rows().at(1).enabled()); // at once
    QTRY_COMPARE(l.f.gateway.requestCount("/api/event-actions/enabled"), 1);
    QCOMPARE(l.f.gateway.requests("/api/event-actions/enabled").first().json(),
        (QJsonObject{{"actionId", "1"}, {"enabled", true}, {"objectId", "ea"}}));
}

void TestEventActionsWidget::flipsBackAndSaysWhyWhenTheGatewayIsGone()
{
    List l(actionsAnswer(2));
    QTRY_COMPARE(l.widget->rows().size(), 2);
    // With the gateway down, the POST for row 0, which starts enabled, must fail.
    l.f.gateway.shutDown();
    QTest::mouseClick(l.widget, Qt::LeftButton, {}, l.widget->rowRect(0).center().toPoint());
    // The row goes off at once, then returns to on when the failure comes back, and the reason is
    // shown as the message.
    QVERIFY(!l.widget->rows().at(0).enabled());
    QTRY_VERIFY(l.widget->rows().at(0).enabled());
    QCOMPARE(l.widget->message(), u"The gateway could not be reached."_s);
}

void TestEventActionsWidget::scrollsALongListInsteadOfSwitching()
{
    // Twelve rows overflow the 160-pixel height, so a drag scrolls instead of switching.
    List l(actionsAnswer(12));
    QTRY_COMPARE(l.widget->rows().size(), 12);
    const QPoint start = l.widget->rowRect(2).center().toPoint();
    const double before = l.widget->rowRect(0).top();
    QTest::mousePress(l.widget, Qt::LeftButton, {}, start);
    QTest::mouseMove(l.widget, start - QPoint(0, 40));
    QTest::mouseMove(l.widget, start - QPoint(0, 80));
    QTest::mouseRelease(l.widget, Qt::LeftButton, {}, start - QPoint(0, 80));
    // An 80-pixel drag moves every row up by exactly 80. pump then gives any stray switch request
    // time to show, and none must arrive.
    QCOMPARE(l.widget->rowRect(0).top(), before - 80);
    pump(100ms);
    QCOMPARE(l.f.gateway.requestCount("/api/event-actions/enabled"), 0);
    // Never further than the end of the list.
    for (int i = 0; i < 20; ++i) {
        // Each event is one notch downward (angle delta -120). Twenty notches are more than the
        // overflow, so the list must stop with the last row's bottom on the widget's bottom edge.
        QWheelEvent wheel(QPointF(50, 50), l.widget->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(l.widget, &wheel);
    }
    QCOMPARE(l.widget->rowRect(11).bottom(), double(l.widget->height()));
}

void TestEventActionsWidget::saysWhenThereIsNothingToSwitch()
{
    // The only listed id, "99", matches none of the ids "0" to "2", so nothing is left to switch.
    List none(actionsAnswer(3), R"(, "eventActionIds": ["99"])");
    QTRY_VERIFY(none.widget->controller()->isLoaded());
    QCOMPARE(none.widget->message(), u"No actions to switch."_s);

    // A refused answer's error text is shown verbatim as the message.
    List failing(QJsonObject{{"success", false}, {"error", "Event actions are off"}});
    QTRY_VERIFY(failing.widget->controller()->isLoaded());
    QCOMPARE(failing.widget->message(), u"Event actions are off"_s);
}

QTEST_MAIN(TestEventActionsWidget)
#include "tst_event_actions_widget.moc"
