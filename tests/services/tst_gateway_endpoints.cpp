// Every command and status operation of the gateway client, one row each:
// the request it sends (method, path, query, body in key order, time-out)
// and how it takes a good answer, a refusal (403 with an "error" text) and a
// server failure (500 with an empty object). The rows are written from the
// gateway's documented endpoints, not from the client's code.
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "models/answer_reading.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/network_http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace Qt::Literals::StringLiterals;

using Operation = std::function<QCoro::Task<QString>(GatewayClient &)>;
// Every row's operation returns a Task<QString>, so rows with different result types compare one
// string.
Q_DECLARE_METATYPE(Operation)

namespace {

// Stands for an operation with no result that completed.
const QString kDone = u"done"_s;
// Stands for an empty optional or an empty list.
const QString kNothing = u"nothing"_s;
const QString kSessionExpired = u"auth: Session expired - sign in again."_s;

// What the test's requests carried, as the client handed them over: the
// fake gateway sees the bytes, this sees the time-out.
struct SentRequest {
    QByteArray method;
    QString path;
    // The client's time-out for this request, compared in milliseconds.
    std::chrono::milliseconds timeout;
};

// Wraps a NetworkHttpClient. It logs method, path and time-out, then forwards the request so the
// fake gateway still receives real bytes.
class RecordingClient final : public HttpClient {
public:
    explicit RecordingClient(QList<SentRequest> &sent) : m_sent(sent) {}

    QCoro::Task<std::unique_ptr<HttpResponse>> send(HttpRequest request) override
    {
        // The entry is appended before forwarding, so it exists even if the send fails.
        m_sent.append({request.method, request.url.path(), request.timeout});
        return m_inner.send(std::move(request));
    }
    void close() override { m_inner.close(); }

private:
    NetworkHttpClient m_inner;
    // Refers to a list owned by the fixture; the client appends but does not own it.
    QList<SentRequest> &m_sent;
};

struct Fixture {
    FakeGateway gateway;
    GatewayTestContext test;
    std::unique_ptr<GatewayClient> client;
    QList<SentRequest> sent;
    HttpClientFactory::Maker previous;

    Fixture()
    {
        // The factory must be installed before the GatewayClient is built, so the client sends
        // through RecordingClient. The previous maker is kept for the destructor.
        previous = HttpClientFactory::install([this] { return std::make_unique<RecordingClient>(sent); });
        // Set before the client exists. "panel-7" later shows up as sourceDeviceId in the UI
        // command and navigate bodies.
        test.preferences->setValue(u"gateway_device_id_v1"_s, u"panel-7"_s);
        client = std::make_unique<GatewayClient>(localSettings(gateway.baseUrl()), test.context());
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(u"t0ken"_s)));
        run(client->login(u"ana"_s, u"secret"_s));
        // Both records are cleared after login, so each row sees only its own request in both
        // lists.
        gateway.clearRequests();
        sent.clear();
    }
    // Restores the factory that was in place before.
    ~Fixture() { HttpClientFactory::install(previous); }
};

// Success yields the operation's own description. Failures get "auth: ", "error: " or "unreadable:
// " by exception type, with the auth handler first because catch clauses are tried in order.
QString outcomeOf(const Operation &operation, GatewayClient &client)
{
    try {
        return run(operation(client));
    } catch (const GatewayAuthException &error) {
        return u"auth: "_s + error.message();
    } catch (const GatewayException &error) {
        return u"error: "_s + error.message();
    } catch (const AnswerFormatError &error) {
        return u"unreadable: "_s + error.message();
    }
}

// Adapts a Task<> to a Task<QString> that yields kDone once the task completes without throwing.
QCoro::Task<QString> finished(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return kDone;
}

// The result of an operation in a few words, so a row can say what it expects.
template <typename T, typename Describe>
QCoro::Task<QString> described(QCoro::Task<T> task, Describe describe)
{
    // An exception from the awaited task passes straight through to outcomeOf.
    const T value = co_await std::move(task);
    co_return describe(value);
}

QString compact(const QJsonObject &object)
{
    // One-line JSON, so a raw object answer can be written in a row as text.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Applies describe to a present value and yields kNothing for an empty one.
template <typename T>
QString orNothing(const std::optional<T> &value, const std::function<QString(const T &)> &describe)
{
    return value ? describe(*value) : kNothing;
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QJsonObject object(const char *json)
{
    // Invalid JSON gives an empty object, since fromJson then returns a null document.
    return QJsonDocument::fromJson(json).object();
}

FakeReply goodReply(const char *json)
{
    return FakeReply::json(200, object(json));
}

const FakeReply kSuccess = FakeReply::json(200, QJsonObject{{u"success"_s, true}});

// Every field is filled in. missed only selects the endpoint, so both intercom rows expect
// identical bodies.
GatewayClient::IntercomEvent intercomEvent(bool missed)
{
    GatewayClient::IntercomEvent event;
    event.callId = u"c1"_s;
    event.caller = u"2001"_s;
    event.callerName = u"Front door"_s;
    event.deviceId = u"front-door"_s;
    event.dialStatus = u"RINGING"_s;
    event.missed = missed;
    event.ringGroupNumber = u"600"_s;
    return event;
}

} // namespace

class TestGatewayEndpoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOperation_data();
    void everyOperation();
};

void TestGatewayEndpoints::everyOperation_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QByteArray>("body"); // exact bytes; empty for a GET
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<FakeReply>("goodAnswer");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("refused"); // 403 {"error": "Refused here."}
    QTest::addColumn<QString>("failed");  // 500 {}

    // Short form of QTest::newRow that returns the QTestData& so each row's << chain continues.
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // Generic commands: a 403 is an ordinary refusal, other failures name the
    // operation and the status.
    row("runModbusAction, a command")
        << Operation([](GatewayClient &c) { return finished(c.runModbusAction(u"mc-1"_s, true, u"o1"_s, u"1"_s)); })
        << QByteArray("POST") << QByteArray("/api/modbus/command") << QByteArray()
        << QByteArray(R"({"commandId":"mc-1","objectId":"o1"})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Modbus write failed (500)."_s;
    // false selects /write, and the body then includes the value "7".
    row("runModbusAction, a value write")
        << Operation([](GatewayClient &c) { return finished(c.runModbusAction(u"mv-1"_s, false, u"o1"_s, u"7"_s)); })
        << QByteArray("POST") << QByteArray("/api/modbus/write") << QByteArray()
        << QByteArray(R"({"valueId":"mv-1","value":"7","objectId":"o1"})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Modbus write failed (500)."_s;
    // The value travels as the string "3", and the failure text names CAN.
    row("runCanAction")
        << Operation([](GatewayClient &c) { return finished(c.runCanAction(u"can-9"_s, u"3"_s, u"o2"_s)); })
        << QByteArray("POST") << QByteArray("/api/can/command") << QByteArray()
        << QByteArray(R"({"canCommandId":"can-9","value":"3","objectId":"o2"})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: CAN command failed (500)."_s;
    // This family waits 20 s, and the parameters object is nested as given.
    row("runIntegrationAction")
        << Operation([](GatewayClient &c) {
               return finished(c.runIntegrationAction(u"hue-on"_s, QJsonObject{{u"level"_s, 3}}, u"o3"_s));
           })
        << QByteArray("POST") << QByteArray("/api/integration/command") << QByteArray()
        << QByteArray(R"({"commandId":"hue-on","parameters":{"level":3},"objectId":"o3"})") << 20 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Command failed (500)."_s;
    // Network commands get the longest time-out here, 30 s.
    row("runNetworkAction")
        << Operation([](GatewayClient &c) {
               return finished(c.runNetworkAction(u"wake"_s, QJsonObject{{u"mac"_s, u"aa"_s}}, u"o4"_s));
           })
        << QByteArray("POST") << QByteArray("/api/network-io/command") << QByteArray()
        << QByteArray(R"({"commandId":"wake","parameters":{"mac":"aa"},"objectId":"o4"})") << 30 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Network command failed (500)."_s;
    row("runGateCommand")
        << Operation([](GatewayClient &c) { return finished(c.runGateCommand(u"g1"_s, u"open"_s, u"o5"_s)); })
        << QByteArray("POST") << QByteArray("/api/gate/command") << QByteArray()
        << QByteArray(R"({"gateId":"g1","action":"open","objectId":"o5"})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Gate command failed (500)."_s;
    // The body ends with sourceDeviceId "panel-7", which was not passed in but read from the
    // fixture's preference. Time-out 10 s.
    row("runUiCommand")
        << Operation([](GatewayClient &c) {
               return finished(c.runUiCommand(u"scene-1"_s, QJsonObject{{u"page"_s, u"p"_s}}, u"o6"_s, u"ev-1"_s));
           })
        << QByteArray("POST") << QByteArray("/api/ui/command") << QByteArray()
        << QByteArray(R"({"commandId":"scene-1","parameters":{"page":"p"},"objectId":"o6","eventId":"ev-1","sourceDeviceId":"panel-7"})")
        << 10 << kSuccess << kDone << u"error: Refused here."_s << u"error: The command failed (500)."_s;
    // enabled is a JSON boolean, false here.
    row("setEventActionEnabled")
        << Operation([](GatewayClient &c) { return finished(c.setEventActionEnabled(u"a1"_s, false, u"o7"_s)); })
        << QByteArray("POST") << QByteArray("/api/event-actions/enabled") << QByteArray()
        << QByteArray(R"({"actionId":"a1","enabled":false,"objectId":"o7"})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: The switch could not be changed (500)."_s;
    // false becomes "off" and the channel 1 passes through.
    row("writeZigbeeSwitch")
        << Operation([](GatewayClient &c) { return finished(c.writeZigbeeSwitch(u"dev-1"_s, false, 1)); })
        << QByteArray("POST") << QByteArray("/api/zigbee/device/dev-1/state") << QByteArray()
        << QByteArray(R"({"state":"off","channel":1})") << 15 << kSuccess << kDone
        << u"error: Refused here."_s << u"error: Zigbee command failed (500)."_s;
    // The "stray" entry is not an object and is skipped. a2 has no "enabled" and is still listed,
    // so the result is "a1,a2".
    row("fetchEventActions")
        << Operation([](GatewayClient &c) {
               return described(c.fetchEventActions(), [](const QList<QJsonObject> &actions) {
                   QStringList ids;
                   for (const QJsonObject &action : actions)
                       ids.append(action.value(u"id"_s).toString());
                   return ids.join(u',');
               });
           })
        << QByteArray("GET") << QByteArray("/api/event-actions") << QByteArray() << QByteArray() << 15
        << goodReply(R"({"success":true,"actions":[{"id":"a1","enabled":true},"stray",{"id":"a2"}]})") << u"a1,a2"_s
        << u"error: Refused here."_s << u"error: The actions could not be read (500)."_s;

    // Equipment commands: 403 is a lost session, failures have a fixed text.
    row("sendUpsCommand")
        << Operation([](GatewayClient &c) {
               // Equipment commands decode the answer's "status" object, mode "online" here. Their
               // failure text carries no status code.
               return described(c.sendUpsCommand(u"test"_s), [](const UpsStatus &s) { return s.mode().value_or(kNothing); });
           })
        << QByteArray("POST") << QByteArray("/api/ups/control") << QByteArray() << QByteArray(R"({"command":"test"})")
        << 10 << goodReply(R"({"success":true,"status":{"mode":"online"}})") << u"online"_s << kSessionExpired
        << u"error: UPS command failed."_s;
    row("sendGensetCommand")
        << Operation([](GatewayClient &c) {
               return described(c.sendGensetCommand(u"start"_s), [](const GensetStatus &s) { return s.mode().value_or(kNothing); });
           })
        << QByteArray("POST") << QByteArray("/api/genset/control") << QByteArray() << QByteArray(R"({"command":"start"})")
        << 10 << goodReply(R"({"success":true,"status":{"mode":"auto"}})") << u"auto"_s << kSessionExpired
        << u"error: Genset command failed."_s;
    // Every field set: the body keeps the order unitId, onOff, setpoint, mode, fanVolume.
    row("setAcUnitControl")
        << Operation([](GatewayClient &c) {
               GatewayClient::AcControl control;
               control.onOff = true;
               control.setpoint = 22.5;
               control.mode = 2;
               control.fanVolume = 3;
               return finished(c.setAcUnitControl(u"ac-unit-0"_s, control));
           })
        << QByteArray("POST") << QByteArray("/api/ac/control") << QByteArray()
        << QByteArray(R"({"unitId":"ac-unit-0","onOff":true,"setpoint":22.5,"mode":2,"fanVolume":3})") << 10 << kSuccess
        << kDone << kSessionExpired << u"error: AC command failed."_s;
    // The master body omits fanVolume, and this call waits 30 s.
    row("setAcMasterControl")
        << Operation([](GatewayClient &c) {
               GatewayClient::AcControl control;
               control.onOff = false;
               control.setpoint = 24;
               control.mode = 1;
               control.fanVolume = 2; // not a master setting
               return finished(c.setAcMasterControl(control));
           })
        << QByteArray("POST") << QByteArray("/api/ac/master") << QByteArray()
        << QByteArray(R"({"onOff":false,"setpoint":24,"mode":1})") << 30 << kSuccess << kDone << kSessionExpired
        << u"error: AC master command failed."_s;
    row("resetAcFilter")
        << Operation([](GatewayClient &c) { return finished(c.resetAcFilter(u"ac-unit-1"_s)); })
        << QByteArray("POST") << QByteArray("/api/ac/filter-reset") << QByteArray() << QByteArray(R"({"unitId":"ac-unit-1"})")
        << 10 << kSuccess << kDone << kSessionExpired << u"error: Filter reset failed."_s;
    // Brightness and colorTemp are sent when set, and blue defaults to 0 in the colour.
    row("setZigbeeLightState")
        << Operation([](GatewayClient &c) {
               GatewayClient::ZigbeeLightState state;
               state.on = true;
               state.brightness = 80;
               state.red = 255;
               state.green = 10;
               state.colorTemp = 300;
               return finished(c.setZigbeeLightState(u"lamp-1"_s, state));
           })
        << QByteArray("POST") << QByteArray("/api/zigbee-light/lamp-1/state") << QByteArray()
        << QByteArray(R"({"state":"on","brightness":80,"color":{"b":0,"g":10,"r":255},"colorTemp":300})") << 10 << kSuccess
        << kDone << kSessionExpired << u"error: Zigbee light command failed."_s;

    // Irrigation and media: a refusal is a lost session in the gateway's words.
    const auto count = [](const QJsonArray &list) { return QString::number(list.size()); };
    // The refusal is a lost session carrying the gateway's own text, not the fixed session text.
    row("startWateringZone")
        << Operation([](GatewayClient &c) { return finished(c.startWateringZone(u"zone-2"_s, 1)); })
        << QByteArray("POST") << QByteArray("/api/watering/start-zone") << QByteArray()
        << QByteArray(R"({"zoneId":"zone-2","zoneIndex":1})") << 10 << kSuccess << kDone << u"auth: Refused here."_s
        << u"error: Watering command failed."_s;
    row("startWateringSchedule")
        << Operation([](GatewayClient &c) { return finished(c.startWateringSchedule(u"schedule-1"_s)); })
        << QByteArray("POST") << QByteArray("/api/watering/start-schedule") << QByteArray()
        << QByteArray(R"({"scheduleId":"schedule-1"})") << 10 << kSuccess << kDone << u"auth: Refused here."_s
        << u"error: Watering command failed."_s;
    // Stopping sends an empty object as the body.
    row("stopWatering")
        << Operation([](GatewayClient &c) { return finished(c.stopWatering()); })
        << QByteArray("POST") << QByteArray("/api/watering/stop") << QByteArray() << QByteArray("{}") << 10 << kSuccess
        << kDone << u"auth: Refused here."_s << u"error: Watering command failed."_s;
    // The answer lists two zones although one was sent, so the result of "2" reflects the answer
    // and not the request.
    row("saveWateringZones")
        << Operation([count](GatewayClient &c) {
               return described(c.saveWateringZones(QJsonArray{QJsonObject{{u"id"_s, u"z1"_s}}}), count);
           })
        << QByteArray("POST") << QByteArray("/api/watering/zones") << QByteArray() << QByteArray(R"({"zones":[{"id":"z1"}]})")
        << 10 << goodReply(R"({"success":true,"zones":[{"id":"z1"},{"id":"z2"}]})") << u"2"_s << u"auth: Refused here."_s
        << u"error: Watering command failed."_s;
    row("saveWateringSchedules")
        << Operation([count](GatewayClient &c) {
               return described(c.saveWateringSchedules(QJsonArray{QJsonObject{{u"id"_s, u"s1"_s}}}), count);
           })
        << QByteArray("POST") << QByteArray("/api/watering/schedules") << QByteArray()
        << QByteArray(R"({"schedules":[{"id":"s1"}]})") << 10 << goodReply(R"({"success":true,"schedules":[{"id":"s1"}]})")
        << u"1"_s << u"auth: Refused here."_s << u"error: Watering command failed."_s;
    row("saveWateringSettings")
        << Operation([](GatewayClient &c) {
               return finished(c.saveWateringSettings(QJsonObject{{u"label"_s, u"Garden"_s}, {u"rainDelayHours"_s, 12}}));
           })
        << QByteArray("POST") << QByteArray("/api/watering/settings") << QByteArray()
        << QByteArray(R"({"label":"Garden","rainDelayHours":12})") << 10 << kSuccess << kDone << u"auth: Refused here."_s
        << u"error: Watering command failed."_s;
    // "room" is sent as an empty string even though the call does not take one.
    row("fetchMediaToken")
        << Operation([](GatewayClient &c) {
               return described(c.fetchMediaToken(u"camera"_s, u"cam-1"_s),
                                [](const QJsonObject &answer) { return answer.value(u"token"_s).toString(); });
           })
        << QByteArray("POST") << QByteArray("/api/media/token") << QByteArray()
        << QByteArray(R"({"mediaType":"camera","mediaId":"cam-1","room":""})") << 10
        << goodReply(R"({"success":true,"token":"tok-1"})") << u"tok-1"_s << u"auth: Refused here."_s
        << u"error: Media token is not available."_s;

    // Status reads: a failure names the operation and the status.
    row("fetchUpsStatus")
        << Operation([](GatewayClient &c) {
               // Status reads decode the top-level object, unlike sendUpsCommand, which reads its
               // "status" member.
               return described(c.fetchUpsStatus(), [](const UpsStatus &s) { return s.mode().value_or(kNothing); });
           })
        << QByteArray("GET") << QByteArray("/api/ups/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"mode":"online"})") << u"online"_s << kSessionExpired << u"error: Failed to load UPS status (500)."_s;
    row("fetchGensetStatus")
        << Operation([](GatewayClient &c) {
               return described(c.fetchGensetStatus(), [](const GensetStatus &s) { return s.mode().value_or(kNothing); });
           })
        << QByteArray("GET") << QByteArray("/api/genset/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"mode":"manual"})") << u"manual"_s << kSessionExpired
        << u"error: Failed to load genset status (500)."_s;
    row("fetchSolarStatus")
        << Operation([](GatewayClient &c) {
               return described(c.fetchSolarStatus(), [](const SolarStatus &s) { return s.stateText().value_or(kNothing); });
           })
        << QByteArray("GET") << QByteArray("/api/solar/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"stateText":"MPPT"})") << u"MPPT"_s << kSessionExpired << u"error: Failed to load solar status (500)."_s;
    // The description counts units: one in the answer gives "1 unit(s)".
    row("fetchAcStatus")
        << Operation([](GatewayClient &c) {
               return described(c.fetchAcStatus(), [](const AcSystemStatus &s) {
                   return QStringLiteral("%1 unit(s)").arg(s.units().size());
               });
           })
        << QByteArray("GET") << QByteArray("/api/ac/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"adapterConnected":true,"units":[{"id":"ac-unit-0"}]})") << u"1 unit(s)"_s << kSessionExpired
        << u"error: Failed to load AC status (500)."_s;

    // Raw reads: only the session is judged; the caller reads the rest.
    row("fetchWateringStatus")
        << Operation([](GatewayClient &c) { return described(c.fetchWateringStatus(), compact); })
        << QByteArray("GET") << QByteArray("/api/watering/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"active":true})") << text(R"({"active":true})") << kSessionExpired << u"{}"_s;
    // A raw read that fails returns an empty object instead of throwing. The id's space is encoded
    // in the query, "meter 1" as "meter%201".
    row("fetchEnergyMeterHistory")
        << Operation([](GatewayClient &c) { return described(c.fetchEnergyMeterHistory(u"meter 1"_s), compact); })
        << QByteArray("GET") << QByteArray("/api/energy-meter/history") << QByteArray("objectId=meter%201") << QByteArray()
        << 10 << goodReply(R"({"days":[]})") << text(R"({"days":[]})") << kSessionExpired << u"{}"_s;
    // The slash in "pv/1" is encoded as %2F.
    row("fetchSolarPanelHistory")
        << Operation([](GatewayClient &c) { return described(c.fetchSolarPanelHistory(u"pv/1"_s), compact); })
        << QByteArray("GET") << QByteArray("/api/solar-panel/history") << QByteArray("objectId=pv%2F1") << QByteArray()
        << 10 << goodReply(R"({"days":[]})") << text(R"({"days":[]})") << kSessionExpired << u"{}"_s;

    // The network monitor: any answer but a lost session is decoded.
    row("fetchNetworkStatus")
        << Operation([](GatewayClient &c) {
               return described(c.fetchNetworkStatus(), [](const NetworkStatus &s) {
                   return QStringLiteral("%1 %2 %3").arg(s.enabled() ? u"on"_s : u"off"_s, s.severity(), s.internetState());
               });
           })
        << QByteArray("GET") << QByteArray("/api/network/status") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"enabled":true,"severity":"ok","internet":{"state":"up"}})") << u"on ok up"_s << kSessionExpired
        << u"off unknown unmonitored"_s;
    // A 500 yields an empty list, shown as kNothing, rather than an error.
    row("fetchNetworkEvents")
        << Operation([](GatewayClient &c) {
               return described(c.fetchNetworkEvents(), [](const QList<NetworkEvent> &events) {
                   QStringList words;
                   for (const NetworkEvent &event : events)
                       words.append(event.nodeId() + u' ' + event.event());
                   return words.isEmpty() ? kNothing : words.join(u',');
               });
           })
        << QByteArray("GET") << QByteArray("/api/network/events") << QByteArray("limit=100") << QByteArray() << 10
        << goodReply(R"({"events":[{"nodeId":"n1","event":"up"}]})") << u"n1 up"_s << kSessionExpired << kNothing;

    // Quiet operations: never a gateway error.
    row("fetchHistoryQuery")
        << Operation([](GatewayClient &c) {
               // The query order is channelId, range, date, unlike the argument order of channel,
               // date, range. Any failure, including a 403, gives an empty optional.
               return described(c.fetchHistoryQuery(u"ch-1"_s, u"2026-12-15"_s, u"day"_s),
                                [](const std::optional<HistoryQueryResult> &r) {
                                    return orNothing<HistoryQueryResult>(r, [](const HistoryQueryResult &h) {
                                        QStringList samples;
                                        for (const HistorySample &sample : h.samples())
                                            samples.append(QStringLiteral("%1=%2").arg(sample.t()).arg(sample.v()));
                                        return QStringLiteral("%1 %2 %3..%4 [%5]")
                                            .arg(h.name(), h.unit())
                                            .arg(h.rangeStart())
                                            .arg(h.rangeEnd())
                                            .arg(samples.join(u' '));
                                    });
                                });
           })
        << QByteArray("GET") << QByteArray("/api/history/query") << QByteArray("channelId=ch-1&range=day&date=2026-12-15")
        << QByteArray() << 10
        << goodReply(R"({"success":true,"name":"Power","unit":"kW","rangeStart":1000,"rangeEnd":2000,"samples":[{"t":1500,"v":2.5}]})")
        << u"Power kW 1000..2000 [1500=2.5]"_s << kNothing << kNothing;
    // The timer's keys go out in alphabetical order, as a QJsonObject writes them, after the outer
    // objectId and timers.
    row("saveSwitchScheduleTimers")
        << Operation([](GatewayClient &c) {
               // The saved answer differs from the request (07:30 against 07:15), and the result
               // describes the answer. The offset -15 prints right after "sunset".
               const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson(object(
                   R"({"id":"timer-1","name":"Period 1","enabled":true,"days":["mon"],"fromTime":"06:30","toTime":"07:15","fromMode":"time","toMode":"sunset","fromOffset":0,"toOffset":-15})"));
               return described(c.saveSwitchScheduleTimers(u"o8"_s, {timer}),
                                [](const std::optional<QList<SwitchScheduleTimer>> &saved) {
                                    return orNothing<QList<SwitchScheduleTimer>>(saved, [](const QList<SwitchScheduleTimer> &timers) {
                                        QStringList words;
                                        for (const SwitchScheduleTimer &t : timers)
                                            words.append(QStringLiteral("%1 %2-%3 %4%5").arg(t.id(), t.fromTime(), t.toTime(), t.toMode()).arg(t.toOffset()));
                                        return words.join(u',');
                                    });
                                });
           })
        << QByteArray("POST") << QByteArray("/api/switch-schedule/timers") << QByteArray()
        << QByteArray(R"({"objectId":"o8","timers":[{"days":["mon"],"enabled":true,"fromMode":"time","fromOffset":0,"fromTime":"06:30","id":"timer-1","name":"Period 1","toMode":"sunset","toOffset":-15,"toTime":"07:15"}]})")
        << 10
        << goodReply(R"({"success":true,"timers":[{"id":"timer-1","name":"Period 1","days":["mon"],"fromTime":"06:30","toTime":"07:30","toMode":"sunset","toOffset":-15}]})")
        << u"timer-1 06:30-07:30 sunset-15"_s << kNothing << kNothing;
    // Even an answer without "success", a refusal or a 500 completes as done.
    row("broadcastNavigate")
        << Operation([](GatewayClient &c) { return finished(c.broadcastNavigate(u"o9"_s, u"page-2"_s)); })
        << QByteArray("POST") << QByteArray("/api/ui/navigate") << QByteArray()
        << QByteArray(R"({"pageId":"page-2","sourceDeviceId":"panel-7","objectId":"o9"})") << 10 << goodReply("{}") << kDone
        << kDone << kDone;
    // The shortest time-out, 3 s. The space in the camera id is encoded in the path. The reply is
    // 4 escaped bytes plus "jpeg", hence "8 bytes".
    row("fetchCameraPoster")
        << Operation([](GatewayClient &c) {
               return described(c.fetchCameraPoster(u"cam 1"_s), [](const std::optional<QByteArray> &bytes) {
                   return bytes ? QStringLiteral("%1 bytes").arg(bytes->size()) : kNothing;
               });
           })
        << QByteArray("GET") << QByteArray("/api/cameras/cam%201/poster") << QByteArray() << QByteArray() << 3
        << FakeReply::text(200, "\xFF\xD8\xFF\xE0jpeg", "image/jpeg") << u"8 bytes"_s << kNothing << kNothing;
    // The ring is taken out of the answer's "ring" member.
    row("fetchIntercomRing")
        << Operation([](GatewayClient &c) {
               return described(c.fetchIntercomRing(), [](const std::optional<QJsonObject> &ring) {
                   return ring ? compact(*ring) : kNothing;
               });
           })
        << QByteArray("GET") << QByteArray("/api/client/intercom/ring") << QByteArray() << QByteArray() << 10
        << goodReply(R"({"ring":{"callId":"c1"}})") << text(R"({"callId":"c1"})") << kNothing << kNothing;
    // A ring start and a missed ring send the same body, including "source":"client". Only the
    // path differs.
    row("reportIntercomEvent, ring start")
        << Operation([](GatewayClient &c) { return finished(c.reportIntercomEvent(intercomEvent(false))); })
        << QByteArray("POST") << QByteArray("/api/intercom/ring-start") << QByteArray()
        << QByteArray(R"({"callId":"c1","caller":"2001","callerName":"Front door","ringGroupNumber":"600","deviceId":"front-door","dialStatus":"RINGING","source":"client"})")
        << 10 << kSuccess << kDone << kDone << kDone;
    row("reportIntercomEvent, missed")
        << Operation([](GatewayClient &c) { return finished(c.reportIntercomEvent(intercomEvent(true))); })
        << QByteArray("POST") << QByteArray("/api/intercom/missed-ring") << QByteArray()
        << QByteArray(R"({"callId":"c1","caller":"2001","callerName":"Front door","ringGroupNumber":"600","deviceId":"front-door","dialStatus":"RINGING","source":"client"})")
        << 10 << kSuccess << kDone << kDone << kDone;
    // The media id is sent in the body, not in the path.
    row("hangupIntercomCall")
        << Operation([](GatewayClient &c) { return finished(c.hangupIntercomCall(u"media-1"_s)); })
        << QByteArray("POST") << QByteArray("/api/client/intercom/hangup") << QByteArray() << QByteArray(R"({"mediaId":"media-1"})")
        << 10 << kSuccess << kDone << kDone << kDone;
    // One device gives one deviceId key, followed by limit=60.
    row("fetchIntercomCaptures")
        << Operation([](GatewayClient &c) {
               return described(c.fetchIntercomCaptures({u"door"_s}), [](const QList<IntercomCapture> &captures) {
                   QStringList ids;
                   for (const IntercomCapture &capture : captures)
                       ids.append(capture.id() + u' ' + capture.deviceLabel());
                   return ids.isEmpty() ? kNothing : ids.join(u',');
               });
           })
        << QByteArray("GET") << QByteArray("/api/intercom/captures") << QByteArray("deviceId=door&limit=60") << QByteArray()
        << 10 << goodReply(R"({"captures":[{"id":"cap-1","deviceLabel":"Front door"}]})") << u"cap-1 Front door"_s << kNothing
        << kNothing;

    // The KNX write: a refusal is a lost session, any other answer says
    // whether the gateway confirmed the write.
    row("writeKnx")
        << Operation([](GatewayClient &c) {
               // The path has no "/api" prefix, and the body carries an empty connection object. A
               // 500 reads as "not written" instead of throwing.
               return described(c.writeKnx(u"1.001"_s, u"1/2/3"_s, QJsonValue(true)),
                                [](bool written) { return written ? u"written"_s : u"not written"_s; });
           })
        << QByteArray("POST") << QByteArray("/knx/write") << QByteArray()
        << QByteArray(R"({"connection":{},"groupAddress":"1/2/3","dpt":"1.001","value":true})") << 10 << kSuccess
        << u"written"_s << kSessionExpired << u"not written"_s;
}

// Runs the row's operation three times against one route. The first run is checked in detail, down
// to the request bytes and the client's time-out. The next two check the refusal and the failure.
void TestGatewayEndpoints::everyOperation()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(FakeReply, goodAnswer);

    Fixture f;
    // The replies are used in the order given, so the three outcomeOf calls below must stay in the
    // order answered, refused, failed.
    f.gateway.routeSequence(method, path,
                            {goodAnswer, FakeReply::json(403, QJsonObject{{u"error"_s, u"Refused here."_s}}),
                             FakeReply::json(500, QJsonObject{})});

    QTEST(outcomeOf(operation, *f.client), "answered");
    const QList<FakeRequest> requests = f.gateway.requests();
    // A good answer must cost exactly one request, with no extra reads.
    QCOMPARE(int(requests.size()), 1);
    const FakeRequest &request = requests.first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QTEST(request.query, "query");
    QTEST(request.body, "body");
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer t0ken"));
    // Only POSTs carry a JSON body, so only they must declare it.
    if (method == "POST")
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(int(f.sent.size()), 1);
    QFETCH(int, timeoutSeconds);
    // Seconds are compared as milliseconds; for example, 15 must arrive as 15000.
    QCOMPARE(qint64(f.sent.first().timeout.count()), qint64(timeoutSeconds) * 1000);

    QTEST(outcomeOf(operation, *f.client), "refused");
    QTEST(outcomeOf(operation, *f.client), "failed");
}

QTEST_GUILESS_MAIN(TestGatewayEndpoints)
#include "tst_gateway_endpoints.moc"
