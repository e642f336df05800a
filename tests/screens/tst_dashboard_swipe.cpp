/*
 * Tests SwipeTracker, which receives press and release events with a pointer id, a mouse flag, a
 * position, a time in ms and a last count that goes 1, 2, 1, 0 as two fingers go down and come up.
 * A release returns 1 for a leftward swipe, -1 for a rightward one, or nothing.
 */
#include "screens/dashboard/dashboard_swipe.h"

#include <QTest>

using namespace tamsorel;

// Allows QTest data columns to hold std::optional<int>.
Q_DECLARE_METATYPE(std::optional<int>)

// Which pointer movements change the sub-page.
class TestDashboardSwipe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recognisesSwipes_data();
    void recognisesSwipes();
    void aSecondFingerCancelsTheSwipe();
    void onlyTheTrackedPointerSwipes();
};

// The rows mark the bounds: touch passes at 72 px but not 71, mouse fails at 100 yet passes at
// 120, a drop of 50 over 100 passes while 51 fails, and 801 ms is too slow.
void TestDashboardSwipe::recognisesSwipes_data()
{
    QTest::addColumn<bool>("isMouse");
    QTest::addColumn<QPointF>("movement");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("touch 100 to the left") << false << QPointF(-100, 0) << qint64(300) << std::optional<int>(1);
    QTest::newRow("mouse 100 to the left") << true << QPointF(-100, 0) << qint64(300) << std::optional<int>();
    QTest::newRow("mouse 120 to the right") << true << QPointF(120, 0) << qint64(300) << std::optional<int>(-1);
    QTest::newRow("touch 72 to the right") << false << QPointF(72, 0) << qint64(300) << std::optional<int>(-1);
    QTest::newRow("touch too short") << false << QPointF(-71, 0) << qint64(300) << std::optional<int>();
    QTest::newRow("too steep") << false << QPointF(-100, 51) << qint64(300) << std::optional<int>();
    QTest::newRow("just flat enough") << false << QPointF(-100, 50) << qint64(300) << std::optional<int>(1);
    QTest::newRow("too slow") << false << QPointF(-200, 0) << qint64(801) << std::optional<int>();
}

// Tracking ends after every release, whether or not a swipe was recognised.
void TestDashboardSwipe::recognisesSwipes()
{
    QFETCH(bool, isMouse);
    QFETCH(QPointF, movement);
    QFETCH(qint64, durationMs);
    QFETCH(std::optional<int>, expected);
    SwipeTracker tracker;
    const QPointF start(400, 300);
    tracker.press(1, isMouse, start, 1000, 1);
    QVERIFY(tracker.isTracking());
    QCOMPARE(tracker.release(1, start + movement, 1000 + durationMs, 0), expected);
    QVERIFY(!tracker.isTracking());
}

// Once a second finger touches down, neither release counts as a swipe, but a later single-finger
// press works normally again.
void TestDashboardSwipe::aSecondFingerCancelsTheSwipe()
{
    SwipeTracker tracker;
    tracker.press(1, false, QPointF(400, 300), 0, 1);
    tracker.press(2, false, QPointF(500, 300), 50, 2);
    QCOMPARE(tracker.release(1, QPointF(200, 300), 200, 1), std::nullopt);
    QCOMPARE(tracker.release(2, QPointF(300, 300), 210, 0), std::nullopt);

    // Once every pointer is up, the next press starts afresh.
    tracker.press(3, false, QPointF(400, 300), 300, 1);
    QCOMPARE(tracker.release(3, QPointF(200, 300), 400, 0), std::optional<int>(1));
}

// cancel drops the tracked pointer, so its release yields nothing.
void TestDashboardSwipe::onlyTheTrackedPointerSwipes()
{
    SwipeTracker tracker;
    tracker.press(1, false, QPointF(400, 300), 0, 1);
    tracker.cancel();
    QCOMPARE(tracker.release(1, QPointF(200, 300), 200, 0), std::nullopt);
}

// No widgets are created, so the tracker runs without a GUI application.
QTEST_GUILESS_MAIN(TestDashboardSwipe)
#include "tst_dashboard_swipe.moc"
