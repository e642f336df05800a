/*
 * Checks how GatewayClient encodes command requests and classifies their failures, using a
 * FakeGateway. The fixture signs in first so requests carry the bearer token. failureOf reduces an
 * operation's outcome to one string, marking lost sessions with "auth: ". Cases cover exact body
 * bytes, how each endpoint family maps statuses to messages, a network monitor that answers 404,
 * quiet operations that return empty instead of throwing, repeated query keys, and
 * percent-encoding of ids in paths.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

// Requests are not cleared after login. Lookups filter by path, so the login request does not
// appear in them.
struct Fixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};

    Fixture()
    {
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"))));
        run(client.login(QStringLiteral("ana"), QStringLiteral("secret")));
    }
    // Returns the last request to a path, or an empty FakeRequest, so a test with no request
    // compares against empty fields instead of failing on an empty list.
    FakeRequest only(const QByteArray &path) const
    {
        const auto requests = gateway.requests(path);
        return requests.isEmpty() ? FakeRequest{} : requests.last();
    }
};

// Catch clauses are tried in order, so auth failures get their prefix before the general handler.
// Any other exception type propagates and fails the test.
QString failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const GatewayAuthException &error) {
        return QStringLiteral("auth: ") + error.message();
    } catch (const GatewayException &error) {
        return error.message();
    }
    // Reached only when the operation returned normally.
    return QStringLiteral("no failure");
}

} // namespace

class TestGatewayCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodiesKeepTheirKeyOrder_data();
    void bodiesKeepTheirKeyOrder();
    void judgesEachFamily_data();
    void judgesEachFamily();
    void upsCommandWithoutStatusDecodesEmpty();
    void networkMonitorNotInstalled();
    void quietOperationsNeverRaise();
    void capturesAskForEveryDevice();
    void idsInPathsStayOneSegment();
};

// Bodies are compared as exact bytes, so key order and omitted keys both matter.
void TestGatewayCommands::bodiesKeepTheirKeyOrder_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<std::function<QCoro::Task<>(GatewayClient &)>>("operation");
    QTest::addColumn<QByteArray>("expectedBody");

    using Op = std::function<QCoro::Task<>(GatewayClient &)>;
    // Op wraps each call so rows with different signatures fit one column.
    QTest::newRow("modbus write") << QByteArray("/api/modbus/write")
        << Op([](GatewayClient &c) { return c.runModbusAction(QStringLiteral("mv-1"), false, QStringLiteral("o1"), QStringLiteral("7")); })
        << QByteArray(R"({"valueId":"mv-1","value":"7","objectId":"o1"})");
    // The true flag selects /command, whose body leaves out the value "1".
    QTest::newRow("modbus command") << QByteArray("/api/modbus/command")
        << Op([](GatewayClient &c) { return c.runModbusAction(QStringLiteral("mc-1"), true, QStringLiteral("o1"), QStringLiteral("1")); })
        << QByteArray(R"({"commandId":"mc-1","objectId":"o1"})");
    // A missing CAN value is written as JSON null, not omitted.
    QTest::newRow("can without value") << QByteArray("/api/can/command")
        << Op([](GatewayClient &c) { return c.runCanAction(QStringLiteral("can-9"), std::nullopt, QStringLiteral("o2")); })
        << QByteArray(R"({"canCommandId":"can-9","value":null,"objectId":"o2"})");
    // Only the fields that were set are sent.
    QTest::newRow("ac unit with only a set-point") << QByteArray("/api/ac/control")
        << Op([](GatewayClient &c) {
               GatewayClient::AcControl control;
               control.setpoint = 22.5;
               return c.setAcUnitControl(QStringLiteral("ac-unit-0"), control);
           })
        << QByteArray(R"({"unitId":"ac-unit-0","setpoint":22.5})");
    // "on" becomes "state":"on". The colour object carries b:0 for the unset blue, and its keys
    // come out as b, g, r.
    QTest::newRow("zigbee light colour") << QByteArray("/api/zigbee-light/lamp-1/state")
        << Op([](GatewayClient &c) {
               GatewayClient::ZigbeeLightState state;
               state.on = true;
               state.red = 255;
               state.green = 10;
               return c.setZigbeeLightState(QStringLiteral("lamp-1"), state);
           })
        << QByteArray(R"({"state":"on","color":{"b":0,"g":10,"r":255}})");
}

void TestGatewayCommands::bodiesKeepTheirKeyOrder()
{
    QFETCH(QByteArray, path);
    QFETCH(std::function<QCoro::Task<>(GatewayClient &)>, operation);
    Fixture f;
    f.gateway.route("POST", path, FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
    run(operation(f.client));
    const FakeRequest request = f.only(path);
    QTEST(request.body, "expectedBody");
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer t0ken"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
}

void TestGatewayCommands::judgesEachFamily_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<std::function<QCoro::Task<>(GatewayClient &)>>("operation");
    QTest::addColumn<QString>("expected");

    using Op = std::function<QCoro::Task<>(GatewayClient &)>;
    // Each family judges answers differently. Gate: a 403 is a plain failure and a 401 is a lost
    // session. AC: a 403 is a lost session and a 500 has fixed text without the status. Status
    // reads and modbus name the status.
    const Op gate = [](GatewayClient &c) { return c.runGateCommand(QStringLiteral("g1"), QStringLiteral("open"), QStringLiteral("o")); };
    const Op modbus = [](GatewayClient &c) { return c.runModbusAction(QStringLiteral("m"), false, QStringLiteral("o"), QStringLiteral("1")); };
    const Op ac = [](GatewayClient &c) { return c.resetAcFilter(QStringLiteral("u1")); };
    // These two are coroutines that drop their results so they match Op's Task<>.
    const Op ups = [](GatewayClient &c) -> QCoro::Task<> { co_await c.fetchUpsStatus(); };
    const Op media = [](GatewayClient &c) -> QCoro::Task<> { co_await c.fetchMediaToken(QStringLiteral("camera"), QStringLiteral("c1")); };

    QTest::newRow("gate 403 with error is a plain failure") << QByteArray("/api/gate/command")
        << FakeReply::json(403, QJsonObject{{QStringLiteral("error"), QStringLiteral("Gate is locked.")}}) << gate << "Gate is locked.";
    // The 401 is judged by status alone; the HTML body is not parsed.
    QTest::newRow("gate 401 is a lost session, even as HTML") << QByteArray("/api/gate/command")
        << FakeReply::text(401, "<html>login</html>") << gate << "auth: Session expired - sign in again.";
    QTest::newRow("modbus 200 without success") << QByteArray("/api/modbus/write")
        << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), false}}) << modbus << "Modbus write failed (200).";
    QTest::newRow("ac 403 is a lost session") << QByteArray("/api/ac/filter-reset")
        << FakeReply::json(403, QJsonObject{}) << ac << "auth: Session expired - sign in again.";
    QTest::newRow("ac 500 has the fixed text") << QByteArray("/api/ac/filter-reset")
        << FakeReply::json(500, QJsonObject{}) << ac << "Filter reset failed.";
    QTest::newRow("status read 502") << QByteArray("/api/ups/status")
        << FakeReply::text(502, "Bad Gateway") << ups << "Failed to load UPS status (502).";
    // A non-string token counts as no token.
    QTest::newRow("media token that is a number") << QByteArray("/api/media/token")
        << FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("token"), 5}}) << media
        << "Media token is not available.";
}

void TestGatewayCommands::judgesEachFamily()
{
    QFETCH(QByteArray, path);
    QFETCH(FakeReply, reply);
    QFETCH(std::function<QCoro::Task<>(GatewayClient &)>, operation);
    Fixture f;
    // Only the UPS status read is a GET.
    f.gateway.route(path.startsWith("/api/ups/status") ? "GET" : "POST", path, reply);
    QTEST(failureOf([&] { run(operation(f.client)); }), "expected");
}

void TestGatewayCommands::upsCommandWithoutStatusDecodesEmpty()
{
    Fixture f;
    f.gateway.route("POST", "/api/ups/control", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
    // An answer without "status" decodes the same as an empty object.
    const UpsStatus status = run(f.client.sendUpsCommand(QStringLiteral("test")));
    QVERIFY(status == UpsStatus::fromJson({}));
    QCOMPARE(f.only("/api/ups/control").body, QByteArray(R"({"command":"test"})"));
}

void TestGatewayCommands::networkMonitorNotInstalled()
{
    Fixture f;
    // Both monitor endpoints answer 404, as if the monitor were not installed.
    f.gateway.route("GET", "/api/network/status", FakeReply::text(404, "Not Found"));
    f.gateway.route("GET", "/api/network/events", FakeReply::text(404, ""));
    const NetworkStatus status = run(f.client.fetchNetworkStatus());
    // The 404 is not an error: the status defaults to off, "unmonitored" and "unknown".
    QVERIFY(!status.enabled());
    QCOMPARE(status.internetState(), QStringLiteral("unmonitored"));
    QCOMPARE(status.severity(), QStringLiteral("unknown"));
    QVERIFY(run(f.client.fetchNetworkEvents()).isEmpty());
    // The events read always asks for 100.
    QCOMPARE(f.only("/api/network/events").query, QByteArray("limit=100"));
}

void TestGatewayCommands::quietOperationsNeverRaise()
{
    Fixture f;
    f.gateway.route("GET", "/api/history/query", FakeReply::json(500, QJsonObject{}));
    f.gateway.route("POST", "/api/switch-schedule/timers", FakeReply::text(200, "not json"));
    f.gateway.route("POST", "/api/intercom/missed-ring", FakeReply::dropConnection());
    // A 500 gives an empty result instead of an exception.
    QVERIFY(!run(f.client.fetchHistoryQuery(QStringLiteral("ch-1"), QStringLiteral("2026-12-15"), QStringLiteral("day"))));
    // An empty channel id returns empty without sending anything, so two calls leave one request.
    QVERIFY(!run(f.client.fetchHistoryQuery(QString(), QStringLiteral("2026-12-15"), QStringLiteral("day"))));
    QCOMPARE(f.gateway.requestCount("/api/history/query"), 1);
    // Non-JSON text with a 200 also gives an empty result.
    QVERIFY(!run(f.client.saveSwitchScheduleTimers(QStringLiteral("o"), {})));
    GatewayClient::IntercomEvent missed;
    missed.missed = true;
    // A dropped connection on the missed-ring report is swallowed.
    run(f.client.reportIntercomEvent(missed));
    run(f.client.hangupIntercomCall(QString()));
    // An empty media id sends no hang-up at all.
    QCOMPARE(f.gateway.requestCount("/api/client/intercom/hangup"), 0);
}

void TestGatewayCommands::capturesAskForEveryDevice()
{
    Fixture f;
    f.gateway.route("GET", "/api/intercom/captures", FakeReply::json(200, QJsonObject{{QStringLiteral("captures"), QJsonArray{}}}));
    run(f.client.fetchIntercomCaptures({QStringLiteral("door 1"), QStringLiteral("gate")}));
    // Each device is its own deviceId key, the space is encoded as %20, and limit=60 comes last.
    QCOMPARE(f.only("/api/intercom/captures").query, QByteArray("deviceId=door%201&deviceId=gate&limit=60"));
}

void TestGatewayCommands::idsInPathsStayOneSegment()
{
    Fixture f;
    // ':' and '/' are percent-encoded, so "00:11/../x" stays one path segment and ".." cannot
    // climb a level.
    f.gateway.route("POST", "/api/zigbee/device/00%3A11%2F..%2Fx/state", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
    run(f.client.writeZigbeeSwitch(QStringLiteral("00:11/../x"), true, 2));
    QCOMPARE(f.gateway.requestCount("/api/zigbee/device/00%3A11%2F..%2Fx/state"), 1);
    // true becomes "on", and the channel argument 2 passes through.
    QCOMPARE(f.only("/api/zigbee/device/00%3A11%2F..%2Fx/state").body, QByteArray(R"({"state":"on","channel":2})"));
}

QTEST_GUILESS_MAIN(TestGatewayCommands)
#include "tst_gateway_commands.moc"
