/*
 * Drives EventActionsController and GateCommander against a FakeGateway. Each test builds a
 * Fixture that signs the GatewayClient in, routes canned replies for the endpoints it needs, and
 * then checks the rows, the error text, the switching state and the exact requests the fake
 * recorded. The controller tests cover periodic reads, toggles that show the new state at once and
 * go out as a POST, rollback on refusal, one pending change per action, and old rows kept after a
 * failed read. The commander tests cover one press at a time, the request body, failure messages
 * and the time-out. Tests wait either by run() on a returned task or by QTRY_ polling of the event
 * loop.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "services/gateway/gateway_client.h"
#include "services/objects/event_actions_controller.h"
#include "services/objects/gate_commander.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Three rows deliberately out of time order. The flag sets only fajr's "enabled". Duhr has no
// "enabled" key, and the tests expect it to read as on. Asr is always off.
QJsonObject actionsAnswer(bool fajr = true)
{
    return QJsonObject{{"success", true},
        {"actions", QJsonArray{QJsonObject{{"id", "duhr"}, {"name", "Duhr"}, {"time", "12:10"}},
                        QJsonObject{{"id", "fajr"}, {"name", "Fajr"}, {"time", "4:58"}, {"enabled", fajr}},
                        QJsonObject{{"id", "asr"}, {"name", "Asr"}, {"time", "15:28"}, {"enabled", false}}}}};
}

// Each test gets its own gateway and client. Declaration order matters: client's initializer reads
// gateway.baseUrl() and test.context(), so both must be built first.
struct Fixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};

    Fixture()
    {
        // Signing in here makes every later request carry "Bearer t0ken". Clearing afterwards
        // keeps the login out of the counts and request lists the tests check.
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(u"t0ken"_s)));
        run(client.login(u"ana"_s, u"secret"_s));
        gateway.clearRequests();
    }
};

// Reduces rows to "id+" or "id-" in their current order, so one comparison checks both order and
// on/off state.
QStringList describe(const QList<EventActionRow> &rows)
{
    QStringList result;
    for (const EventActionRow &row : rows)
        result.append(row.id() + (row.enabled() ? u"+"_s : u"-"_s));
    return result;
}

} // namespace

class TestEventActionsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsAndRefreshes();
    void switchesOnTheWire();
    void putsTheSwitchBackWhenRefused_data();
    void putsTheSwitchBackWhenRefused();
    void keepsTheUsersChoiceWhileItIsOnItsWay();
    void keepsOldRowsWhenAReadFails();
    void sendsGateCommands();
    void reportsGateCommandFailures_data();
    void reportsGateCommandFailures();
    void gateCommandTimesOut();
};

void TestEventActionsController::loadsAndRefreshes()
{
    Fixture f;
    // Fajr's "4:58" would sort after "15:28" as plain text, so fajr coming first shows that times
    // are compared as times.
    f.gateway.route("GET", "/api/event-actions", FakeReply::json(200, actionsAnswer()));
    // With an 80 ms refresh period, at least three GETs must arrive. After stop(), 250 ms of
    // pumping may add at most one more request.
    EventActionsController controller(&f.client, u"obj-1"_s, {}, 80ms);
    QVERIFY(!controller.isLoaded());
    controller.start();
    QTRY_VERIFY(controller.isLoaded());
    // Sorted by time: every row has one.
    QCOMPARE(describe(controller.rows()), (QStringList{"fajr+", "duhr+", "asr-"}));
    QVERIFY(controller.error().isEmpty());
    QTRY_VERIFY(f.gateway.requestCount("/api/event-actions") >= 3);
    controller.stop();
    const int count = f.gateway.requestCount("/api/event-actions");
    pump(250ms);
    QVERIFY(f.gateway.requestCount("/api/event-actions") <= count + 1);
}

void TestEventActionsController::switchesOnTheWire()
{
    Fixture f;
    f.gateway.route("GET", "/api/event-actions", FakeReply::json(200, actionsAnswer()));
    f.gateway.route("POST", "/api/event-actions/enabled", FakeReply::json(200, QJsonObject{{"success", true}}));
    // Only the listed ids are kept, and they still come out in time order (fajr before asr), not
    // in list order. The empty list used elsewhere keeps every row.
    EventActionsController controller(&f.client, u"obj-1"_s, {u"asr"_s, u"fajr"_s});
    run(controller.refresh());
    QCOMPARE(describe(controller.rows()), (QStringList{"fajr+", "asr-"}));
    // Asr flips from off to on. The single POST carries the new state, the object id given to the
    // constructor, and the fixture's token.
    run(controller.toggle(u"asr"_s));
    QCOMPARE(describe(controller.rows()), (QStringList{"fajr+", "asr+"}));
    const QList<FakeRequest> sent = f.gateway.requests("/api/event-actions/enabled");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), (QJsonObject{{"actionId", "asr"}, {"enabled", true}, {"objectId", "obj-1"}}));
    QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer t0ken"));
}

// Three ways a toggle can fail. The gateway is shut down after the first read; a 403 has error
// text, which is reported as it stands; or a 200 says success false, which gets the fixed text
// with the status code.
void TestEventActionsController::putsTheSwitchBackWhenRefused_data()
{
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("error");
    QTest::newRow("unreachable") << true << FakeReply() << "The gateway could not be reached.";
    QTest::newRow("refused with text") << false << FakeReply::json(403, QJsonObject{{"error", "Not allowed"}})
                                       << "Not allowed";
    QTest::newRow("success false") << false << FakeReply::json(200, QJsonObject{{"success", false}})
                                   << "The switch could not be changed (200).";
}

void TestEventActionsController::putsTheSwitchBackWhenRefused()
{
    QFETCH(bool, unreachable);
    QFETCH(FakeReply, reply);
    QFETCH(QString, error);
    Fixture f;
    f.gateway.route("GET", "/api/event-actions", FakeReply::json(200, actionsAnswer()));
    // The 100 ms delay holds the reply back so the on-the-spot change can be seen through
    // changed() before the answer arrives.
    f.gateway.route("POST", "/api/event-actions/enabled", reply.afterDelay(100ms));
    EventActionsController controller(&f.client, u"obj-1"_s, {});
    run(controller.refresh());
    // The shutdown comes after refresh(), so rows are loaded but the POST cannot be delivered.
    if (unreachable)
        f.gateway.shutDown();
    QStringList seen;
    // Records a snapshot of the rows at every changed() signal. The first snapshot must already
    // show fajr off.
    connect(&controller, &EventActionsController::changed, &controller,
        [&] { seen.append(describe(controller.rows()).join(u' ')); });
    run(controller.toggle(u"fajr"_s));
    // Shown off at once, then back on with the reason.
    QCOMPARE(seen.first(), u"fajr- duhr+ asr-"_s);
    // After the failure, fajr is on again, the reason is in error(), and the action no longer
    // counts as switching.
    QCOMPARE(describe(controller.rows()), (QStringList{"fajr+", "duhr+", "asr-"}));
    QCOMPARE(controller.error(), error);
    QVERIFY(!controller.isSwitching(u"fajr"_s));
}

void TestEventActionsController::keepsTheUsersChoiceWhileItIsOnItsWay()
{
    Fixture f;
    // The gateway lists the old state while the change is still on its way.
    f.gateway.route("GET", "/api/event-actions", FakeReply::json(200, actionsAnswer(true)));
    f.gateway.route("POST", "/api/event-actions/enabled",
        FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(400ms));
    EventActionsController controller(&f.client, u"obj-1"_s, {});
    run(controller.refresh());
    // Not awaited, so the POST is still on its 400 ms way while the next calls run.
    controller.toggle(u"fajr"_s);
    QVERIFY(controller.isSwitching(u"fajr"_s));
    run(controller.toggle(u"fajr"_s)); // ignored: one change at a time
    // This read still lists fajr as on, yet the row keeps the user's "off" while the change is
    // pending.
    run(controller.refresh());
    QCOMPARE(describe(controller.rows()).first(), u"fajr-"_s);
    QTRY_VERIFY(!controller.isSwitching(u"fajr"_s));
    // Only the first toggle reached the gateway.
    QCOMPARE(f.gateway.requestCount("/api/event-actions/enabled"), 1);
}

void TestEventActionsController::keepsOldRowsWhenAReadFails()
{
    Fixture f;
    // Successive GETs get these replies in order: a good listing, a 500, then an empty successful
    // listing.
    f.gateway.routeSequence("GET", "/api/event-actions",
        {FakeReply::json(200, actionsAnswer()), FakeReply::json(500, QJsonObject{}),
            FakeReply::json(200, QJsonObject{{"success", true}, {"actions", QJsonArray{}}})});
    EventActionsController controller(&f.client, u"obj-1"_s, {});
    run(controller.refresh());
    run(controller.refresh());
    // The failed read keeps the three rows and only sets an error that names the status.
    QCOMPARE(controller.rows().size(), 3);
    QCOMPARE(controller.error(), u"The actions could not be read (500)."_s);
    run(controller.refresh());
    // An empty successful listing is taken as real data: the rows go and the error clears.
    QVERIFY(controller.rows().isEmpty());
    QVERIFY(controller.error().isEmpty());
}

void TestEventActionsController::sendsGateCommands()
{
    Fixture f;
    f.gateway.route("POST", "/api/gate/command",
        FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(150ms));
    GateCommander commander(&f.client);
    // press() takes the action, gate and object. The body maps them to "action", "gateId" and
    // "objectId".
    commander.press(u"open"_s, u"drive"_s, u"gate-obj"_s);
    QCOMPARE(commander.pressingAction(), u"open"_s);
    commander.press(u"close"_s, u"drive"_s, u"gate-obj"_s); // ignored while busy
    // Busy lasts until the delayed reply, so the close press was dropped and only one request
    // exists.
    QTRY_VERIFY(!commander.isBusy());
    const QList<FakeRequest> sent = f.gateway.requests("/api/gate/command");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), (QJsonObject{{"gateId", "drive"}, {"action", "open"}, {"objectId", "gate-obj"}}));
}

// A 403 text is reported as it stands, a 500 without text gets the fixed text with the status, and
// a dropped connection gets the unreachable text.
void TestEventActionsController::reportsGateCommandFailures_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << FakeReply::json(403, QJsonObject{{"error", "Gate is locked"}}) << "Gate is locked";
    QTest::newRow("no text") << FakeReply::json(500, QJsonObject{}) << "Gate command failed (500).";
    QTest::newRow("dropped") << FakeReply::dropConnection() << "The gateway could not be reached.";
}

void TestEventActionsController::reportsGateCommandFailures()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    Fixture f;
    f.gateway.route("POST", "/api/gate/command", reply);
    GateCommander commander(&f.client);
    QSignalSpy failed(&commander, &GateCommander::failed);
    // failed() must fire exactly once, with the message as its first argument, and busy must be
    // cleared afterwards.
    run(commander.press(u"stop"_s, u"drive"_s, u"gate-obj"_s));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QVERIFY(!commander.isBusy());
}

void TestEventActionsController::gateCommandTimesOut()
{
    Fixture f;
    // noAnswer never replies, so only the client's own limit can end the press.
    f.gateway.route("POST", "/api/gate/command", FakeReply::noAnswer());
    GateCommander commander(&f.client);
    QSignalSpy failed(&commander, &GateCommander::failed);
    commander.press(u"open"_s, u"drive"_s, u"gate-obj"_s);
    // The endpoint's own limit is 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 20000);
    QVERIFY(!commander.isBusy());
    QVERIFY(!failed.first().first().toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestEventActionsController)
#include "tst_event_actions_controller.moc"
