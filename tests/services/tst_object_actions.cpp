/*
 * Drives ObjectActions against a fake gateway: taps and press/release on dashboard objects become
 * gateway requests, host calls and optimistic changes to live values. Each Fixture logs in first,
 * clears the recorded requests, seeds a LiveValueStore from a small project and builds
 * ObjectActions over the client, store, project and a RecordingHost. A test then taps an object
 * and checks three outputs: the requests the fake gateway saw, the host log, and the value the
 * store now shows. Replies arrive through the event loop, so checks wait with QTRY_* or pump, also
 * letting the 150 ms integration settle time pass.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "models/project_config.h"
#include "services/actions/object_actions.h"
#include "services/gateway/gateway_client.h"
#include "services/live/live_value_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// QJsonDocument::fromJson yields a null document on malformed text, so a typo in a literal gives
// an empty object rather than a failure here.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The reply body the fake gateway returns for an accepted request.
const QJsonObject kSuccess{{QStringLiteral("success"), true}};

// The dashboard as the actions see it, writing down what it was asked.
class RecordingHost final : public ObjectActionHost {
public:
    // Each host call appends one line here, for example "navigate top-b" or "popup switch o", so
    // tests can compare the whole sequence.
    QStringList log;
    // isPageHidden answers from this set, which lets tests hide panels between taps.
    QSet<QString> hiddenPages;
    // Kept so a test can read the object passed to the popup and call its onValue callback later.
    std::optional<PopupRequest> lastPopup;

    void navigateToPage(const QString &pageId) override { log << QStringLiteral("navigate ") + pageId; }
    void goBackToPreviousPage() override { log << QStringLiteral("back"); }
    void openPopup(const PopupRequest &request) override
    {
        lastPopup = request;
        log << QStringLiteral("popup %1 %2").arg(popupName(request.kind), request.object.id());
    }
    void showMessage(const QString &text) override { log << QStringLiteral("message ") + text; }
    void handleSessionExpired() override { log << QStringLiteral("session expired"); }
    bool isPageHidden(const QString &pageId) const override { return hiddenPages.contains(pageId); }

    // Gives the word each popup kind logs as, matching the expectedHost strings in the data rows.
    static QString popupName(PopupKind kind)
    {
        switch (kind) {
        case PopupKind::Dimmer: return QStringLiteral("dimmer");
        case PopupKind::Switch: return QStringLiteral("switch");
        case PopupKind::Hvac: return QStringLiteral("hvac");
        case PopupKind::Rgb: return QStringLiteral("rgb");
        case PopupKind::Shutter: return QStringLiteral("shutter");
        case PopupKind::Fan: return QStringLiteral("fan");
        case PopupKind::Camera: return QStringLiteral("camera");
        case PopupKind::ZigbeeLight: return QStringLiteral("zigbee-light");
        case PopupKind::HueLight: return QStringLiteral("hue-light");
        case PopupKind::HueLevel: return QStringLiteral("hue-level");
        case PopupKind::LutronLevel: return QStringLiteral("lutron-level");
        case PopupKind::LutronShutter: return QStringLiteral("lutron-shutter");
        }
        return {};
    }
};

// A panel with a top-level page "top-a" and its sub-page "home" (where the
// objects under test sit), a second top-level page "top-b", and a Zigbee
// two-gang device whose gangs follow "zb-1" and "zb-2".
ProjectConfig projectWith(const QJsonObject &object)
{
    // Every object under test is placed on "home", the sub-page of top-a.
    QJsonObject placed = object;
    placed.insert(QStringLiteral("pageId"), QStringLiteral("home"));
    // The device's first gang follows value zb-1 and its second zb-2. Zigbee switches whose
    // groupAddress names one of these are routed to this device's ieeeAddr.
    const QJsonObject zigbee = json(R"({"devices": [
        {"ieeeAddr": "0x00124b0001", "onOffValueId": "zb-1", "twoGang": true, "onOff2ValueId": "zb-2"}]})");
    const QJsonObject project{
        {QStringLiteral("navigationPages"), QJsonArray{json(R"({"id": "top-a", "name": "A"})"),
                                                        json(R"({"id": "home", "name": "Home", "parentPageId": "top-a"})"),
                                                        json(R"({"id": "top-b", "name": "B"})")}},
        {QStringLiteral("smartObjects"), QJsonArray{placed}},
        {QStringLiteral("systemFunctions"), QJsonObject{{QStringLiteral("zigbee"), zigbee}}},
    };
    // ProjectConfig::fromJson expects the project nested under a "project" key.
    return ProjectConfig::fromJson(QJsonObject{{QStringLiteral("project"), project}});
}

// Members are built in declaration order, so gateway and test must come before client, which is
// built from the gateway's URL and the test context.
struct Fixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};
    LiveValueStore store;
    RecordingHost host;
    ProjectConfig project;
    // Held by pointer because ObjectActions is built from the client, store, project and host only
    // after the project has been set in the constructor body.
    std::unique_ptr<ObjectActions> actions;
    SmartObject object;

    explicit Fixture(const QJsonObject &objectJson)
    {
        // This device id shows up in requests as sourceDeviceId and as the prefix of eventId.
        test.preferences->setValue(QStringLiteral("gateway_device_id_v1"), QStringLiteral("panel-7"));
        // Login runs before the project is seeded so the client has a token. clearRequests then
        // drops the login call, so sent() counts only what the actions send.
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"))));
        run(client.login(QStringLiteral("ana"), QStringLiteral("secret")));
        gateway.clearRequests();

        project = projectWith(objectJson);
        // The store gets its own copies of the project's objects. The object is read back later
        // through live() and shown().
        store.seed(project, false, false);
        ObjectActions::Timing timing;
        // Integration toggles stay pending this long after the gateway answers, and several tests
        // pump 150 ms to outlast it.
        timing.integrationSettle = 150ms;
        actions = std::make_unique<ObjectActions>(client, store, project, host, timing);
        // A copy as configured. Later taps pass live() so that they act on the value currently
        // shown.
        object = project.smartObjects().first();
    }

    // Dereferences without a check, so the object must still be in the store.
    SmartObject live() const { return *store.object(object.id()); }
    QList<FakeRequest> sent() const { return gateway.requests(); }
    int sentCount() const { return int(gateway.requests().size()); }
    // The value the page shows now; -1 when it shows none.
    double shown() const { return live().displayValue().value_or(-1); }
};

} // namespace

class TestObjectActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tapDoesWhatTheRoleSays_data();
    void tapDoesWhatTheRoleSays();
    void uiCommandCarriesAFreshRequestId();
    void defaultPanelSkipsHiddenPages();
    void knxToggleShowsAtOnceAndIgnoresTapsWhileInFlight();
    void failedToggleIsPutBackWithTheReason_data();
    void failedToggleIsPutBackWithTheReason();
    void integrationToggleStaysPendingUntilSettled();
    void lutronToggleSetsFullLevel();
    void zigbeeToggleAddressesTheGangOfItsValue_data();
    void zigbeeToggleAddressesTheGangOfItsValue();
    void zigbeeSwitchWithoutDeviceSaysSo();
    void pressAndReleaseSendThePlan_data();
    void pressAndReleaseSendThePlan();
    void failedPressIsPutBack();
    void pressOnANonKnxSwitchSaysSo();
    void lostSessionGoesToTheHost_data();
    void lostSessionGoesToTheHost();
    void failedBroadcastIsIgnored();
    void popupValueUpdatesTheLiveCopy();
};

// Each row gives an object's JSON, the host calls a tap should cause, and the single request path
// and body it should send. An empty path means no request at all, and an empty body means the body
// is not compared.
void TestObjectActions::tapDoesWhatTheRoleSays_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QStringList>("expectedHost");
    QTest::addColumn<QByteArray>("expectedPath");
    QTest::addColumn<QByteArray>("expectedBody");

    const QStringList none;
    // change-ui-page-client only navigates on this panel, so nothing goes to the gateway.
    QTest::newRow("page change") << QByteArray(R"({"id": "o", "systemCommandId": "change-ui-page-client", "commandParameters": {"pageId": "top-b"}})")
        << QStringList{"navigate top-b"} << QByteArray() << QByteArray();
    // An empty pageId falls back to functionId as the target.
    QTest::newRow("page change by function id") << QByteArray(R"({"id": "o", "systemCommandId": "change-ui-page-client", "commandParameters": {"pageId": "", "functionId": "top-b"}})")
        << QStringList{"navigate top-b"} << QByteArray() << QByteArray();
    // A pageId that is not a string counts as no target, so the tap opens the default panel,
    // top-a: the first top-level page, since home is a sub-page.
    QTest::newRow("page change without target opens the default panel") << QByteArray(R"({"id": "o", "systemCommandId": "change-ui-page-client", "commandParameters": {"pageId": 3}})")
        << QStringList{"navigate top-a"} << QByteArray() << QByteArray();
    // The -all variant navigates locally and also broadcasts the page to other panels, naming this
    // panel and the object.
    QTest::newRow("page change for all panels also tells the gateway") << QByteArray(R"({"id": "o", "systemCommandId": "change-ui-page-all", "commandParameters": {"pageId": "top-b"}})")
        << QStringList{"navigate top-b"} << QByteArray("/api/ui/navigate")
        << QByteArray(R"({"pageId":"top-b","sourceDeviceId":"panel-7","objectId":"o"})");
    QTest::newRow("knx switch with popup") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "usePopup": true})")
        << QStringList{"popup switch o"} << QByteArray() << QByteArray();
    // A time schedule makes the tap open the popup even without usePopup.
    QTest::newRow("knx switch with a time schedule opens the popup, not a toggle") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "timeSchedule": true})")
        << QStringList{"popup switch o"} << QByteArray() << QByteArray();
    QTest::newRow("knx dimmer") << QByteArray(R"({"id": "o", "type": "dimmer-light", "protocol": "KNX"})") << QStringList{"popup dimmer o"} << QByteArray() << QByteArray();
    QTest::newRow("knx hvac") << QByteArray(R"({"id": "o", "type": "hvac", "protocol": "KNX"})") << QStringList{"popup hvac o"} << QByteArray() << QByteArray();
    QTest::newRow("knx rgb") << QByteArray(R"({"id": "o", "type": "rgb-lamp", "protocol": "KNX"})") << QStringList{"popup rgb o"} << QByteArray() << QByteArray();
    QTest::newRow("knx shutter") << QByteArray(R"({"id": "o", "type": "roller-shutter", "protocol": "KNX"})") << QStringList{"popup shutter o"} << QByteArray() << QByteArray();
    QTest::newRow("knx fan") << QByteArray(R"({"id": "o", "type": "ceiling-fan", "protocol": "KNX"})") << QStringList{"popup fan o"} << QByteArray() << QByteArray();
    QTest::newRow("camera") << QByteArray(R"({"id": "o", "type": "camera"})") << QStringList{"popup camera o"} << QByteArray() << QByteArray();
    // For rgb-lamp the protocol picks the popup: Zigbee, Hue and Lutron each have their own kind,
    // and KNX uses the plain rgb popup.
    QTest::newRow("zigbee rgb lamp") << QByteArray(R"({"id": "o", "type": "rgb-lamp", "protocol": "Zigbee"})") << QStringList{"popup zigbee-light o"} << QByteArray() << QByteArray();
    QTest::newRow("hue rgb lamp") << QByteArray(R"({"id": "o", "type": "rgb-lamp", "protocol": "Hue", "fieldBindings": {"deviceId": "h1"}})")
        << QStringList{"popup hue-light o"} << QByteArray() << QByteArray();
    QTest::newRow("hue dimmer") << QByteArray(R"({"id": "o", "type": "dimmer-light", "protocol": "Hue", "fieldBindings": {"deviceId": "h1"}})")
        << QStringList{"popup hue-level o"} << QByteArray() << QByteArray();
    QTest::newRow("lutron rgb lamp") << QByteArray(R"({"id": "o", "type": "rgb-lamp", "protocol": "Lutron", "fieldBindings": {"deviceId": "l1"}})")
        << QStringList{"popup lutron-level o"} << QByteArray() << QByteArray();
    QTest::newRow("lutron shutter") << QByteArray(R"({"id": "o", "type": "roller-shutter", "protocol": "Lutron", "fieldBindings": {"deviceId": "l1"}})")
        << QStringList{"popup lutron-shutter o"} << QByteArray() << QByteArray();
    // The numeric value 4 is sent as the string "4".
    QTest::newRow("can command") << QByteArray(R"({"id": "o", "systemCommandId": "can-run-command", "commandParameters": {"canCommandId": "c9", "value": 4}})")
        << none << QByteArray("/api/can/command") << QByteArray(R"({"canCommandId":"c9","value":"4","objectId":"o"})");
    // Missing command parameters produce a message and no request.
    QTest::newRow("can command not chosen") << QByteArray(R"({"id": "o", "systemCommandId": "can-run-command"})")
        << QStringList{"message Choose the CAN command for this button in the Configurator."} << QByteArray() << QByteArray();
    QTest::newRow("back") << QByteArray(R"({"id": "o", "systemCommandId": "navigate-back-previous-page"})") << QStringList{"back"} << QByteArray() << QByteArray();
    // The body is not compared because it carries an eventId derived from the clock.
    // uiCommandCarriesAFreshRequestId checks it.
    QTest::newRow("ui command") << QByteArray(R"({"id": "o", "systemCommandId": "toggle-object-visibility-all", "commandParameters": {"objectId": "x"}})")
        << none << QByteArray("/api/ui/command") << QByteArray();
    QTest::newRow("network command") << QByteArray(R"({"id": "o", "systemCommandId": "network-wake-on-lan", "commandParameters": {"mac": "aa"}})")
        << none << QByteArray("/api/network-io/command") << QByteArray(R"({"commandId":"network-wake-on-lan","parameters":{"mac":"aa"},"objectId":"o"})");
    QTest::newRow("modbus run") << QByteArray(R"({"id": "o", "systemCommandId": "modbus-run-command", "commandParameters": {"modbusCommandId": "m1"}})")
        << none << QByteArray("/api/modbus/command") << QByteArray(R"({"commandId":"m1","objectId":"o"})");
    QTest::newRow("modbus write") << QByteArray(R"({"id": "o", "systemCommandId": "modbus-write-value", "commandParameters": {"modbusValueId": "v1", "value": "7"}})")
        << none << QByteArray("/api/modbus/write") << QByteArray(R"({"valueId":"v1","value":"7","objectId":"o"})");
    QTest::newRow("modbus datapoint not chosen") << QByteArray(R"({"id": "o", "label": "Pump", "systemCommandId": "modbus-write-value"})")
        << QStringList{"message Choose the Modbus datapoint for Pump in the Configurator."} << QByteArray() << QByteArray();
    QTest::newRow("modbus command not chosen") << QByteArray(R"({"id": "o", "systemCommandId": "modbus-run-command"})")
        << QStringList{"message Choose the Modbus command for this button in the Configurator."} << QByteArray() << QByteArray();
    QTest::newRow("integration command") << QByteArray(R"({"id": "o", "systemCommandId": "ir-send", "commandParameters": {"code": "x"}})")
        << none << QByteArray("/api/integration/command") << QByteArray(R"({"commandId":"ir-send","parameters":{"code":"x"},"objectId":"o"})");
    // The group address is trimmed, and the command id's dpt-17 suffix becomes dpt "17.001".
    QTest::newRow("knx send command") << QByteArray(R"({"id": "o", "systemCommandId": "knx-send-scene-number-dpt-17", "commandParameters": {"groupAddress": " 5/0/1 ", "value": 12}})")
        << none << QByteArray("/knx/write") << QByteArray(R"({"connection":{},"groupAddress":"5/0/1","dpt":"17.001","value":12})");
    QTest::newRow("knx send command without address") << QByteArray(R"({"id": "o", "systemCommandId": "knx-send-bit-dpt-1"})")
        << QStringList{"message Set a KNX group address for Action."} << QByteArray() << QByteArray();
    // A KNX switch without a popup toggles: its missing displayValue counts as off, so 1 is
    // written.
    QTest::newRow("knx switch toggles") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1"})")
        << none << QByteArray("/knx/write") << QByteArray(R"({"connection":{},"groupAddress":"1/1/1","dpt":"1.001","value":1})");
    // A scene is written in its own KNX type, DPT 5 as "5.001". The shown 3 counts as on, so the
    // toggle writes 0.
    QTest::newRow("knx scene toggles in its own type") << QByteArray(R"({"id": "o", "type": "scene", "protocol": "KNX", "groupAddress": "1/1/2", "knxDataType": "DPT 5", "displayValue": 3})")
        << none << QByteArray("/knx/write") << QByteArray(R"({"connection":{},"groupAddress":"1/1/2","dpt":"5.001","value":0})");
    // A label is not actionable: no request and no host call.
    QTest::newRow("a plain label") << QByteArray(R"({"id": "o", "type": "label", "label": "Hello"})") << none << QByteArray() << QByteArray();
}

void TestObjectActions::tapDoesWhatTheRoleSays()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, expectedPath);
    QFETCH(QByteArray, expectedBody);
    Fixture f(json(object));
    // Every path a row might use answers success, so a row that sends to the wrong path is still
    // caught by the path comparison.
    for (const char *path : {"/api/can/command", "/api/ui/command", "/api/ui/navigate", "/api/network-io/command",
                             "/api/modbus/command", "/api/modbus/write", "/api/integration/command", "/knx/write"})
        f.gateway.route("POST", path, FakeReply::json(200, kSuccess));

    f.actions->handleObjectTap(f.object);

    if (expectedPath.isEmpty()) {
        // For rows that send nothing, the wait lasts as long as the integration settle time, so a
        // delayed request would still be counted.
        pump(150ms);
        QCOMPARE(f.sentCount(), 0);
    } else {
        QTRY_COMPARE(f.sentCount(), 1);
        QCOMPARE(f.sent().first().path, expectedPath);
        if (!expectedBody.isEmpty())
            QCOMPARE(f.sent().first().body, expectedBody);
    }
    // Lets any late host call land before the log is compared with the expectedHost column.
    pump(50ms);
    QTEST(f.host.log, "expectedHost");
}

void TestObjectActions::uiCommandCarriesAFreshRequestId()
{
    Fixture f(json(R"({"id": "o", "systemCommandId": "show-popup-client", "commandParameters": {"popupId": "pp"}})"));
    f.gateway.route("POST", "/api/ui/command", FakeReply::json(200, kSuccess));
    // Fixes the clock so the eventId can be predicted. The extra 123 given to the clock must show
    // up as the eventId's last digits.
    f.test.clock->set(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC), 123);

    f.actions->handleObjectTap(f.object);

    QTRY_COMPARE(f.sentCount(), 1);
    const QJsonObject body = f.sent().first().json();
    QCOMPARE(body.value(QStringLiteral("commandId")).toString(), QStringLiteral("show-popup-client"));
    QCOMPARE(body.value(QStringLiteral("parameters")).toObject(), json(R"({"popupId": "pp"})"));
    // eventId is the device id, a dash and the clock's microseconds since the epoch.
    QCOMPARE(body.value(QStringLiteral("eventId")).toString(),
             QStringLiteral("panel-7-") + QString::number(f.test.clock->microsecondsSinceEpoch()));
    QVERIFY(body.value(QStringLiteral("eventId")).toString().endsWith(QLatin1String("123")));
}

void TestObjectActions::defaultPanelSkipsHiddenPages()
{
    Fixture f(json(R"({"id": "o", "systemCommandId": "change-ui-page-client"})"));
    // With nothing hidden the default panel is top-a, the first top-level page.
    QCOMPARE(f.actions->defaultPanelId().value_or(QString()), QStringLiteral("top-a"));

    f.host.hiddenPages = {QStringLiteral("top-a")};
    // top-a hidden: the tap without a pageId goes to the next top-level page, top-b.
    f.actions->handleObjectTap(f.object);
    QCOMPARE(f.host.log, QStringList{"navigate top-b"});

    // With every panel hidden there is nowhere to go, and the page change
    // is not sent on as a UI command either.
    f.host.hiddenPages = {QStringLiteral("top-a"), QStringLiteral("top-b")};
    f.host.log.clear();
    // With every top-level page hidden there is no default panel.
    QVERIFY(!f.actions->defaultPanelId());
    f.actions->handleObjectTap(f.object);
    pump(100ms);
    QCOMPARE(f.host.log, QStringList());
    QCOMPARE(f.sentCount(), 0);
}

void TestObjectActions::knxToggleShowsAtOnceAndIgnoresTapsWhileInFlight()
{
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "displayValue": 0})"));
    // The reply is held back 300 ms so the write stays in flight while the test taps again and
    // applies a snapshot.
    f.gateway.route("POST", "/knx/write", FakeReply::json(200, kSuccess).afterDelay(300ms));

    f.actions->handleObjectTap(f.object);
    // The new value is shown before the gateway answers, and the object is marked pending.
    QCOMPARE(f.shown(), 1.0);
    QVERIFY(f.store.isWritePending(f.object.id()));

    // A snapshot with the old value must not undo the tap while it is on its way.
    f.store.applySnapshot(json(R"({"knxValues": {"1/1/1": {"value": 0, "timestamp": "2026-03-01T12:00:00Z"}}})"));
    QCOMPARE(f.shown(), 1.0);

    // A second tap while the write is pending is ignored: no second request and no change shown.
    f.actions->handleObjectTap(f.live());
    QTRY_VERIFY(!f.store.isWritePending(f.object.id()));
    QCOMPARE(f.shown(), 1.0);
    QCOMPARE(f.sentCount(), 1);
    // The one request sent carried the first tap's value, 1.
    QCOMPARE(f.sent().first().json().value(QStringLiteral("value")), QJsonValue(1));
    QCOMPARE(f.host.log, QStringList());

    // Confirmed and no longer pending: the next tap switches it off again.
    f.actions->handleObjectTap(f.live());
    // Once the write is confirmed the tap works again: 0 is shown at once and written.
    QCOMPARE(f.shown(), 0.0);
    QTRY_COMPARE(f.sentCount(), 2);
    QCOMPARE(f.sent().last().json().value(QStringLiteral("value")), QJsonValue(0));
}

void TestObjectActions::failedToggleIsPutBackWithTheReason_data()
{
    // Each row gives an object starting at displayValue 1, the path its toggle uses, a failing
    // reply, and the message expected on the host. An empty message means any non-empty text will
    // do.
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("expectedMessage");

    // success:false with HTTP 200 still counts as a failure.
    QTest::newRow("knx write refused") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "displayValue": 1})")
        << QByteArray("/knx/write") << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), false}})
        << QStringLiteral("Write was not accepted by the gateway.");
    // zb-1 maps to the fixture's Zigbee device, so the state is posted under its ieeeAddr. The
    // error field of the reply is shown as the message.
    QTest::newRow("zigbee device fails") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "Zigbee", "groupAddress": "zb-1", "displayValue": 1})")
        << QByteArray("/api/zigbee/device/0x00124b0001/state")
        << FakeReply::json(500, QJsonObject{{QStringLiteral("error"), QStringLiteral("Device is offline.")}})
        << QStringLiteral("Device is offline.");
    // A failed status without an error text gets a message with the status code.
    QTest::newRow("hue command fails") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "Hue", "fieldBindings": {"deviceId": "h1"}, "displayValue": 1})")
        << QByteArray("/api/integration/command") << FakeReply::json(502, QJsonObject()) << QStringLiteral("Command failed (502).");
    QTest::newRow("gateway answers nothing useful") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "displayValue": 1})")
        << QByteArray("/knx/write") << FakeReply::dropConnection() << QString();
}

void TestObjectActions::failedToggleIsPutBackWithTheReason()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, path);
    QFETCH(FakeReply, reply);
    QFETCH(QString, expectedMessage);
    Fixture f(json(object));
    // Only the row's own path is routed.
    f.gateway.route("POST", path, reply);

    f.actions->handleObjectTap(f.object);
    // The optimistic 0 is shown before the failure arrives.
    QCOMPARE(f.shown(), 0.0);

    QTRY_COMPARE(int(f.host.log.size()), 1);
    // After the failure the old value 1 is put back, and a single message is shown.
    QCOMPARE(f.shown(), 1.0);
    QVERIFY(f.host.log.first().startsWith(QLatin1String("message ")));
    if (!expectedMessage.isEmpty())
        QCOMPARE(f.host.log.first(), QStringLiteral("message ") + expectedMessage);
    else
        QVERIFY(f.host.log.first().size() > QStringLiteral("message ").size());
    QTRY_VERIFY(!f.store.isWritePending(f.object.id()));
}

void TestObjectActions::integrationToggleStaysPendingUntilSettled()
{
    // A Hue switch toggles through the integration command with its bound deviceId.
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "Hue", "fieldBindings": {"deviceId": "h1"}})"));
    f.gateway.route("POST", "/api/integration/command", FakeReply::json(200, kSuccess));

    f.actions->handleObjectTap(f.object);
    QCOMPARE(f.shown(), 1.0);
    QTRY_COMPARE(f.sentCount(), 1);
    QCOMPARE(f.sent().first().body,
             QByteArray(R"({"commandId":"hue-light-toggle","parameters":{"hueDeviceId":"h1"},"objectId":"o"})"));

    // The gateway has answered, but the lamp has not reported yet: a tap
    // now would toggle against a state nobody has seen.
    pump(40ms);
    QVERIFY(f.store.isWritePending(f.object.id()));
    f.actions->handleObjectTap(f.live());
    // The ignored tap leaves the optimistic 1 in place.
    QCOMPARE(f.shown(), 1.0);

    // Pending ends once the settle time has passed, and by then only the first tap was sent.
    QTRY_VERIFY(!f.store.isWritePending(f.object.id()));
    QCOMPARE(f.sentCount(), 1);
    QCOMPARE(f.host.log, QStringList());
}

void TestObjectActions::lutronToggleSetsFullLevel()
{
    // A Lutron switch is switched on through lutron-set-level with the full level, so the store
    // shows 100, not 1.
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "Lutron", "fieldBindings": {"deviceId": "l1"}})"));
    f.gateway.route("POST", "/api/integration/command", FakeReply::json(200, kSuccess));

    f.actions->handleObjectTap(f.object);

    QCOMPARE(f.shown(), 100.0);
    QTRY_COMPARE(f.sentCount(), 1);
    QCOMPARE(f.sent().first().body,
             QByteArray(R"({"commandId":"lutron-set-level","parameters":{"lutronDeviceId":"l1","value":100},"objectId":"o"})"));
}

void TestObjectActions::zigbeeToggleAddressesTheGangOfItsValue_data()
{
    QTest::addColumn<QString>("valueId");
    QTest::addColumn<QByteArray>("expectedBody");
    // The gang is chosen by which of the device's value ids the switch's groupAddress names:
    // onOffValueId gives channel 1, onOff2ValueId gives channel 2.
    QTest::newRow("first gang") << QStringLiteral("zb-1") << QByteArray(R"({"state":"on","channel":1})");
    QTest::newRow("second gang") << QStringLiteral("zb-2") << QByteArray(R"({"state":"on","channel":2})");
}

void TestObjectActions::zigbeeToggleAddressesTheGangOfItsValue()
{
    QFETCH(QString, valueId);
    QJsonObject object = json(R"({"id": "o", "type": "switch", "protocol": "Zigbee"})");
    // The value id is put into groupAddress, where the Zigbee switch keeps it.
    object.insert(QStringLiteral("groupAddress"), valueId);
    Fixture f(object);
    f.gateway.route("POST", "/api/zigbee/device/0x00124b0001/state", FakeReply::json(200, kSuccess));

    f.actions->handleObjectTap(f.object);

    QCOMPARE(f.shown(), 1.0);
    QTRY_COMPARE(f.sentCount(), 1);
    QTEST(f.sent().first().body, "expectedBody");
    QTRY_VERIFY(!f.store.isWritePending(f.object.id()));
    // Success keeps the optimistic value after pending ends.
    QCOMPARE(f.shown(), 1.0);
}

void TestObjectActions::zigbeeSwitchWithoutDeviceSaysSo()
{
    // zb-unknown matches no configured device, so the tap is refused straight away.
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "Zigbee", "groupAddress": "zb-unknown", "displayValue": 1})"));

    f.actions->handleObjectTap(f.object);

    QCOMPARE(f.host.log, QStringList{"message Switch is not linked to a configured Zigbee device."});
    // No optimistic change and nothing pending, because nothing was attempted.
    QCOMPARE(f.shown(), 1.0);
    QVERIFY(!f.store.isWritePending(f.object.id()));
    pump(50ms);
    QCOMPARE(f.sentCount(), 0);
}

void TestObjectActions::pressAndReleaseSendThePlan_data()
{
    // Each row gives a KNX switch with a switchingType, the write bodies press and release should
    // send in order, and the value shown afterwards.
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArrayList>("expectedBodies");
    QTest::addColumn<double>("shownAfterRelease");

    // on-press-off-release writes 1 on press and 0 on release, ending off.
    QTest::newRow("on while pressed") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "2/0/1", "switchingType": "on-press-off-release"})")
        << QByteArrayList{R"({"connection":{},"groupAddress":"2/0/1","dpt":"1.001","value":1})",
                          R"({"connection":{},"groupAddress":"2/0/1","dpt":"1.001","value":0})"}
        << 0.0;
    // value-on-press writes the shown value once, on press. "1 byte" maps to dpt 5.001.
    QTest::newRow("value on press only") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "2/0/2", "switchingType": "value-on-press", "knxDataType": "1 byte", "displayValue": 42})")
        << QByteArrayList{R"({"connection":{},"groupAddress":"2/0/2","dpt":"5.001","value":42})"} << 42.0;
    // value-on-release writes only on release. "2 byte float" maps to dpt 9.001.
    QTest::newRow("value on release only") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "2/0/3", "switchingType": "value-on-release", "knxDataType": "2 byte float", "displayValue": 21.5})")
        << QByteArrayList{R"({"connection":{},"groupAddress":"2/0/3","dpt":"9.001","value":21.5})"} << 21.5;
    // Without a group address neither press nor release sends anything, and 0 stays shown.
    QTest::newRow("without an address nothing is sent") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "switchingType": "on-press", "displayValue": 0})")
        << QByteArrayList{} << 0.0;
}

void TestObjectActions::pressAndReleaseSendThePlan()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArrayList, expectedBodies);
    QFETCH(double, shownAfterRelease);
    Fixture f(json(object));
    f.gateway.route("POST", "/knx/write", FakeReply::json(200, kSuccess));

    f.actions->handleSwitchPressStart(f.object);
    // The waits let each write finish before the next step, so the bodies come out in order and
    // nothing is pending at the end.
    pump(150ms);
    // The release gets the live copy, which carries the value the press left shown.
    f.actions->handleSwitchPressEnd(f.live());
    pump(150ms);

    QByteArrayList bodies;
    for (const FakeRequest &request : f.sent())
        bodies << request.body;
    QCOMPARE(bodies, expectedBodies);
    QCOMPARE(f.shown(), shownAfterRelease);
    QVERIFY(!f.store.isWritePending(f.object.id()));
    QCOMPARE(f.host.log, QStringList());
}

void TestObjectActions::failedPressIsPutBack()
{
    // on-press starts from 0, so the press shows 1 at once.
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "2/0/1", "switchingType": "on-press", "displayValue": 0})"));
    f.gateway.route("POST", "/knx/write", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), false}}));

    f.actions->handleSwitchPressStart(f.object);
    QCOMPARE(f.shown(), 1.0);

    QTRY_COMPARE(f.host.log, QStringList{"message Write was not accepted by the gateway."});
    // The refused write puts back the 0 shown before the press.
    QCOMPARE(f.shown(), 0.0);
}

void TestObjectActions::pressOnANonKnxSwitchSaysSo()
{
    // Only KNX switches support press and release. The label names the object in the message.
    Fixture f(json(R"({"id": "o", "type": "switch", "protocol": "Modbus", "label": "Pump", "groupAddress": "2/0/1", "switchingType": "on-press-off-release"})"));

    f.actions->handleSwitchPressStart(f.object);
    f.actions->handleSwitchPressEnd(f.object);

    pump(100ms);
    // Both press and release were called, yet the log holds exactly one message and nothing is
    // sent.
    QCOMPARE(f.host.log, QStringList{"message Pump is not a KNX control."});
    QCOMPARE(f.sentCount(), 0);
}

void TestObjectActions::lostSessionGoesToTheHost_data()
{
    // Each row gives an object, the path that will answer 401, and the value shown afterwards. No
    // value means the object shows none.
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<std::optional<double>>("shownAfter");

    // A lost session is not treated as a refused write: the optimistic 1 stays shown.
    QTest::newRow("knx toggle keeps what it showed") << QByteArray(R"({"id": "o", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "displayValue": 0})")
        << QByteArray("/knx/write") << std::optional<double>(1.0);
    QTest::newRow("can command") << QByteArray(R"({"id": "o", "systemCommandId": "can-run-command", "commandParameters": {"canCommandId": "c9"}})")
        << QByteArray("/api/can/command") << std::optional<double>();
    QTest::newRow("ui command") << QByteArray(R"({"id": "o", "systemCommandId": "close-popup-all", "commandParameters": {"popupId": "p"}})")
        << QByteArray("/api/ui/command") << std::optional<double>();
}

void TestObjectActions::lostSessionGoesToTheHost()
{
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, path);
    QFETCH(std::optional<double>, shownAfter);
    Fixture f(json(object));
    f.gateway.route("POST", path, FakeReply::json(401, QJsonObject()));

    f.actions->handleObjectTap(f.object);

    // A 401 goes to the host as a session expiry and not as a message.
    QTRY_COMPARE(f.host.log, QStringList{"session expired"});
    QCOMPARE(f.shown(), shownAfter.value_or(-1));
    // Pending is cleared even though the value is not rolled back.
    QVERIFY(!f.store.isWritePending(f.object.id()));
}

void TestObjectActions::failedBroadcastIsIgnored()
{
    Fixture f(json(R"({"id": "o", "systemCommandId": "change-ui-page-all", "commandParameters": {"pageId": "top-b"}})"));
    // The broadcast connection is dropped.
    f.gateway.route("POST", "/api/ui/navigate", FakeReply::dropConnection());

    f.actions->handleObjectTap(f.object);

    QTRY_VERIFY(f.sentCount() > 0);
    pump(150ms);
    // The local navigation already happened, and the failed broadcast adds no message to the log.
    QCOMPARE(f.host.log, QStringList{"navigate top-b"});
}

void TestObjectActions::popupValueUpdatesTheLiveCopy()
{
    // factor 1 keeps the KNX value as it is, so the snapshot's 20 should reach the popup
    // unchanged.
    Fixture f(json(R"({"id": "o", "type": "dimmer-light", "protocol": "KNX", "valueAddress": "3/0/1", "factor": 1})"));
    // The live value comes from valueAddress, and the popup is built from this live copy, not from
    // the configured object.
    f.store.applySnapshot(json(R"({"knxValues": {"3/0/1": {"value": 20, "timestamp": "2026-03-01T12:00:00Z"}}})"));

    f.actions->handleObjectTap(f.object);
    QVERIFY(f.host.lastPopup);
    QCOMPARE(f.host.lastPopup->object.displayValue().value_or(-1), 20.0);
    QVERIFY(f.host.lastPopup->onValue);

    // onValue writes into the store's copy, so the page shows 65.
    f.host.lastPopup->onValue(65);
    QCOMPARE(f.shown(), 65.0);

    // A project apply while the popup is open drops the object: nothing to update.
    f.store.seed(ProjectConfig(), false, false);
    // The call after the object is gone must not put it back into the store.
    f.host.lastPopup->onValue(10);
    QVERIFY(!f.store.object(f.object.id()));

    // Popups that show their own state get no value callback.
    Fixture hvac(json(R"({"id": "h", "type": "hvac", "protocol": "KNX"})"));
    hvac.actions->handleObjectTap(hvac.object);
    QVERIFY(hvac.host.lastPopup);
    QVERIFY(!hvac.host.lastPopup->onValue);
}

QTEST_GUILESS_MAIN(TestObjectActions)
#include "tst_object_actions.moc"
