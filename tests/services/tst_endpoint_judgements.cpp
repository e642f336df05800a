/*
 * Checks the functions that turn a gateway's HTTP status and JSON body into either a result or an
 * exception. decodeAnswerObject handles raw bodies, and each kind of endpoint has its own
 * judgement. Each judgement has its own rules for which statuses pass, which count as a lost
 * session, and which error text the user sees. Most tests are data-driven. outcomeOf flattens each
 * judgement into one string, so a single expected column covers success, session loss and refusal
 * alike.
 */
#include "services/gateway/endpoint_judgements.h"
#include "services/gateway/gateway_answer.h"

#include "models/answer_reading.h"
#include "models/ups_status.h"
#include "services/gateway/gateway_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tamsorel;

namespace {

QJsonObject object(const QByteArray &json)
{
    // Invalid JSON gives a null document whose object() is empty, so a malformed literal here
    // would quietly test the empty-object case.
    return QJsonDocument::fromJson(json).object();
}

// What a judgement did, as one comparable text: "done", "session: <text>"
// for a lost session, "refused: <text>" for any other gateway error.
QString outcomeOf(const std::function<void()> &judge)
{
    // Any exception other than these two escapes and fails the test.
    try {
        judge();
        return QStringLiteral("done");
    } catch (const GatewayAuthException &error) {
        return QStringLiteral("session: ") + error.message();
    } catch (const GatewayException &error) {
        return QStringLiteral("refused: ") + error.message();
    }
}

// The standard text expected when a session loss carries no message from the gateway.
const QString sessionExpired = QStringLiteral("session: Session expired - sign in again.");

} // namespace

class TestEndpointJudgements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnswerBodies_data();
    void readsAnswerBodies();
    void refusesBodiesThatAreNotObjects_data();
    void refusesBodiesThatAreNotObjects();
    void judgesGenericCommands_data();
    void judgesGenericCommands();
    void judgesEquipmentCommands_data();
    void judgesEquipmentCommands();
    void judgesIrrigationCommands_data();
    void judgesIrrigationCommands();
    void judgesMediaTokens_data();
    void judgesMediaTokens();
    void irrigationAndMediaReturnTheAnswer();
    void judgesStatusReads_data();
    void judgesStatusReads();
    void decodesStatusReadsOnlyOn200();
    void rawReadsPassEverythingButSessionLoss_data();
    void rawReadsPassEverythingButSessionLoss();
    void networkStatusWithoutMonitorIsSwitchedOff();
    void networkStatusDecodesEveryOtherStatus_data();
    void networkStatusDecodesEveryOtherStatus();
    void networkEventsFollowTheStatusRules_data();
    void networkEventsFollowTheStatusRules();
    void eventActionEntriesKeepOnlyObjects();
    void equipmentCommandStatusDefaultsToEmpty();
};

void TestEndpointJudgements::readsAnswerBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QJsonObject>("expected");
    // An empty or blanks-only body is taken as an empty object rather than an error, and
    // whitespace around an object is ignored.
    QTest::newRow("empty body is {}") << QByteArray() << QJsonObject();
    QTest::newRow("empty object") << QByteArray("{}") << QJsonObject();
    QTest::newRow("object") << QByteArray(R"({"success":true,"error":null})")
                            << QJsonObject{{"success", true}, {"error", QJsonValue::Null}};
    QTest::newRow("blanks only are empty too") << QByteArray("  \n") << QJsonObject();
    QTest::newRow("blanks around an object") << QByteArray(" {\"a\":1}\n") << QJsonObject{{"a", 1}};
}

void TestEndpointJudgements::readsAnswerBodies()
{
    QFETCH(QByteArray, body);
    QTEST(decodeAnswerObject(body), "expected");
}

void TestEndpointJudgements::refusesBodiesThatAreNotObjects_data()
{
    // Where the parser stops is its own business; what the user reads first is ours.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("problemStart");
    const QString notJson = QStringLiteral("the answer is not JSON (");
    // A list parses but is refused with its own message. The HTML page, a bare null and a
    // truncated object share the not-JSON start, followed by parser detail. The \xff byte is
    // reported as not UTF-8 rather than as bad JSON.
    QTest::newRow("list") << QByteArray("[1,2]") << "the answer is not a JSON object.";
    QTest::newRow("html error page") << QByteArray("<html>Bad Gateway</html>") << notJson;
    QTest::newRow("bare null") << QByteArray("null") << notJson;
    QTest::newRow("not UTF-8") << QByteArray("{\"a\":\"\xff\"}") << "the answer is not UTF-8 text.";
    QTest::newRow("cut off") << QByteArray(R"({"success":tr)") << notJson;
}

void TestEndpointJudgements::refusesBodiesThatAreNotObjects()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, problemStart);
    try {
        decodeAnswerObject(body);
        QFAIL("an answer that is not an object was accepted");
    } catch (const AnswerFormatError &error) {
        QVERIFY2(error.problem().startsWith(problemStart), qPrintable(error.problem()));
        // The full message is a fixed prefix followed by the problem text.
        QCOMPARE(error.message(), QStringLiteral("The gateway's answer could not be read: ") + error.problem());
    }
}

void TestEndpointJudgements::judgesGenericCommands_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    const QString gate = QStringLiteral("Gate command failed");
    const QString modbus = QStringLiteral("Modbus write failed");
    // Generic commands pass only when success is the boolean true and the status is a success
    // status such as 200 or 204; 500 fails even with success true. Only 401 is a lost session,
    // while 403 is an ordinary refusal. A non-blank error string is shown as given. Otherwise the
    // text is the operation name with the status in brackets, for example "Modbus write failed
    // (500).".
    QTest::newRow("success") << 200 << QByteArray(R"({"success":true})") << gate << "done";
    QTest::newRow("success without content status") << 204 << QByteArray(R"({"success":true})") << gate << "done";
    QTest::newRow("403 with error is a plain refusal")
        << 403 << QByteArray(R"({"success":false,"error":"Gate is locked by the installer"})") << gate
        << "refused: Gate is locked by the installer";
    QTest::newRow("403 without error names the status") << 403 << QByteArray("{}") << gate
                                                        << "refused: Gate command failed (403).";
    QTest::newRow("401 is a lost session whatever the answer says")
        << 401 << QByteArray(R"({"error":"token expired"})") << gate << sessionExpired;
    QTest::newRow("200 without success names the status even though it is 200")
        << 200 << QByteArray(R"({"success":false})") << modbus << "refused: Modbus write failed (200).";
    QTest::newRow("success key missing") << 200 << QByteArray("{}") << modbus << "refused: Modbus write failed (200).";
    QTest::newRow("success as text is not success") << 200 << QByteArray(R"({"success":"true"})") << modbus
                                                    << "refused: Modbus write failed (200).";
    QTest::newRow("success as 1 is not success") << 200 << QByteArray(R"({"success":1})") << modbus
                                                 << "refused: Modbus write failed (200).";
    QTest::newRow("server error despite success") << 500 << QByteArray(R"({"success":true})") << modbus
                                                   << "refused: Modbus write failed (500).";
    QTest::newRow("gateway error text") << 502 << QByteArray(R"({"error":"Modbus device 4 did not answer"})")
                                        << modbus << "refused: Modbus device 4 did not answer";
    QTest::newRow("blank error text is no text") << 500 << QByteArray(R"({"error":"  "})") << modbus
                                                 << "refused: Modbus write failed (500).";
    QTest::newRow("error that is not text is no text") << 500 << QByteArray(R"({"error":{"code":7}})") << modbus
                                                       << "refused: Modbus write failed (500).";
}

void TestEndpointJudgements::judgesGenericCommands()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, operation);
    QTEST(outcomeOf([&] { judgeGenericCommand(status, object(answer), operation); }), "expected");
}

void TestEndpointJudgements::judgesEquipmentCommands_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");

    // Equipment commands need exactly 200. Both 401 and 403 are session loss with the standard
    // text, even when the gateway sent an error. Otherwise a gateway error string is shown, or
    // else the fixed text, which gets no status appended.
    QTest::newRow("success") << 200 << QByteArray(R"({"success":true})") << "done";
    QTest::newRow("only exactly 200 succeeds") << 201 << QByteArray(R"({"success":true})")
                                               << "refused: AC command failed.";
    QTest::newRow("403 is a lost session") << 403 << QByteArray(R"({"error":"forbidden"})") << sessionExpired;
    QTest::newRow("401 is a lost session") << 401 << QByteArray() << sessionExpired;
    QTest::newRow("gateway error text") << 200 << QByteArray(R"({"success":false,"error":"Unit 3 is offline"})")
                                        << "refused: Unit 3 is offline";
    QTest::newRow("fixed text without error") << 500 << QByteArray("{}") << "refused: AC command failed.";
}

void TestEndpointJudgements::judgesEquipmentCommands()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QTEST(outcomeOf([&] { judgeEquipmentCommand(status, object(answer), QStringLiteral("AC command failed.")); }),
          "expected");
}

void TestEndpointJudgements::judgesIrrigationCommands_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");

    // Irrigation accepts 201 as well as 200, but not 304. On session loss the gateway's error text
    // replaces the standard one. Only error, never detail, is read for the refusal text.
    QTest::newRow("success") << 200 << QByteArray(R"({"success":true})") << "done";
    QTest::newRow("any 2xx succeeds") << 201 << QByteArray(R"({"success":true})") << "done";
    QTest::newRow("3xx does not") << 304 << QByteArray(R"({"success":true})") << "refused: Watering command failed.";
    QTest::newRow("session loss keeps the gateway's text")
        << 403 << QByteArray(R"({"error":"Only the caretaker may water"})")
        << "session: Only the caretaker may water";
    QTest::newRow("session loss without text") << 401 << QByteArray("{}") << sessionExpired;
    QTest::newRow("gateway error text") << 200 << QByteArray(R"({"success":false,"error":"Zone 2 valve fault"})")
                                        << "refused: Zone 2 valve fault";
    QTest::newRow("detail is not read for irrigation") << 500 << QByteArray(R"({"detail":"Internal"})")
                                                       << "refused: Watering command failed.";
}

void TestEndpointJudgements::judgesIrrigationCommands()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QTEST(outcomeOf([&] {
              judgeIrrigationCommand(status, object(answer), QStringLiteral("Watering command failed."));
          }),
          "expected");
}

void TestEndpointJudgements::judgesMediaTokens_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");

    // A token counts only when success is true and the token is a string; a numeric or missing
    // token is refused. For the refusal text, error is preferred to detail, and detail to the
    // fixed text. On session loss, detail is not read.
    const QString unavailable = QStringLiteral("refused: Media token is not available.");
    QTest::newRow("text token") << 200 << QByteArray(R"({"success":true,"token":"eyJ"})") << "done";
    QTest::newRow("numeric token") << 200 << QByteArray(R"({"success":true,"token":42})") << unavailable;
    QTest::newRow("numeric token with error") << 200 << QByteArray(R"({"success":true,"token":42,"error":"Room closed"})")
                                              << "refused: Room closed";
    QTest::newRow("numeric token with detail") << 200
                                               << QByteArray(R"({"success":true,"token":42,"detail":"No such camera"})")
                                               << "refused: No such camera";
    QTest::newRow("no token") << 200 << QByteArray(R"({"success":true})") << unavailable;
    QTest::newRow("token without success") << 200 << QByteArray(R"({"token":"eyJ"})") << unavailable;
    QTest::newRow("error comes before detail") << 500 << QByteArray(R"({"error":"Relay down","detail":"Internal"})")
                                               << "refused: Relay down";
    QTest::newRow("session loss does not read detail") << 403 << QByteArray(R"({"detail":"Not yours"})")
                                                       << sessionExpired;
}

void TestEndpointJudgements::judgesMediaTokens()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QTEST(outcomeOf([&] {
              judgeMediaToken(status, object(answer), QStringLiteral("Media token is not available."));
          }),
          "expected");
}

void TestEndpointJudgements::irrigationAndMediaReturnTheAnswer()
{
    // On success both return the answer unchanged, extra fields such as zones and url included.
    const QJsonObject zones = object(R"({"success":true,"zones":[{"id":"z1"}]})");
    QCOMPARE(judgeIrrigationCommand(200, zones, QStringLiteral("Watering command failed.")), zones);
    const QJsonObject token = object(R"({"success":true,"token":"eyJ","url":"wss://relay"})");
    QCOMPARE(judgeMediaToken(200, token, QStringLiteral("Media token is not available.")), token);
}

void TestEndpointJudgements::judgesStatusReads_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    // Status reads look only at the status. Exactly 200 passes, 401 and 403 are session loss, and
    // anything else, 204 included, is refused with the status in brackets.
    QTest::newRow("200") << 200 << "done";
    QTest::newRow("401") << 401 << sessionExpired;
    QTest::newRow("403") << 403 << sessionExpired;
    QTest::newRow("204 is not 200") << 204 << "refused: Failed to load UPS status (204).";
    QTest::newRow("404") << 404 << "refused: Failed to load UPS status (404).";
    QTest::newRow("503") << 503 << "refused: Failed to load UPS status (503).";
}

void TestEndpointJudgements::judgesStatusReads()
{
    QFETCH(int, status);
    QTEST(outcomeOf([&] { judgeStatusRead(status, QStringLiteral("Failed to load UPS status")); }), "expected");
}

void TestEndpointJudgements::decodesStatusReadsOnlyOn200()
{
    const QJsonObject answer = object(R"({"adapterConnected":true,"batteryCapacity":87})");
    const UpsStatus status = decodeStatusRead<UpsStatus>(200, answer, QStringLiteral("Failed to load UPS status"));
    QVERIFY(status.adapterConnected());
    // The integer 87 in the body is read as 87.0.
    QCOMPARE(status.batteryCapacity(), 87.0);

    // A failed read must not hand a half-decoded error answer to the panel.
    QCOMPARE(outcomeOf([&] {
                 decodeStatusRead<UpsStatus>(500, object(R"({"batteryCapacity":"n/a"})"),
                                             QStringLiteral("Failed to load UPS status"));
             }),
             QStringLiteral("refused: Failed to load UPS status (500)."));
}

void TestEndpointJudgements::rawReadsPassEverythingButSessionLoss_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sessionLost");
    // Raw reads return the body as given for any status except 401 and 403, even when the body
    // reports success false with an error.
    QTest::newRow("200") << 200 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("500") << 500 << false;
    QTest::newRow("401") << 401 << true;
    QTest::newRow("403") << 403 << true;
}

void TestEndpointJudgements::rawReadsPassEverythingButSessionLoss()
{
    QFETCH(int, status);
    QFETCH(bool, sessionLost);
    const QJsonObject answer = object(R"({"success":false,"error":"no history"})");
    try {
        QCOMPARE(judgeRawRead(status, answer), answer);
        // Reached only when nothing was thrown, so a row that expects session loss fails here.
        QVERIFY(!sessionLost);
    } catch (const GatewayAuthException &) {
        QVERIFY(sessionLost);
    }
}

void TestEndpointJudgements::networkStatusWithoutMonitorIsSwitchedOff()
{
    // The 404 answer's own body is not what the monitor looks like.
    const NetworkStatus status = judgeNetworkStatus(404, object(R"({"enabled":true,"detail":"Not Found"})"));
    // A 404 yields the not-installed status even though this body says enabled is true. Each field
    // is checked, then the whole value is compared.
    QCOMPARE(status.enabled(), false);
    QCOMPARE(status.severity(), QStringLiteral("unknown"));
    QCOMPARE(status.summary(), QString());
    QCOMPARE(status.internetState(), QStringLiteral("unmonitored"));
    QVERIFY(status.nodes().isEmpty());
    QCOMPARE(status, NetworkStatus::notInstalled());
}

void TestEndpointJudgements::networkStatusDecodesEveryOtherStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("200 decodes") << 200 << "done";
    // Unlike status reads, a 500 answer is still decoded; only 401 and 403 throw.
    QTest::newRow("500 decodes as well") << 500 << "done";
    QTest::newRow("401") << 401 << sessionExpired;
    QTest::newRow("403") << 403 << sessionExpired;
}

void TestEndpointJudgements::networkStatusDecodesEveryOtherStatus()
{
    QFETCH(int, status);
    const QJsonObject answer = object(R"({"enabled":true,"severity":"warning","summary":"1 device offline"})");
    NetworkStatus decoded;
    QTEST(outcomeOf([&] { decoded = judgeNetworkStatus(status, answer); }), "expected");
    // decoded keeps its default when the judgement threw, so it is compared only for the rows that
    // decode.
    if (status != 401 && status != 403)
        QCOMPARE(decoded, NetworkStatus::fromJson(answer));
}

void TestEndpointJudgements::networkEventsFollowTheStatusRules_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("nodeIds");

    const QByteArray twoEvents = R"({"events":[{"nodeId":"cam-1","event":"down"},{"nodeId":7,"event":"up"}]})";
    // The numeric nodeId 7 comes back as the text "7", and events keep their delivered order. A
    // 404 gives an empty log whatever the body holds.
    QTest::newRow("events in the order delivered") << 200 << twoEvents << "done" << QStringList{"cam-1", "7"};
    QTest::newRow("no events key") << 200 << QByteArray("{}") << "done" << QStringList{};
    QTest::newRow("404 is an empty log") << 404 << twoEvents << "done" << QStringList{};
    QTest::newRow("403") << 403 << twoEvents << sessionExpired << QStringList{};
}

void TestEndpointJudgements::networkEventsFollowTheStatusRules()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, nodeIds);
    QList<NetworkEvent> events;
    // events stays empty when the judgement throws, which is what the empty nodeIds of the 403 row
    // expect.
    QTEST(outcomeOf([&] { events = judgeNetworkEvents(status, object(answer)); }), "outcome");
    QStringList ids;
    for (const NetworkEvent &event : events)
        ids.append(event.nodeId());
    QCOMPARE(ids, nodeIds);
}

void TestEndpointJudgements::eventActionEntriesKeepOnlyObjects()
{
    const QJsonObject answer = object(R"({"success":true,"actions":[{"id":"a"},"b",3,null,{"id":"c"}]})");
    // Only object entries are kept, in order; text, a number and null are dropped. A missing
    // actions key gives an empty list.
    QCOMPARE(eventActionEntries(answer), (QList<QJsonObject>{object(R"({"id":"a"})"), object(R"({"id":"c"})")}));
    QVERIFY(eventActionEntries(object(R"({"success":true})")).isEmpty());
}

void TestEndpointJudgements::equipmentCommandStatusDefaultsToEmpty()
{
    // A command that succeeded without sending the device's status back.
    QCOMPARE(UpsStatus::fromJson(equipmentCommandStatus(object(R"({"success":true})"))), UpsStatus());
    // A missing status key gives an empty object, which decodes to a default UpsStatus. A status
    // object that is present is returned as it is.
    QCOMPARE(equipmentCommandStatus(object(R"({"success":true,"status":{"mode":"online"}})")),
             object(R"({"mode":"online"})"));
    // A status that is present but not an object is a format error rather than an empty status.
    QVERIFY_THROWS_EXCEPTION(AnswerFormatError, equipmentCommandStatus(object(R"({"status":"online"})")));
}

QTEST_GUILESS_MAIN(TestEndpointJudgements)
#include "tst_endpoint_judgements.moc"
