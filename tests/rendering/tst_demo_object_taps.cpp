/*
 * Checks that tapping demo smart objects changes both the widgets and the demo gateway: a gate
 * opens, counts down and closes by itself, and a switched event-action row stays on after a fresh
 * read. Each test builds a Demo fixture. The fixture opens the demo client, fills a shared
 * SystemValues store from the initial snapshot's "systemValues" array, and then folds each
 * "system-value" event into that store, so widgets see values as they change. Widgets under test
 * are children of the fixture's page.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "rendering/canvas_services.h"
#include "rendering/objects/event_actions_widget.h"
#include "rendering/objects/gate_action_button.h"
#include "rendering/objects/gate_object_widget.h"
#include "services/objects/event_actions_controller.h"
#include "services/demo/demo_gateway_client.h"
#include "services/live/system_values.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// The demo gateway with its event stream feeding the page's system values,
// as the dashboard's live value store would.
struct Demo {
    GatewayTestContext test;
    std::unique_ptr<DemoGatewayClient> client;
    std::unique_ptr<GatewayEventStream> stream;
    std::shared_ptr<SystemValues> values = std::make_shared<SystemValues>();
    QWidget page;

    Demo()
    {
        // The gate timing's last value, 2s, is the countdown the gate test later reads as "Closes
        // in 0:02". The gate closes within the 5000 ms wait only because this value is short.
        DemoGatewayTiming timing{1h};
        timing.gates = demo::DemoGates::Timing{50ms, 150ms, 2s};
        client = run(DemoGatewayClient::open(test.context(), timing));
        SystemValueMap map;
        for (const QJsonValue &entry : run(client->fetchInitialSnapshot()).value("systemValues").toArray())
            map.insert(entry["valueId"].toString(), entry["value"]);
        values->set(map);
        stream = client->openEventStream();
        // The store object is the connection's context, so the handler stops when the store is
        // destroyed. Events with any other name are ignored.
        QObject::connect(stream.get(), &GatewayEventStream::received, values.get(), [this](const GatewayEvent &event) {
            if (event.name != "system-value"_L1)
                return;
            // The handler copies the whole map, inserts one entry and sets it back, so set always
            // receives a complete map.
            SystemValueMap next = values->map();
            next.insert(event.data.value("valueId").toString(), event.data.value("value"));
            values->set(next);
        });
        page.resize(800, 480);
    }

    // The client goes out as a raw pointer, so Demo must outlive every widget built from these
    // services. The value store and the clock are shared.
    CanvasServices services()
    {
        CanvasServices services;
        services.client = client.get();
        services.systemValues = values;
        services.clock = test.clock;
        return services;
    }

    // Returns a default-constructed SmartObject when no id matches, which is why each test checks
    // the returned type first.
    SmartObject object(const QString &id) const
    {
        for (const SmartObject &o : client->project().smartObjects()) {
            if (o.id() == id)
                return o;
        }
        return SmartObject();
    }

    void shot(QWidget &widget, const QString &name)
    {
        // Screenshots are written only when the variable names a folder, as folder/name.png.
        // Otherwise shot does nothing.
        if (const QString folder = qEnvironmentVariable("TAMSOREL_OBJECT_SHOTS"); !folder.isEmpty())
            widget.grab().save(folder + u'/' + name + u".png"_s);
    }
};

} // namespace

class TestDemoObjectTaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDrivewayGateOpensAndCountsDown();
    void anEventActionSwitchIsKept();
};

void TestDemoObjectTaps::theDrivewayGateOpensAndCountsDown()
{
    Demo d;
    const SmartObject object = d.object(u"security-entrance-gate"_s);
    QCOMPARE(object.type(), u"gate"_s);
    // The page is the parent, so the page deletes the widget when the fixture ends.
    auto *gate = new GateObjectWidget(object, d.services(), 0.75, &d.page);
    gate->setGeometry(20, 40, 486, 150);
    d.page.show();
    QCOMPARE(gate->reading().state, u"closed"_s);
    QCOMPARE(gate->actionButtons().size(), 3);
    d.shot(d.page, u"gate_closed"_s);

    // The first of the three action buttons is the one whose tap opens the gate. The gate then
    // reports a pending "opening" before its state becomes "open".
    QTest::mouseClick(gate->actionButtons().first(), Qt::LeftButton);
    QTRY_COMPARE(gate->reading().pending, u"opening"_s);
    QCOMPARE(gate->lines().at(2).text, u"pressed by Demo"_s);
    QTRY_COMPARE(gate->reading().state, u"open"_s);
    QCOMPARE(gate->lines().last().text, u"Closes in 0:02"_s);
    // While open, the widget ticks the countdown and dims the button that opened it.
    QVERIFY(gate->isTicking());
    QVERIFY(gate->actionButtons().first()->button().dimmed);
    d.shot(d.page, u"gate_open"_s);
    // The demo's clock stands still, so the gate closes by its own timer.
    QTRY_COMPARE_WITH_TIMEOUT(gate->reading().state, u"closed"_s, 5000);
}

void TestDemoObjectTaps::anEventActionSwitchIsKept()
{
    Demo d;
    const SmartObject object = d.object(u"home-majlis-adhan"_s);
    QCOMPARE(object.type(), u"event-actions"_s);
    auto *list = new EventActionsWidget(object, d.services(), 0.75, 20s, &d.page);
    list->setGeometry(20, 20, 429, 188);
    d.page.show();
    // QTRY is needed because the rows fill in after construction, not at once.
    QTRY_COMPARE(list->rows().size(), 3);
    const int asr = 2; // 15:28, the last by time
    QCOMPARE(list->rows().at(asr).id(), u"demo-asr"_s);
    QVERIFY(!list->rows().at(asr).enabled());
    // A click at the centre of the row's rect toggles that row's switch from off to on.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(asr).center().toPoint());
    QVERIFY(list->rows().at(asr).enabled());
    d.shot(d.page, u"event_actions"_s);
    // Read again, the gateway has kept it.
    run(list->controller()->refresh());
    QVERIFY(list->rows().at(asr).enabled());
    // An empty message means the toggle and the refresh raised no error.
    QVERIFY(list->message().isEmpty());
}

QTEST_MAIN(TestDemoObjectTaps)
#include "tst_demo_object_taps.moc"
