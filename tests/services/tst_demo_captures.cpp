/*
 * Checks the demo gateway's intercom captures through the client's fetch call, with a test clock
 * and run() yielding each asynchronous call's result.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "services/demo/demo_gateway_client.h"
#include "services/intercom/capture_rules.h"

#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

// The demo gateway's missed-call captures, which the demo's Entrance page
// shows.
class TestDemoCaptures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }
    void answersWithTheFrontDoorsCaptures();
};

void TestDemoCaptures::answersWithTheFrontDoorsCaptures()
{
    GatewayTestContext test;
    const std::unique_ptr<DemoGatewayClient> client = run(DemoGatewayClient::open(test.context()));
    // An empty device list asks for every device's captures.
    const QList<IntercomCapture> captures = run(client->fetchIntercomCaptures({}));
    QCOMPARE(captures.size(), 3);
    for (qsizetype i = 0; i < captures.size(); ++i) {
        const IntercomCapture &capture = captures.at(i);
        QCOMPARE(capture.deviceLabel(), QStringLiteral("Front door"));
        const auto picture = decodeDataUrl(capture.imageDataUrl());
        // Each capture's data URL must decode to picture bytes that begin with the expected header
        // bytes.
        QVERIFY(picture && picture->startsWith("\xFF\xD8\xFF"));
        QVERIFY(capture.capturedAt() && *capture.capturedAt() < test.clock->now());
        // Newest first, as a gateway delivers them.
        if (i > 0)
            QVERIFY(*capture.capturedAt() < *captures.at(i - 1).capturedAt());
    }

    // Later polls find the same captures, so the strip keeps what it shows.
    test.clock->advance(1h);
    // After an hour on the test clock the list still matches; a filter naming front-door returns
    // it unchanged, and one naming only side-gate returns nothing.
    QVERIFY(sameCaptureList(captures, run(client->fetchIntercomCaptures({}))));
    QCOMPARE(run(client->fetchIntercomCaptures({QStringLiteral("side-gate"), QStringLiteral("front-door")})),
        captures);
    QVERIFY(run(client->fetchIntercomCaptures({QStringLiteral("side-gate")})).isEmpty());
}

QTEST_GUILESS_MAIN(TestDemoCaptures)
#include "tst_demo_captures.moc"
