/*
 * Tests how CloudRegionRace ranks relay URLs: each relay is probed, only replies with status 200
 * count, answers arriving too long after the first are dropped, and the rest are ranked fastest
 * first. A FakeClock drives the reuse window, so a successful ranking is shared for about a minute
 * without waiting in real time, while an empty result is never reused. Two callers asking at once
 * get the result of one race.
 */
#include "fake_clock.h"
#include "fake_gateway.h"
#include "task_runner.h"

#include "services/gateway/cloud_region_race.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// The real grace period: wide enough for loopback timing to stay reliable
// on a busy machine. Probes give up sooner than on a panel.
CloudRegionRace::Timing timing()
{
    // Only the probe time-out is shortened to 1500 ms; the grace period keeps its default.
    CloudRegionRace::Timing timing;
    timing.probeTimeout = 1500ms;
    return timing;
}

// Both ranked() tasks are started before either is awaited, so the second request arrives while
// the first race is still running.
QCoro::Task<QList<QStringList>> twoAtOnce(CloudRegionRace &race)
{
    auto first = race.ranked();
    auto second = race.ranked();
    QList<QStringList> both;
    both.append(co_await std::move(first));
    both.append(co_await std::move(second));
    co_return both;
}
} // namespace

class TestCloudRegionRace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ranksRelaysWithinTheGraceFastestFirst();
    void onlyStatus200Counts();
    void failedRaceIsNotReused();
    void raceIsSharedForTheReuseWindow();
    void concurrentCallersShareOneRace();
};

void TestCloudRegionRace::ranksRelaysWithinTheGraceFastestFirst()
{
    FakeRelays relays;
    relays.answer(0, 200, 60ms);
    relays.answer(1, 200, 0ms);
    // Relay 2 answers after 900 ms, well outside the grace, so the ranking holds relay 1 (0 ms)
    // and then relay 0 (60 ms).
    relays.answer(2, 200, 400ms + 500ms); // well past the grace after the first
    auto clock = std::make_shared<FakeClock>();
    CloudRegionRace race(relays.urls(), timing(), clock);
    QCOMPARE(run(race.ranked()), (QStringList{relays.urls()[1], relays.urls()[0]}));
}

void TestCloudRegionRace::onlyStatus200Counts()
{
    FakeRelays relays;
    // A 500 and a 204 are both dropped, even though they arrive before the only 200.
    relays.answer(0, 500, 0ms);
    relays.answer(1, 204, 0ms);
    relays.answer(2, 200, 30ms);
    CloudRegionRace race(relays.urls(), timing(), std::make_shared<FakeClock>());
    QCOMPARE(run(race.ranked()), QStringList{relays.urls()[2]});
}

void TestCloudRegionRace::failedRaceIsNotReused()
{
    FakeRelays relays;
    // One relay never answers, one answers 503 and one no longer listens, so the race ends with no
    // relay at all.
    relays.silence(0);
    relays.answer(1, 503, 0ms);
    relays.relay(2).shutDown();
    CloudRegionRace race(relays.urls(), timing(), std::make_shared<FakeClock>());
    QCOMPARE(run(race.ranked()), QStringList());
    QCOMPARE(run(race.ranked()), QStringList());
    // Both races probed the two relays that still listen.
    QCOMPARE(relays.relay(0).requestCount("/health") + relays.relay(1).requestCount("/health"), 4);
}

void TestCloudRegionRace::raceIsSharedForTheReuseWindow()
{
    FakeRelays relays;
    for (int i = 0; i < 3; ++i)
        relays.answer(i, 200, std::chrono::milliseconds(10 * i));
    auto clock = std::make_shared<FakeClock>();
    CloudRegionRace race(relays.urls(), timing(), clock);
    const QStringList first = run(race.ranked());
    QCOMPARE(first.size(), 3);
    // After 59 s of fake time the earlier ranking is returned without new probes; after 61 s a new
    // race probes all three relays again, so the window ends between the two.
    clock->advance(59s);
    QCOMPARE(run(race.ranked()), first);
    QCOMPARE(relays.probeCount(), 3);
    clock->advance(2s);
    run(race.ranked());
    QCOMPARE(relays.probeCount(), 6);
}

void TestCloudRegionRace::concurrentCallersShareOneRace()
{
    FakeRelays relays;
    for (int i = 0; i < 3; ++i)
        relays.answer(i, 200, 50ms);
    CloudRegionRace race(relays.urls(), timing(), std::make_shared<FakeClock>());
    const auto both = run(twoAtOnce(race));
    QCOMPARE(both.value(0).size(), 3);
    QCOMPARE(both.value(0), both.value(1));
    // Three probes in total means the two concurrent callers shared a single race.
    QCOMPARE(relays.probeCount(), 3);
}

QTEST_GUILESS_MAIN(TestCloudRegionRace)
#include "tst_cloud_region_race.moc"
