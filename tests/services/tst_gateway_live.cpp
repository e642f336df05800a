/*
 * Tests GatewayClient's live paths against a fake gateway: the initial snapshot built from two GET
 * answers, the server-sent event stream, closing that stream, and KNX writes. Every test starts
 * with a Fixture that signs in first, then adds its own routes and drives the client with run,
 * pump and the QTRY macros. The stream tests watch the received, finished and failed signals with
 * spies and feed bytes by hand through a FakeStream. The init slot turns one Qt warning into a
 * test failure.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Members are built in declaration order, so gateway and test must come before client, which reads
// gateway.baseUrl() and test.context().
struct Fixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};

    // The default token holds a space and an ampersand, so the tests can check how it is encoded
    // in a query and that it never shows up in error texts.
    explicit Fixture(const QString &token = QStringLiteral("a b&c"))
    {
        // The login route must exist before login runs, or the sign-in in the next line would get
        // no answer.
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(token)));
        run(client.login(QStringLiteral("ana"), QStringLiteral("secret")));
    }
};

} // namespace

class TestGatewayLive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void snapshotJoinsBothAnswers();
    void snapshotSessionLoss();
    void streamDeliversEventsAcrossChunks();
    void streamRefusedSessionHasNoDone();
    void streamFailuresHaveTheirTexts_data();
    void streamFailuresHaveTheirTexts();
    void closingTheStreamEndsTheConnection();
    void writeKnxBodyAndAnswer();
};

void TestGatewayLive::snapshotJoinsBothAnswers()
{
    Fixture f;
    const QJsonObject values{{QStringLiteral("1/1/1"), QJsonObject{{QStringLiteral("value"), true}}}};
    // The telegrams answer comes 50 ms late, so the snapshot must wait for both requests before
    // joining them.
    f.gateway.route("GET", "/api/telegrams", FakeReply::json(200, QJsonObject{{QStringLiteral("values"), values}}).afterDelay(50ms));
    // An error answer with an empty body gives an empty part, no error.
    f.gateway.route("GET", "/api/client/system-values", FakeReply::text(500, ""));
    const QJsonObject snapshot = run(f.client.fetchInitialSnapshot());
    // knxValues takes the telegrams' "values" object as is; the empty 500 body becomes an empty
    // systemValues array.
    QCOMPARE(snapshot, (QJsonObject{{QStringLiteral("knxValues"), values}, {QStringLiteral("systemValues"), QJsonArray()}}));
}

void TestGatewayLive::snapshotSessionLoss()
{
    Fixture f;
    f.gateway.route("GET", "/api/telegrams", FakeReply::json(200, QJsonObject{}));
    // A 401 on only one of the two requests, even with an HTML body, is enough to throw
    // GatewayAuthException.
    f.gateway.route("GET", "/api/client/system-values", FakeReply::text(401, "<html>no</html>"));
    QVERIFY_THROWS_EXCEPTION(GatewayAuthException, run(f.client.fetchInitialSnapshot()));
}

void TestGatewayLive::streamDeliversEventsAcrossChunks()
{
    Fixture f;
    auto feed = std::make_shared<FakeStream>();
    f.gateway.route("GET", "/api/client/events", FakeReply(200).withHeader("Content-Type", "text/event-stream").streamFrom(feed));
    f.test.clock->advance(5s);

    const auto stream = f.client.openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    QSignalSpy finished(stream.get(), &GatewayEventStream::finished);
    QTRY_VERIFY(feed->isAttached());
    // The token travels only in the query, percent-encoded: the space becomes %20 and the
    // ampersand %26.
    QCOMPARE(f.gateway.requests("/api/client/events").first().query, QByteArray("token=a%20b%26c"));
    QVERIFY(!f.gateway.requests("/api/client/events").first().hasHeader("Authorization"));

    const QDateTime opened = *f.client.lastStreamActivity();
    f.test.clock->advance(5s);
    // A comment line ending in a bare CR still counts as activity, so lastStreamActivity moves to
    // the open time plus 5 s.
    feed->send(": keep-alive\r");
    QTRY_COMPARE(*f.client.lastStreamActivity(), opened.addSecs(5));
    // The leading LF completes the CR from the previous chunk, so a CRLF split across two chunks
    // must be handled.
    feed->send("\nevent: system-value\r\ndata: {\"valueId\":\"a\",");
    // The two bytes of one UTF-8 character are split across this chunk and the next, and must
    // still decode to the character compared below.
    feed->send("\"value\":\"\xD8");
    feed->send("\xA7\"}\r\n\r\n");
    // The event is dispatched only after the blank CRLF line that ends it.
    QTRY_COMPARE(received.size(), 1);
    const auto event = received.first().first().value<GatewayEvent>();
    QCOMPARE(event.name, QStringLiteral("system-value"));
    QCOMPARE(event.data.value(QStringLiteral("value")).toString(), QStringLiteral("\u0627"));

    feed->finish();
    QTRY_COMPARE(finished.size(), 1);
}

// Qt runs init before every test function, so each test fails on this warning.
void TestGatewayLive::init()
{
    // Qt's complaint about a reply aborted after it had already failed.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("must only be called once")));
}

void TestGatewayLive::streamRefusedSessionHasNoDone()
{
    Fixture f;
    f.gateway.route("GET", "/api/client/events", FakeReply::json(401, QJsonObject{}));
    auto stream = f.client.openEventStream();
    QSignalSpy failed(stream.get(), &GatewayEventStream::failed);
    QSignalSpy finished(stream.get(), &GatewayEventStream::finished);
    QTRY_COMPARE(failed.size(), 1);
    // The first argument true marks a lost session, unlike the false given for the failures in the
    // data-driven test.
    QCOMPARE(failed.first().at(0).toBool(), true);
    QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Session expired - sign in again."));
    // Waiting here shows that finished is not emitted later either.
    pump(100ms);
    QCOMPARE(finished.size(), 0);
    // What the feed does next: it lets the refused stream go.
    stream.reset();
    // Gives deferred work after the reset time to run, so any warning it raises fails the test
    // through init.
    pump(100ms);
}

void TestGatewayLive::streamFailuresHaveTheirTexts_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("other status") << FakeReply::json(500, QJsonObject{}) << "Live-value stream failed (500).";
    QTest::newRow("no connection") << FakeReply::dropConnection() << "Could not open live-value stream: ";
    // Bytes that are not valid UTF-8, followed by a stall, so the error can only come from
    // decoding and not from the connection ending.
    QTest::newRow("malformed bytes") << FakeReply(200).chunk("data: \xFF\xFE\n\n").thenStall() << "Live-value stream error: ";
    // The connection is cut after a comment line, in the middle of the stream.
    QTest::newRow("cut off") << FakeReply(200).chunk(": hello\n").thenDrop() << "Live-value stream error: ";
}

void TestGatewayLive::streamFailuresHaveTheirTexts()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, textStart);
    Fixture f;
    f.gateway.route("GET", "/api/client/events", reply);
    auto stream = f.client.openEventStream();
    QSignalSpy failed(stream.get(), &GatewayEventStream::failed);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(0).toBool(), false);
    const QString text = failed.first().at(1).toString();
    QVERIFY2(text.startsWith(textStart), qPrintable(text));
    // The token must appear in neither its raw nor its encoded form.
    QVERIFY2(!text.contains(QStringLiteral("a b&c")) && !text.contains(QStringLiteral("a%20b")), "the token leaked into a message");
    stream.reset();
    pump(100ms);
}

void TestGatewayLive::closingTheStreamEndsTheConnection()
{
    Fixture f;
    auto feed = std::make_shared<FakeStream>();
    f.gateway.route("GET", "/api/client/events", FakeReply(200).streamFrom(feed));
    auto stream = f.client.openEventStream();
    QSignalSpy received(stream.get(), &GatewayEventStream::received);
    QTRY_VERIFY(feed->isAttached());
    f.client.closeEventStream();
    // Data sent after closeEventStream must not reach the received signal.
    feed->send("data: {}\n\n");
    pump(100ms);
    QCOMPARE(received.size(), 0);
    stream.reset();
    f.client.closeEventStream(); // safe with nothing open
}

void TestGatewayLive::writeKnxBodyAndAnswer()
{
    Fixture f;
    // The three replies answer the first three writes in order.
    f.gateway.routeSequence("POST", "/knx/write",
                            {FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}),
                             FakeReply::json(200, QJsonObject{{QStringLiteral("success"), QStringLiteral("true")}}),
                             FakeReply::json(403, QJsonObject{})});
    QVERIFY(run(f.client.writeKnx(QStringLiteral("1.001"), QStringLiteral("1/2/3"), true)));
    QCOMPARE(f.gateway.requests("/knx/write").first().body,
             QByteArray(R"({"connection":{},"groupAddress":"1/2/3","dpt":"1.001","value":true})"));
    // A "success" given as the string "true" is not read as success.
    QVERIFY(!run(f.client.writeKnx(QStringLiteral("5.001"), QStringLiteral("1/2/4"), 50)));
    QVERIFY_THROWS_EXCEPTION(GatewayAuthException, run(f.client.writeKnx(QStringLiteral("1.001"), QStringLiteral("1/2/3"), false)));
    // An empty group address gives false without a request, so the count below stays at 3.
    QVERIFY(!run(f.client.writeKnx(QStringLiteral("1.001"), QString(), true)));
    QCOMPARE(f.gateway.requestCount("/knx/write"), 3);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestGatewayLive)
#include "tst_gateway_live.moc"
