/*
 * Tests reading network events and formatting how long a node was down. An event entry gives a
 * node id, a node type, an event kind, an optional down time in milliseconds and an optional time
 * stamp. Missing keys fall back to an empty id, type "other" and event "down".
 * formatNetworkDuration turns milliseconds into at most two units and drops the rest.
 */
#include "models/network_event.h"

#include <QJsonDocument>
#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace std::chrono_literals;

// QTest data columns need their types registered with the meta-type system, so the duration and
// its optional form are both declared here.
Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(std::optional<std::chrono::milliseconds>)

class TestNetworkEvent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEvents_data();
    void readsEvents();
    void formatsDurations_data();
    void formatsDurations();
};

void TestNetworkEvent::readsEvents_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("nodeId");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("event");
    QTest::addColumn<std::optional<std::chrono::milliseconds>>("downFor");
    QTest::addColumn<bool>("hasTime");

    QTest::newRow("empty entry") << QByteArray("{}") << "" << "other" << "down"
                                 << std::optional<std::chrono::milliseconds>() << false;
    // downMs 3725000 is 3725 seconds, the same span the formatter shows as 1 h 2 min.
    QTest::newRow("return with its down time")
        << QByteArray(R"({"at":"2024-05-07T08:00:00Z","nodeId":"cam-1","type":"camera","event":"up","downMs":3725000})")
        << "cam-1" << "camera" << "up" << std::optional<std::chrono::milliseconds>(3725000ms) << true;
    // A numeric node id is kept as its text, and 1500.9 ms is truncated to 1500 ms.
    QTest::newRow("numeric node id, fractional milliseconds")
        << QByteArray(R"({"nodeId":7,"event":"unreachable","downMs":1500.9})") << "7" << "other" << "unreachable"
        << std::optional<std::chrono::milliseconds>(1500ms) << false;
    // A time that is not ISO text gives no time instead of an error.
    QTest::newRow("unreadable time is no time")
        << QByteArray(R"({"at":"07/05/2024 08:00","nodeId":"a"})") << "a" << "other" << "down"
        << std::optional<std::chrono::milliseconds>() << false;
}

void TestNetworkEvent::readsEvents()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, hasTime);
    const NetworkEvent event = NetworkEvent::fromJson(QJsonDocument::fromJson(entry).object());
    QTEST(event.nodeId(), "nodeId");
    QTEST(event.type(), "type");
    QTEST(event.event(), "event");
    QTEST(event.downFor(), "downFor");
    QCOMPARE(event.at().has_value(), hasTime);
    // The time is compared after conversion to UTC, so the check holds whatever time spec the
    // reader stores.
    if (hasTime)
        QCOMPARE(event.at()->toUTC(), QDateTime(QDate(2024, 5, 7), QTime(8, 0), Qt::UTC));
}

void TestNetworkEvent::formatsDurations_data()
{
    QTest::addColumn<std::chrono::milliseconds>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << std::chrono::milliseconds(0ms) << "0 s";
    QTest::newRow("59 s") << std::chrono::milliseconds(59s) << "59 s";
    // Durations are truncated, never rounded. 59999 ms gives 59 s, and 3599 s gives 59 min with
    // the remaining 59 s dropped.
    QTest::newRow("just under a minute is truncated") << std::chrono::milliseconds(59999ms) << "59 s";
    QTest::newRow("one minute") << std::chrono::milliseconds(60s) << "1 min";
    QTest::newRow("59 min 59 s") << std::chrono::milliseconds(3599s) << "59 min";
    QTest::newRow("whole hour") << std::chrono::milliseconds(3600s) << "1 h";
    // 3725 s is 1 h plus 125 s. The 125 s are 2 min, and the remaining 5 s are dropped.
    QTest::newRow("3725 s") << std::chrono::milliseconds(3725s) << "1 h 2 min";
    QTest::newRow("whole day") << std::chrono::milliseconds(86400s) << "1 d";
    QTest::newRow("90000 s") << std::chrono::milliseconds(90000s) << "1 d 1 h";
    // Beyond a day only days and hours are shown. 86400 s plus 59 min contains no whole hour, so
    // it reads 1 d.
    QTest::newRow("minutes are dropped beyond a day") << std::chrono::milliseconds(86400s + 59min) << "1 d";
}

void TestNetworkEvent::formatsDurations()
{
    QFETCH(std::chrono::milliseconds, duration);
    QTEST(formatNetworkDuration(duration), "text");
}

QTEST_GUILESS_MAIN(TestNetworkEvent)
#include "tst_network_event.moc"
