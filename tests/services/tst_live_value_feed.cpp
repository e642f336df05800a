/*
 * Tests how LiveValueFeed keeps a gateway event stream open and routes its events, using a
 * scripted source and a clock that moves only when a test advances it. Each test builds a Fixture,
 * calls subscribe() to open the first stream, then plays the gateway by emitting received, failed,
 * finished or opened on the stream the source handed out last. Results come from the source's open
 * and snapshot counters, the feed's state and signals, and the store's values. Reconnects run on
 * the feed's timers, so QTRY_ checks spin the event loop until those timers fire.
 */
#include "services/live/live_value_feed.h"
#include "services/live/live_value_store.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;
using namespace std::chrono_literals;

namespace {

// Time stands still until advance() is called, so a test can place a stream's silence exactly at,
// or just past, the staleness limit.
class ManualClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }

private:
    QDateTime m_now = QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
};

// A gateway whose streams the test drives by hand.
class ScriptedSource final : public LiveDataSource {
public:
    explicit ScriptedSource(std::shared_ptr<ManualClock> clock) : m_clock(std::move(clock)) {}

    // Counts each catch-up fetch and returns whatever snapshot the test stored, which is empty
    // unless a test sets it.
    QCoro::Task<QJsonObject> fetchInitialSnapshot() override
    {
        ++snapshots;
        co_return snapshot;
    }
    // Each call hands a fresh stream to the feed and points current at it, so send() and fail()
    // always reach the newest stream.
    std::unique_ptr<GatewayEventStream> openEventStream() override
    {
        ++opened;
        auto stream = std::make_unique<GatewayEventStream>();
        current = stream.get();
        return stream;
    }
    std::optional<QDateTime> lastStreamActivity() const override { return m_activity; }
    // The activity stamp comes from the manual clock, so its age changes only when the test
    // advances time.
    void markStreamActivity() override { m_activity = m_clock->now(); }

    int opened = 0;
    int snapshots = 0;
    QJsonObject snapshot;
    // A QPointer, so it becomes null instead of dangling once the feed deletes the stream it owns.
    QPointer<GatewayEventStream> current;

private:
    std::shared_ptr<ManualClock> m_clock;
    std::optional<QDateTime> m_activity;
};

ProjectConfig onePageProject()
{
    return ProjectConfig::fromJson(QJsonDocument::fromJson(R"({"project": {
        "navigationPages": [{"id": "home"}],
        "smartObjects": [{"id": "sun", "pageId": "home", "type": "system-text",
                          "systemObjectSourceId": "weather-summary"}]}})").object());
}

// Delays shortened a thousandfold: 2, 4, 8, 16, 30 ms.
constexpr LiveValueFeed::Timings kFastTimings{2ms, 30ms, 90ms};

// Members are built in declaration order: the clock before the source that keeps it, and the
// source and store before the feed that is given both.
struct Fixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScriptedSource source{clock};
    LiveValueStore store;
    LiveValueFeed feed{source, store, clock, kFastTimings};

    Fixture() { store.seed(onePageProject(), false, false); }
    // Valid only after subscribe(), because current stays null until the first stream is opened.
    void send(const char *name, const char *data)
    {
        Q_EMIT source.current->received({QString::fromLatin1(name), QJsonDocument::fromJson(data).object()});
    }
    // The false flag marks an ordinary transport failure; sessionErrorGoesToRenewalNotReconnection
    // passes true for a session error.
    void fail() { Q_EMIT source.current->failed(false, QStringLiteral("connection reset by peer")); }
};

} // namespace

class TestLiveValueFeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backOffDelays_data();
    void backOffDelays();
    void reconnectsAfterFailuresAndAnEventResetsTheWait();
    void secondFailureAsksForFailoverInAutoMode();
    void endOfStreamReconnects();
    void sessionErrorGoesToRenewalNotReconnection();
    void routesEventsByName();
    void silentStreamIsReopenedAtTheNextCheck();
    void aStreamBackAfterALossClearsTheBannerAndCatchesUp();
};

// Real delays in seconds for attempts 0 to 6, doubling from 2 up to a cap: attempt 3 gives 16, and
// attempts 4 and later all give 30.
void TestLiveValueFeed::backOffDelays_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("seconds");
    const int expected[] = {2, 4, 8, 16, 30, 30, 30};
    for (int n = 0; n < 7; ++n)
        QTest::addRow("after %d", n) << n << expected[n];
}

void TestLiveValueFeed::backOffDelays()
{
    QFETCH(int, attempts);
    LiveValueStore store;
    ScriptedSource source(std::make_shared<ManualClock>());
    const LiveValueFeed feed(source, store);
    QTEST(int(std::chrono::duration_cast<std::chrono::seconds>(feed.reconnectDelay(attempts)).count()), "seconds");
}

void TestLiveValueFeed::reconnectsAfterFailuresAndAnEventResetsTheWait()
{
    Fixture f;
    QSignalSpy lost(&f.feed, &LiveValueFeed::connectionLostChanged);
    f.feed.subscribe();
    QCOMPARE(f.source.opened, 1);

    // The banner and the attempt count change at once, but the reopen waits for the back-off
    // timer, hence QTRY for the open count.
    f.fail();
    QVERIFY(f.feed.connectionLost());
    QCOMPARE(f.feed.reconnectAttempts(), 1);
    QTRY_COMPARE(f.source.opened, 2);
    f.fail();
    QTRY_COMPARE(f.source.opened, 3);
    QCOMPARE(f.feed.reconnectAttempts(), 2);

    // An event proves the stream works: the banner goes and the count resets.
    f.send("message", "{}");
    QVERIFY(!f.feed.connectionLost());
    QCOMPARE(f.feed.reconnectAttempts(), 0);
    // Two changes: raised by the first failure and cleared by the event; the second failure finds
    // the banner already up and emits nothing.
    QCOMPARE(lost.size(), 2);
}

// In auto mode failover is requested once, on the second failure in a row; the first and the third
// failures leave the count unchanged.
void TestLiveValueFeed::secondFailureAsksForFailoverInAutoMode()
{
    Fixture f;
    QSignalSpy failover(&f.feed, &LiveValueFeed::failoverRequested);
    f.feed.setAutoMode(true);
    f.feed.subscribe();
    f.fail();
    QCOMPARE(failover.size(), 0);
    QTRY_COMPARE(f.source.opened, 2);
    f.fail();
    QCOMPARE(failover.size(), 1);
    QTRY_COMPARE(f.source.opened, 3);
    f.fail();
    QCOMPARE(failover.size(), 1);
}

void TestLiveValueFeed::endOfStreamReconnects()
{
    Fixture f;
    f.feed.subscribe();
    Q_EMIT f.source.current->finished();
    QVERIFY(f.feed.connectionLost());
    QTRY_COMPARE(f.source.opened, 2);
}

void TestLiveValueFeed::sessionErrorGoesToRenewalNotReconnection()
{
    Fixture f;
    QSignalSpy expired(&f.feed, &LiveValueFeed::sessionExpired);
    f.feed.subscribe();
    Q_EMIT f.source.current->failed(true, QStringLiteral("Session expired - sign in again."));
    QCOMPARE(expired.size(), 1);
    QCOMPARE(expired.first().first().toString(), QStringLiteral("Session expired - sign in again."));
    // Longer than the first back-off delays at the fast timings, so a scheduled reconnect would
    // have shown up in the open count.
    QTest::qWait(20);
    QCOMPARE(f.source.opened, 1);
    QVERIFY(!f.feed.connectionLost());
}

void TestLiveValueFeed::routesEventsByName()
{
    Fixture f;
    QSignalSpy updated(&f.feed, &LiveValueFeed::projectUpdated);
    QSignalSpy navigate(&f.feed, &LiveValueFeed::navigationRequested);
    QSignalSpy command(&f.feed, &LiveValueFeed::uiCommandReceived);
    f.feed.subscribe();

    f.send("project-updated", "{}");
    f.send("ui-navigate", R"({"pageId": "home"})");
    f.send("ui-command", R"({"id": "c1", "command": "show-popup-all"})");
    f.send("system-value", R"({"valueId": "weather-summary", "value": "18:02"})");
    f.send("live-snapshot", R"({"systemValues": [{"valueId": "weather-summary", "value": "18:03"}]})");
    f.send("heartbeat", "{}");

    QCOMPARE(updated.size(), 1);
    QCOMPARE(navigate.first().first().toJsonObject().value(QStringLiteral("pageId")).toString(), QStringLiteral("home"));
    QCOMPARE(command.size(), 1);
    // The live-snapshot event, sent after the system-value event, overwrites 18:02 with 18:03.
    QCOMPARE(f.store.object(QStringLiteral("sun"))->textValue(), QStringLiteral("18:03"));
}

void TestLiveValueFeed::silentStreamIsReopenedAtTheNextCheck()
{
    Fixture f;
    f.feed.subscribe();
    // Exactly 90 ms of silence, the third fast timing, is not yet stale; one more millisecond is,
    // and that check raises the banner and reopens at once, without a timer.
    f.clock->advance(90ms);
    f.feed.checkStaleness();
    QCOMPARE(f.source.opened, 1);
    QVERIFY(!f.feed.connectionLost());

    f.clock->advance(1ms);
    f.feed.checkStaleness();
    QVERIFY(f.feed.connectionLost());
    QCOMPARE(f.source.opened, 2);
}

void TestLiveValueFeed::aStreamBackAfterALossClearsTheBannerAndCatchesUp()
{
    Fixture f;
    f.source.snapshot = QJsonDocument::fromJson(
        R"({"systemValues": [{"valueId": "weather-summary", "value": "Clear"}]})").object();
    f.feed.subscribe();
    // The first stream opens: nothing was lost, nothing to catch up.
    Q_EMIT f.source.current->opened();
    QCOMPARE(f.source.snapshots, 0);

    // Only an opened signal after a loss clears the banner, resets the attempt count and fetches
    // one snapshot, whose values then reach the store.
    f.fail();
    QVERIFY(f.feed.connectionLost());
    QTRY_COMPARE(f.source.opened, 2);
    // A keep-alive and no values: the connection is back all the same.
    Q_EMIT f.source.current->opened();
    QVERIFY(!f.feed.connectionLost());
    QTRY_COMPARE(f.source.snapshots, 1);
    QCOMPARE(f.store.systemValues().value(QStringLiteral("weather-summary")).toString(), QStringLiteral("Clear"));
    QCOMPARE(f.feed.reconnectAttempts(), 0);
}

QTEST_GUILESS_MAIN(TestLiveValueFeed)
#include "tst_live_value_feed.moc"
