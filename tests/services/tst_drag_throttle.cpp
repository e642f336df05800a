/*
 * Checks DragThrottle, which passes offered values to its send callback at most once per interval
 * and keeps only the newest value in between. Tests that count exact sends use a FakeClock
 * advanced by hand. Tests that need a held value to go out on its own use the system clock and
 * call pump for longer than the interval.
 */
#include "fake_clock.h"
#include "task_runner.h"

#include "services/actions/drag_throttle.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

class TestDragThrottle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fiftyMovesSendAtMostOncePerInterval();
    void heldValueGoesOutWhenTheDragPauses();
    void sendingNowDropsTheHeldValue();
    void clockSetBackDoesNotHoldTheValue();
};

void TestDragThrottle::fiftyMovesSendAtMostOncePerInterval()
{
    auto clock = std::make_shared<FakeClock>();
    QList<double> sent;
    DragThrottle throttle([&](double value) { sent << value; }, clock, 140ms);
    // A finger moving every 20 ms; the first move goes at once, then one
    // value per 140 ms, always the newest.
    for (int move = 0; move < 50; ++move) {
        throttle.offer(move);
        clock->advance(20ms);
    }
    // At 20 ms per move, a 140 ms interval spans 7 moves, so every seventh index goes out. Move 49
    // lands at 980 ms, exactly 7 intervals, so nothing is left held.
    QCOMPARE(sent, (QList<double>{0, 7, 14, 21, 28, 35, 42, 49}));
    QVERIFY(!throttle.heldValue());

    throttle.offer(50);
    // Offered 20 ms after move 49 was sent, 50 falls inside the interval and is held.
    QCOMPARE(throttle.heldValue(), std::optional<double>(50));
    // The release sends the last position whatever the pace.
    throttle.sendNow(50.5);
    QCOMPARE(sent.last(), 50.5);
    QVERIFY(!throttle.heldValue());
}

void TestDragThrottle::heldValueGoesOutWhenTheDragPauses()
{
    QList<double> sent;
    DragThrottle throttle([&](double value) { sent << value; }, Clock::system(), 40ms);
    throttle.offer(1);
    throttle.offer(2);
    throttle.offer(3);
    QCOMPARE(sent, QList<double>{1});
    pump(120ms);
    // 2 was replaced by 3 before the interval ran out, so only 3 follows the first send.
    QCOMPARE(sent, (QList<double>{1, 3}));
}

void TestDragThrottle::sendingNowDropsTheHeldValue()
{
    QList<double> sent;
    DragThrottle throttle([&](double value) { sent << value; }, Clock::system(), 40ms);
    throttle.offer(1);
    throttle.offer(2);
    throttle.sendNow(3);
    pump(120ms);
    // sendNow dropped the held 2, so it never goes out later.
    QCOMPARE(sent, (QList<double>{1, 3}));

    // A held value dropped by cancel never goes out.
    throttle.offer(4);
    throttle.offer(5);
    throttle.cancel();
    pump(120ms);
    // 4 goes out at once because the interval passed during the earlier pump; only the held 5 is
    // lost.
    QCOMPARE(sent, (QList<double>{1, 3, 4}));
}

void TestDragThrottle::clockSetBackDoesNotHoldTheValue()
{
    auto clock = std::make_shared<FakeClock>();
    QList<double> sent;
    DragThrottle throttle([&](double value) { sent << value; }, clock, 140ms);
    throttle.offer(1);
    clock->advance(-std::chrono::hours(1));
    throttle.offer(2);
    // Setting the clock back an hour makes the elapsed time negative, yet the second offer is
    // still sent at once.
    QCOMPARE(sent, (QList<double>{1, 2}));
}

QTEST_GUILESS_MAIN(TestDragThrottle)
#include "tst_drag_throttle.moc"
