/*
 * Tests the demo gateway client, which answers gateway calls from a gzipped JSON project and its
 * own in-memory state. Most tests use Fixture, which writes a small project to a temporary file,
 * opens a client on it with a chosen tick interval, and reads KNX values back from the client's
 * value store. Event-stream tests spy on GatewayEventStream::received while the test clock is
 * advanced and the event loop is pumped. Command tests pass a one-hour tick so no ticker event
 * lands during the check. Failures are read as GatewayException messages through raisedText, or
 * checked by exception type.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/live/live_value_feed.h"
#include "services/live/live_value_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <functional>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Compresses plain into gzip in one call: window bits 15 + 16 make zlib write a gzip header and
// trailer instead of a raw zlib stream, and the buffer is deflateBound plus 32 bytes of room for
// that wrapper, so a single Z_FINISH pass can complete; the buffer is then cut to total_out.
QByteArray gzipped(const QByteArray &plain)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Builds a smart-object entry from the extra keys; id and type are inserted last, so they win over
// any id or type already in keys.
QJsonObject object(const QString &id, const QString &type, const QJsonObject &keys = {})
{
    QJsonObject entry = keys;
    entry.insert(u"id"_s, id);
    entry.insert(u"type"_s, type);
    return entry;
}

// Two switches share the feedback address 1/1/101, the dimmer has separate switching, brightness
// and brightness-feedback addresses, and a system-text object reads the outdoor temperature; the
// ac-manager lists three units: one with only a name, one empty, and one with an explicit id and
// group fields.
QByteArray fixtureDocument()
{
    const QJsonArray objects{
        object(u"light"_s, u"switch"_s, {{u"groupAddress"_s, u"1/1/1"_s}, {u"feedbackAddress"_s, u"1/1/101"_s}}),
        object(u"status"_s, u"switch"_s, {{u"groupAddress"_s, u"1/1/9"_s}, {u"feedbackAddress"_s, u"1/1/101"_s}}),
        object(u"dimmer"_s, u"dimmer-light"_s,
               {{u"groupAddress"_s, u"1/2/1"_s},
                {u"valueAddress"_s, u"1/2/21"_s},
                {u"valueFeedbackAddress"_s, u"1/2/121"_s},
                {u"feedbackAddress"_s, u"1/2/101"_s}}),
        object(u"outdoor"_s, u"system-text"_s, {{u"systemObjectSourceId"_s, u"outdoor.temperature"_s}}),
    };
    const QJsonArray units{QJsonObject{{u"name"_s, u"Hall"_s}}, QJsonObject(),
                           QJsonObject{{u"id"_s, u"x"_s}, {u"group"_s, 3}, {u"unitInGroup"_s, 4}}};
    const QJsonObject project{
        {u"smartObjects"_s, objects},
        {u"systemFunctions"_s, QJsonObject{{u"ac-manager"_s, QJsonObject{{u"units"_s, units}}}}},
    };
    return QJsonDocument(QJsonObject{{u"project"_s, project}}).toJson();
}

// A demo client over a small project of our own, ticking fast.
struct Fixture {
    GatewayTestContext test;
    QTemporaryDir dir;
    std::unique_ptr<DemoGatewayClient> client;

    // tick sets the demo ticker's interval; 20 ms lets the live-snapshot tests see several ticks
    // within a short wait.
    explicit Fixture(std::chrono::milliseconds tick = 20ms)
    {
        const QString path = dir.filePath(u"demo.json.gz"_s);
        QFile file(path);
        // Every test built on Fixture needs this asset file, so a failed write aborts the whole
        // run.
        if (!file.open(QIODevice::WriteOnly) || file.write(gzipped(fixtureDocument())) < 0)
            qFatal("cannot write the fixture asset");
        file.close();
        client = run(DemoGatewayClient::open(test.context(), DemoGatewayTiming{tick}, path));
    }

    double knx(const QString &address) const
    {
        // Reads the value field of an address's entry; a missing address or a non-number value
        // yields 0.
        return client->values().knxValues().value(address).toObject().value("value"_L1).toDouble();
    }
};

// Runs operation and returns the message of any GatewayException it throws, or an empty string if
// it returns normally; other exception types pass through to the caller.
QString raisedText(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const GatewayException &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class TestDemoGatewayClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }

    void opensTheBundledDemo();
    void brokenAssetRaises_data();
    void brokenAssetRaises();

    void snapshotCarriesBothValueKinds();
    void tickerDeliversLiveSnapshots();
    void deletingTheStreamStopsTheTicks();
    void replacedStreamHearsNothingMore();
    void closeEventStreamStopsTheTicks();
    void liveFeedNeverSeesTheStreamGoStale();

    void writeKnxFollowsOnEveryCandidate();
    void writeKnxOnDimmerBrightness();
    void writeKnxWithoutAddressIsRefused();
    void writeKnxWithoutStreamStillStores();

    void uiCommandComesBack_data();
    void uiCommandComesBack();

    void historyQuery();
    void eventActionSwitches();
    void gensetCommands_data();
    void gensetCommands();
    void acUnitsFromTheProject();
    void acControls();
    void networkAnswers();
    void mediaTokenIsRefused();
    void operationsLeftToTheGatewayFailAsTransportErrors();
};

void TestDemoGatewayClient::opensTheBundledDemo()
{
    GatewayTestContext test;
    // No asset path is given, so the client opens the bundled demo project, which needs the
    // resources set up in initTestCase.
    const std::unique_ptr<DemoGatewayClient> client = run(DemoGatewayClient::open(test.context()));
    QVERIFY(!client->project().smartObjects().isEmpty());
    QCOMPARE(client->user()->username, u"demo"_s);
    QCOMPARE(client->user()->label(), u"Demo"_s);
    QCOMPARE(client->deviceId(), u"demo-device"_s);
    QVERIFY(!client->projectChanged());
    QCOMPARE(client->settings().localBaseUrl, u"demo://tamsorel"_s);
    QCOMPARE(client->settings().cloudBaseUrl, u"demo://tamsorel"_s);
    QVERIFY(!client->settings().autoMode);
    // Session renewal succeeds, and fetchProject and loadCachedProject answer with the same
    // project the client opened.
    QVERIFY(run(client->renewSession()));
    QCOMPARE(run(client->fetchProject()).smartObjects().size(), client->project().smartObjects().size());
    QCOMPARE(run(client->loadCachedProject())->name(), client->project().name());
    // The bundled project's units all have ids, so all start on.
    const AcSystemStatus ac = run(client->fetchAcStatus());
    QVERIFY(!ac.units().isEmpty());
    for (const AcUnitStatus &unit : ac.units())
        QCOMPARE(unit.onOff(), std::optional(true));
}

void TestDemoGatewayClient::brokenAssetRaises_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // An empty byte array means no file is written, which gives the missing-file case.
    QTest::newRow("missing") << QByteArray() << u"The demo project is missing."_s;
    QTest::newRow("not gzip") << QByteArray("{\"project\":{}}") << u"the gzip data is corrupt"_s;
    QTest::newRow("truncated") << gzipped(fixtureDocument()).left(40) << u"the gzip data ends too early"_s;
    // Valid gzip around broken JSON; the empty expected message means any non-empty error text
    // passes.
    QTest::newRow("not json") << gzipped("{\"project\":") << QString();
}

void TestDemoGatewayClient::brokenAssetRaises()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo.json.gz"_s);
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    GatewayTestContext test;
    const QString raised = raisedText([&] { run(DemoGatewayClient::open(test.context(), {}, path)); });
    QVERIFY(!raised.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(raised, message);
}

void TestDemoGatewayClient::snapshotCarriesBothValueKinds()
{
    Fixture f;
    const QJsonObject snapshot = run(f.client->fetchInitialSnapshot());
    // Feedback entries are stamped with the test clock's starting instant, as the
    // five-seconds-later stamp after a write confirms below.
    QCOMPARE(snapshot.value("knxValues"_L1).toObject().value("1/1/101"_L1).toObject().value("timestamp"_L1).toString(),
             u"2026-03-01T12:00:00.000Z"_s);
    const QJsonArray systemValues = snapshot.value("systemValues"_L1).toArray();
    // System values come as a list of valueId/value pairs; the outdoor temperature starts at 36.2.
    QCOMPARE(systemValues.first().toObject(),
             (QJsonObject{{u"valueId"_s, u"outdoor.temperature"_s}, {u"value"_s, 36.2}}));
}

void TestDemoGatewayClient::tickerDeliversLiveSnapshots()
{
    Fixture f;
    // The clock moves before the stream opens, so lastStreamActivity must equal the moved time,
    // not the start.
    f.test.clock->advance(30s);
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QCOMPARE(f.client->lastStreamActivity(), std::optional(f.test.clock->now()));
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    // Ticks run on real event-loop time every 20 ms, so they arrive while QTRY waits, and the
    // activity time then follows the clock moved another 10 s.
    f.test.clock->advance(10s);
    QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 2, 5000);
    const auto event = received.first().first().value<GatewayEvent>();
    QCOMPARE(event.name, u"live-snapshot"_s);
    QVERIFY(event.data.contains("knxValues"_L1));
    QCOMPARE(event.data.value("systemValues"_L1).toArray().size(), 1);
    QCOMPARE(f.client->lastStreamActivity(), std::optional(f.test.clock->now()));
    // The temperature drifts; the toggles do not.
    QVERIFY(f.client->values().systemValue(u"outdoor.temperature"_s).toDouble() != 36.2);
    QCOMPARE(f.knx(u"1/1/101"_s), 0.0);
}

void TestDemoGatewayClient::deletingTheStreamStopsTheTicks()
{
    Fixture f;
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    QTRY_VERIFY_WITH_TIMEOUT(received.count() >= 1, 5000);
    // Destroying the stream must end the ticker: across 150 ms, several 20 ms intervals, the
    // drifting temperature has to stay put.
    stream.reset();
    const QJsonValue settled = f.client->values().systemValue(u"outdoor.temperature"_s);
    pump(150ms);
    QCOMPARE(f.client->values().systemValue(u"outdoor.temperature"_s), settled);
}

void TestDemoGatewayClient::replacedStreamHearsNothingMore()
{
    Fixture f;
    std::unique_ptr<GatewayEventStream> first = f.client->openEventStream();
    QSignalSpy firstReceived(first.get(), &GatewayEventStream::received);
    // The first spy stays empty throughout, so once a second stream opens, only the newest stream
    // receives ticks.
    std::unique_ptr<GatewayEventStream> second = f.client->openEventStream();
    QSignalSpy secondReceived(second.get(), &GatewayEventStream::received);
    // The old stream going away must not stop the new one's ticks.
    first.reset();
    QTRY_VERIFY_WITH_TIMEOUT(secondReceived.count() >= 2, 5000);
    QVERIFY(firstReceived.isEmpty());
}

void TestDemoGatewayClient::closeEventStreamStopsTheTicks()
{
    Fixture f;
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    // Closed before any tick could run, so no event arrives and the temperature keeps its starting
    // 36.2.
    f.client->closeEventStream();
    pump(150ms);
    QVERIFY(received.isEmpty());
    QCOMPARE(f.client->values().systemValue(u"outdoor.temperature"_s).toDouble(), 36.2);
}

void TestDemoGatewayClient::liveFeedNeverSeesTheStreamGoStale()
{
    Fixture f;
    LiveValueStore store;
    LiveValueFeed::Timings timings;
    timings.staleAfter = 1s;
    // The feed reads stream activity on the shared test clock; staleAfter is cut to 1 s so the
    // loop below spans twice that.
    LiveValueFeed feed(*f.client, store, f.test.clock, timings);
    QSignalSpy lostChanges(&feed, &LiveValueFeed::connectionLostChanged);
    feed.subscribe();
    // Twice the silence the watchdog allows, in the panel's time; it looks every 50 ms.
    for (int step = 0; step < 40; ++step) {
        f.test.clock->advance(50ms);
        // 25 ms of real time allows roughly one 20 ms tick, so stream activity keeps pace with
        // each 50 ms clock step before checkStaleness looks.
        pump(25ms);
        feed.checkStaleness();
    }
    QVERIFY(!feed.connectionLost());
    QVERIFY(lostChanges.isEmpty());
    QVERIFY(store.systemValues().contains(u"outdoor.temperature"_s));
}

void TestDemoGatewayClient::writeKnxFollowsOnEveryCandidate()
{
    // A one-hour tick keeps the ticker silent, so the only event seen is the one the write itself
    // sends.
    Fixture f(1h);
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    f.test.clock->advance(5s);
    const QString dpt = u"1.001"_s;
    const QString address = u"1/1/1"_s;
    // Writing true on 1/1/1 is expected to store 1 there and on the feedback address of the object
    // whose group address it is.
    QVERIFY(run(f.client->writeKnx(dpt, address, QJsonValue(true))));
    QCOMPARE(f.knx(u"1/1/1"_s), 1.0);
    QCOMPARE(f.knx(u"1/1/101"_s), 1.0);
    // The other switch shares the feedback address, not the written one.
    QCOMPARE(f.knx(u"1/1/9"_s), 0.0);
    QCOMPARE(received.count(), 1);
    const auto event = received.first().first().value<GatewayEvent>();
    QCOMPARE(event.name, u"live-snapshot"_s);
    // The write's event carries only knxValues, unlike the ticker's full snapshot with system
    // values.
    QCOMPARE(event.data.keys(), QStringList{u"knxValues"_s});
    // Stamped five seconds after the start, matching the clock advance before the write.
    QCOMPARE(event.data.value("knxValues"_L1).toObject().value("1/1/101"_L1).toObject().value("timestamp"_L1).toString(),
             u"2026-03-01T12:00:05.000Z"_s);
    QCOMPARE(f.client->lastStreamActivity(), std::optional(f.test.clock->now()));
}

void TestDemoGatewayClient::writeKnxOnDimmerBrightness()
{
    Fixture f(1h);
    const QString dpt = u"5.001"_s;
    const QString address = u"1/2/21"_s;
    // The brightness arrives as the string "80" and is stored as the number 80, and the brightness
    // feedback address follows it.
    QVERIFY(run(f.client->writeKnx(dpt, address, QJsonValue(u"80"_s))));
    QCOMPARE(f.knx(u"1/2/21"_s), 80.0);
    QCOMPARE(f.knx(u"1/2/121"_s), 80.0);
    // The switching feedback is not a brightness address.
    QCOMPARE(f.knx(u"1/2/101"_s), 1.0);
}

void TestDemoGatewayClient::writeKnxWithoutAddressIsRefused()
{
    Fixture f(1h);
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    const QString dpt = u"1.001"_s;
    // An empty address makes writeKnx answer false, with no event sent and no entry under the
    // empty key.
    QVERIFY(!run(f.client->writeKnx(dpt, QString(), QJsonValue(true))));
    QVERIFY(received.isEmpty());
    QVERIFY(!f.client->values().knxValues().contains(QString()));
}

void TestDemoGatewayClient::writeKnxWithoutStreamStillStores()
{
    Fixture f(1h);
    const QString dpt = u"1.001"_s;
    const QString address = u"4/4/4"_s;
    // An address no object uses is still stored without a stream to notify; knx() reads 0 here, so
    // contains is what proves the write was kept.
    QVERIFY(run(f.client->writeKnx(dpt, address, QJsonValue(u"on"_s))));
    QVERIFY(f.client->values().knxValues().contains(address));
    QCOMPARE(f.knx(address), 0.0);
}

void TestDemoGatewayClient::uiCommandComesBack_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("parameters");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("username");
    // The command name picks the scope: a client command takes clientId from its parameters, an
    // associated command takes userId as username, turning the number 7 into the text "7", and an
    // unlisted command goes to all with both left empty.
    QTest::newRow("client command") << u"show-popup-client"_s
                                    << QJsonObject{{u"clientId"_s, u"panel-2"_s}, {u"popupId"_s, u"p"_s}}
                                    << u"client"_s << u"panel-2"_s << QString();
    QTest::newRow("user id as number") << u"stop-audio-notification-associated"_s
                                       << QJsonObject{{u"userId"_s, 7}} << u"user"_s << QString() << u"7"_s;
    QTest::newRow("unlisted command") << u"reboot-everything"_s << QJsonObject() << u"all"_s << QString() << QString();
}

void TestDemoGatewayClient::uiCommandComesBack()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, parameters);
    QFETCH(QString, scope);
    QFETCH(QString, clientId);
    QFETCH(QString, username);
    Fixture f(1h);
    std::unique_ptr<GatewayEventStream> stream = f.client->openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    const QString objectId = u"button"_s;
    const QString eventId = u"evt-1"_s;
    run(f.client->runUiCommand(command, parameters, objectId, eventId));
    QCOMPARE(received.count(), 1);
    const auto event = received.first().first().value<GatewayEvent>();
    QCOMPARE(event.name, u"ui-command"_s);
    // The event echoes the given event id as id and passes the parameters through unchanged.
    QCOMPARE(event.data, (QJsonObject{{u"id"_s, eventId},
                                      {u"command"_s, command},
                                      {u"scope"_s, scope},
                                      {u"clientId"_s, clientId},
                                      {u"username"_s, username},
                                      {u"parameters"_s, parameters}}));
}

void TestDemoGatewayClient::historyQuery()
{
    Fixture f(1h);
    const QString none;
    const QString date = u"20260115"_s;
    const QString week = u"week"_s;
    // An empty channel gives no result rather than an error.
    QVERIFY(!run(f.client->fetchHistoryQuery(none, date, week)));
    const QString channel = u"ch-7"_s;
    const std::optional<HistoryQueryResult> history = run(f.client->fetchHistoryQuery(channel, date, week));
    QVERIFY(history);
    QCOMPARE(history->name(), u"Demo"_s);
    QCOMPARE(history->samples().size(), 97);
    // The week span is seven days in milliseconds, and the range starts at local midnight of the
    // given date.
    QCOMPARE(history->rangeEnd() - history->rangeStart(), qint64(7) * 86400000);
    QCOMPARE(history->rangeStart(), QDateTime(QDate(2026, 1, 15), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());

    const QString objectId = u"meter"_s;
    const QJsonObject energy = run(f.client->fetchEnergyMeterHistory(objectId));
    // The energy history ends with a fixed month; the solar history's last day is the test clock's
    // current local date.
    QCOMPARE(energy.value("months"_L1).toArray().last().toObject().value("ym"_L1).toString(), u"2026-03"_s);
    const QJsonObject solar = run(f.client->fetchSolarPanelHistory(objectId));
    QCOMPARE(solar.value("days"_L1).toArray().last().toObject().value("ymd"_L1).toString(),
             f.test.clock->now().toLocalTime().date().toString(Qt::ISODate));
}

void TestDemoGatewayClient::eventActionSwitches()
{
    Fixture f(1h);
    const QString asr = u"demo-asr"_s;
    const QString objectId = u"o"_s;
    // Asr is switched on and Fajr off; the list keeps its own order, Fajr first and Dhuhr second,
    // each entry carrying its enabled state.
    run(f.client->setEventActionEnabled(asr, true, objectId));
    const QString fajr = u"demo-fajr"_s;
    run(f.client->setEventActionEnabled(fajr, false, objectId));
    const QList<QJsonObject> actions = run(f.client->fetchEventActions());
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0), (QJsonObject{{u"id"_s, u"demo-fajr"_s},
                                         {u"name"_s, u"Fajr Adhan"_s},
                                         {u"eventName"_s, u"Fajr"_s},
                                         {u"time"_s, u"04:58"_s},
                                         {u"enabled"_s, false}}));
    QCOMPARE(actions.at(1).value("eventName"_L1).toString(), u"Dhuhr"_s);
    QCOMPARE(actions.at(1).value("enabled"_L1), QJsonValue(true));
    QCOMPARE(actions.at(2).value("enabled"_L1), QJsonValue(true));
}

void TestDemoGatewayClient::gensetCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("process");
    // Stop and SWITCH-OFF both map to Off and Stopped, manual-start and set_auto to their modes;
    // an unknown command leaves the starting Auto mode running.
    QTest::newRow("stop") << u"Stop"_s << u"Off"_s << u"Stopped"_s;
    QTest::newRow("switch off") << u"SWITCH-OFF"_s << u"Off"_s << u"Stopped"_s;
    QTest::newRow("manual") << u"manual-start"_s << u"Manual"_s << u"Running"_s;
    QTest::newRow("auto") << u"set_auto"_s << u"Auto"_s << u"Running"_s;
    QTest::newRow("unknown keeps the mode") << u"reset-alarm"_s << u"Auto"_s << u"Running"_s;
}

void TestDemoGatewayClient::gensetCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, mode);
    QFETCH(QString, process);
    Fixture f(1h);
    const GensetStatus answered = run(f.client->sendGensetCommand(command));
    QCOMPARE(answered.mode(), std::optional(mode));
    QCOMPARE(answered.processStatusText(), std::optional(process));
    // The status returned by the command is also what a later fetch reports.
    QCOMPARE(run(f.client->fetchGensetStatus()), answered);
}

void TestDemoGatewayClient::acUnitsFromTheProject()
{
    Fixture f(1h);
    const AcSystemStatus status = run(f.client->fetchAcStatus());
    QVERIFY(status.adapterConnected());
    // The project's units read ac-0, ac-1 and x, so a unit without an id is named ac- plus its
    // position; only the second, the empty entry, starts off.
    QCOMPARE(status.units().size(), 3);
    const QStringList ids{status.units().at(0).id(), status.units().at(1).id(), status.units().at(2).id()};
    QCOMPARE(ids, (QStringList{u"ac-0"_s, u"ac-1"_s, u"x"_s}));
    QCOMPARE(status.units().at(0).onOff(), std::optional(true));
    QCOMPARE(status.units().at(1).onOff(), std::optional(false));
    QCOMPARE(status.units().at(2).onOff(), std::optional(true));
    for (const AcUnitStatus &unit : status.units()) {
        QCOMPARE(unit.setpoint(), std::optional(23.0));
        QCOMPARE(unit.mode(), std::optional(2));
        QVERIFY(*unit.roomTemperature() >= 25.0 && *unit.roomTemperature() <= 27.0);
    }
}

void TestDemoGatewayClient::acControls()
{
    Fixture f(1h);
    const QString unit = u"ac-1"_s;
    // A per-unit control changes only the given field of that unit.
    run(f.client->setAcUnitControl(unit, GatewayClient::AcControl{.setpoint = 21.5}));
    QCOMPARE(run(f.client->fetchAcStatus()).statusFor(unit)->setpoint(), std::optional(21.5));
    // Controlled before it was ever listed: it starts off.
    QCOMPARE(run(f.client->fetchAcStatus()).statusFor(unit)->onOff(), std::optional(false));
    // A master control applies its fields to every unit, including the one that started off.
    run(f.client->setAcMasterControl(GatewayClient::AcControl{.onOff = true, .fanVolume = 4}));
    const AcSystemStatus afterMaster = run(f.client->fetchAcStatus());
    for (const AcUnitStatus &status : afterMaster.units()) {
        QCOMPARE(status.onOff(), std::optional(true));
        QCOMPARE(status.fanVolume(), std::optional(4));
    }
}

void TestDemoGatewayClient::networkAnswers()
{
    Fixture f(1h);
    const NetworkStatus status = run(f.client->fetchNetworkStatus());
    QCOMPARE(status.severity(), u"warning"_s);
    QCOMPARE(status.nodes().size(), 6);
    QCOMPARE(status.nodes().at(3).unreachableCount(), 2);
    QCOMPARE(status.nodes().at(5).parentId(), std::optional(u"s2"_s));
    const QList<NetworkEvent> events = run(f.client->fetchNetworkEvents());
    QCOMPARE(events.size(), 2);
    // Event times are relative to the test clock: the first is four minutes before now, and the
    // second reports seven minutes down.
    QCOMPARE(events.at(0).at(), std::optional(f.test.clock->now().addSecs(-4 * 60)));
    QCOMPARE(events.at(1).event(), u"up"_s);
    QCOMPARE(events.at(1).downFor(), std::optional(std::chrono::milliseconds(7min)));
}

void TestDemoGatewayClient::mediaTokenIsRefused()
{
    Fixture f(1h);
    const QString type = u"camera"_s;
    const QString id = u"cam-1"_s;
    // The refusal is a GatewayException, whose message raisedText returns.
    QCOMPARE(raisedText([&] { run(f.client->fetchMediaToken(type, id)); }),
             u"Live video and calling are not available in the demo."_s);
}

void TestDemoGatewayClient::operationsLeftToTheGatewayFailAsTransportErrors()
{
    Fixture f(1h);
    const QString command = u"can-1"_s;
    const QString objectId = u"o"_s;
    // This call fails with a transport error rather than a GatewayException, so it is checked by
    // type.
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(f.client->runCanAction(command, std::nullopt, objectId)));
    // The camera poster answers with an empty result instead of throwing.
    QVERIFY(!run(f.client->fetchCameraPoster(command)));
    // Gates are the demo's own (they move); one it does not have is refused.
    const QString gate = u"g1"_s;
    const QString action = u"open"_s;
    QCOMPARE(raisedText([&] { run(f.client->runGateCommand(gate, action, objectId)); }),
        u"This gate is not part of the demo."_s);
}

QTEST_GUILESS_MAIN(TestDemoGatewayClient)
#include "tst_demo_gateway_client.moc"
