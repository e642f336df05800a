/*
 * Exercises the pure watering helpers against fixed inputs: time formatting, the next-start search
 * over schedules, rain-delay parsing, pump state resolution, lenient status parsing, the two-card
 * view, zone badges and the list edits. Schedules and configs are built through their own
 * fromJson, so each case passes through those parsers. Times are pinned to one Monday so that
 * weekday rules give fixed answers. Data-driven slots take their rows from a _data twin, and the
 * other slots each hold several related checks.
 */
#include "services/facility/watering_edits.h"
#include "services/facility/watering_logic.h"
#include "services/facility/watering_status.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tamsorel;

namespace {

// Builds a schedule from JSON with its name equal to its id. An empty days list behaves as every
// day in the tests below, as schedule b in findsTheNextStart shows.
WateringSchedule schedule(const QString &id, const QString &start, const QStringList &days, bool enabled = true)
{
    return WateringSchedule::fromJson(QJsonObject{{"id", id}, {"name", id}, {"enabled", enabled},
                                          {"days", QJsonArray::fromStringList(days)}, {"startTime", start}},
        0);
}

// Serialises each schedule with toJson and reads the whole object back, so the extra keys and the
// schedules list go through WateringManagerConfig::fromJson together. A "schedules" key in extra
// is overwritten.
WateringManagerConfig configWith(const QList<WateringSchedule> &schedules, const QJsonObject &extra = {})
{
    QJsonObject json = extra;
    QJsonArray list;
    for (const WateringSchedule &s : schedules)
        list.append(s.toJson());
    json.insert("schedules", list);
    return WateringManagerConfig::fromJson(json);
}

// Monday 16 March 2026.
QDateTime monday(int hour, int minute, int second = 0)
{
    // Uses QDateTime's two-argument constructor, so the value is in local time.
    return QDateTime(QDate(2026, 3, 16), QTime(hour, minute, second));
}

} // namespace

// QTest runs each private slot as a test, in declaration order. A slot named X_data supplies the
// rows that X reads with QFETCH.
class TestWateringLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatsRemainingTimes_data();
    void formatsRemainingTimes();
    void findsTheNextStart();
    void readsRainDelays_data();
    void readsRainDelays();
    void resolvesThePump_data();
    void resolvesThePump();
    void readsAStatusLeniently();
    void showsTheCountdownBeforeAStart();
    void showsTheRunningZone();
    void saysWhyWateringWaits();
    void badgesZones();
    void editsSchedules();
};

// The short form rounds up to whole seconds and never folds minutes into hours: 61001 ms gives
// 01:02 and 3600000 ms gives 60:00. The long form rounds up to whole minutes and splits off hours,
// so 59000 ms is 1m and 61 minutes is 1h 1m. Negative input clamps to zero in both forms.
void TestWateringLogic::formatsRemainingTimes_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QString>("longRemaining");
    QTest::newRow("zero") << qint64(0) << "00:00" << "0m";
    QTest::newRow("61 s and 1 ms") << qint64(61001) << "01:02" << "2m";
    QTest::newRow("59 s") << qint64(59000) << "00:59" << "1m";
    QTest::newRow("one hour") << qint64(3600000) << "60:00" << "1h";
    QTest::newRow("61 minutes") << qint64(61 * 60000) << "61:00" << "1h 1m";
    QTest::newRow("negative") << qint64(-5000) << "00:00" << "0m";
    QTest::newRow("one millisecond") << qint64(1) << "00:01" << "1m";
}

void TestWateringLogic::formatsRemainingTimes()
{
    QFETCH(qint64, ms);
    QFETCH(QString, remaining);
    QFETCH(QString, longRemaining);
    QCOMPARE(formatWateringRemaining(ms), remaining);
    QCOMPARE(formatWateringLongRemaining(ms), longRemaining);
    // Beyond 2^31 seconds the count stops growing instead of overflowing.
    QCOMPARE(formatWateringRemaining(std::numeric_limits<qint64>::max()), QStringLiteral("35791394:08"));
}

void TestWateringLogic::findsTheNextStart()
{
    // At 05:45 on Monday, b's 05:30 start has already passed for today, so b's next start is
    // Tuesday. a's 06:00 start on Monday is sooner, so a wins with index 0.
    const QList<WateringSchedule> schedules{schedule("a", "06:00", {"mon", "wed"}), schedule("b", "05:30", {})};
    const auto next = nextWateringScheduleOccurrence(schedules, monday(5, 45));
    QVERIFY(next);
    QCOMPARE(next->scheduleIndex, 0);
    QCOMPARE(next->start, monday(6, 0));

    // Today's start just passed: found a week later.
    const auto weekLater = nextWateringScheduleOccurrence({schedule("c", "23:59", {"mon"})}, monday(23, 59, 30));
    QVERIFY(weekLater);
    QCOMPARE(weekLater->start, QDateTime(QDate(2026, 3, 23), QTime(23, 59)));

    // 24:00 is midnight of the next day, whose day code counts.
    const auto midnight = nextWateringScheduleOccurrence({schedule("d", "24:00", {"tue"})}, monday(12, 0));
    QVERIFY(midnight);
    QCOMPARE(midnight->start, QDateTime(QDate(2026, 3, 17), QTime(0, 0)));

    // Equal starts: the earlier schedule wins; disabled and unreadable never start.
    const auto tie = nextWateringScheduleOccurrence(
        {schedule("off", "07:00", {}, false), schedule("x", "7:00", {}), schedule("y", "07:00", {})}, monday(6, 0));
    // x's "7:00" is accepted despite its single hour digit and ties with y at 07:00. x comes first
    // in the list, so index 1 is picked.
    QCOMPARE(tie->scheduleIndex, 1);
    // None of these start texts is a readable time, and with no other schedule in the list the
    // result is empty.
    for (const QString &junk : {QStringLiteral("soon"), QStringLiteral("7"), QStringLiteral("7:00:00"),
             QStringLiteral(""), QStringLiteral("99999999:00")})
        QVERIFY(!nextWateringScheduleOccurrence({schedule("j", junk, {})}, monday(6, 0)));
}

// Hours are clamped to 1..168, so 500 becomes 168 and both 0 and -4 become 1. Text that does not
// parse gives the default of 6; that includes an empty string and a number too large to read.
// Blanks around the number are ignored.
void TestWateringLogic::readsRainDelays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hours");
    QTest::newRow("in range") << "12" << 12;
    QTest::newRow("too many") << "500" << 168;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-4" << 1;
    QTest::newRow("not a number") << "soon" << 6;
    QTest::newRow("empty") << "" << 6;
    QTest::newRow("blanks") << " 24 " << 24;
    QTest::newRow("enormous") << "99999999999999999999" << 6;
}

void TestWateringLogic::readsRainDelays()
{
    QFETCH(QString, text);
    QFETCH(int, hours);
    QCOMPARE(parseRainDelayHours(text), hours);
}

// The feedback address 5/1/101 is looked up in knxValues, and its "value" decides the state. Any
// non-zero number, true, or numeric text means on. Other text, or an entry that is not an object,
// is unknown and shown as -1. With no feedback entry at all, the active run's pumpOn is used
// instead.
void TestWateringLogic::resolvesThePump_data()
{
    QTest::addColumn<QJsonObject>("knxValues");
    QTest::addColumn<QJsonObject>("status");
    QTest::addColumn<int>("pump"); // -1 unknown
    const QJsonObject idle;
    QTest::newRow("number on") << QJsonObject{{"5/1/101", QJsonObject{{"value", 1}}}} << idle << 1;
    QTest::newRow("number off") << QJsonObject{{"5/1/101", QJsonObject{{"value", 0}}}} << idle << 0;
    QTest::newRow("boolean") << QJsonObject{{"5/1/101", QJsonObject{{"value", true}}}} << idle << 1;
    QTest::newRow("numeric text") << QJsonObject{{"5/1/101", QJsonObject{{"value", " 2.5"}}}} << idle << 1;
    QTest::newRow("junk text") << QJsonObject{{"5/1/101", QJsonObject{{"value", "on"}}}} << idle << -1;
    QTest::newRow("not a map") << QJsonObject{{"5/1/101", 1}} << idle << -1;
    QTest::newRow("missing") << QJsonObject{} << idle << -1;
    QTest::newRow("the run says so") << QJsonObject{}
                                     << QJsonObject{{"activeRun", QJsonObject{{"pumpOn", true}}}} << 1;
}

void TestWateringLogic::resolvesThePump()
{
    QFETCH(QJsonObject, knxValues);
    QFETCH(QJsonObject, status);
    QFETCH(int, pump);
    // Pump control is on and both the command and the feedback addresses are set, so the rows
    // exercise the feedback entry.
    const WateringManagerConfig config = WateringManagerConfig::fromJson(QJsonObject{
        {"usePumpControl", true}, {"pumpGroupAddress", "5/1/1"}, {"pumpFeedbackGroupAddress", "5/1/101"}});
    const std::optional<bool> resolved = resolvePumpOn(config, WateringStatus::fromJson(status), knxValues);
    // The optional is folded into -1, 0 or 1 so that it compares with the int pump column.
    QCOMPARE(resolved ? int(*resolved) : -1, pump);
}

// Every field holds a value of the wrong type or range, and each one falls back without failing
// the whole parse. The string "yes" is not true, "two" gives index -1, 1e300 gives no end time,
// and a negative remainder becomes 0. The number 1 in rainDetected is not true, and entries that
// are not objects are dropped from zones and history.
void TestWateringLogic::readsAStatusLeniently()
{
    const WateringStatus status = WateringStatus::fromJson(QJsonObject{{"active", "yes"},
        {"activeRun", QJsonObject{{"activeZoneIndex", "two"}, {"zoneEndsAt", 1e300}, {"remainingMs", -5},
                          {"zones", QJsonArray{1, QJsonObject{{"name", "Hedges"}}}}}},
        {"rainDetected", 1}, {"rainSuspension", "soon"}, {"history", QJsonArray{QJsonObject{{"minutes", "lots"}}, 7}}});
    QVERIFY(!status.active);
    QVERIFY(status.activeRun);
    QCOMPARE(status.activeRun->activeZoneIndex, -1);
    QCOMPARE(status.activeRun->zoneEndsAt, std::nullopt);
    QCOMPARE(status.activeRun->remainingMs, 0);
    QCOMPARE(status.activeRun->zones.size(), 1);
    // With only Hedges left in zones and no readable active index, nextZone yields Hedges.
    QCOMPARE(status.activeRun->nextZone()->value("name").toString(), QStringLiteral("Hedges"));
    QVERIFY(!status.rainDetected);
    QVERIFY(!status.rainSuspension);
    QCOMPARE(status.history.size(), 1);
    // A non-numeric minutes value reads as 0.0, while the history entry itself is kept.
    QCOMPARE(status.history.first().minutes, 0.0);
}

void TestWateringLogic::showsTheCountdownBeforeAStart()
{
    const WateringManagerConfig config = configWith({schedule("Dawn", "06:00", {})});
    // Four minutes before the 06:00 start, the first card counts down to it with progress 80. The
    // idle second card reports an enabled schedule.
    const WateringView soon = WateringView::compute(config, {}, monday(5, 56));
    QVERIFY(soon.startingSoon);
    QCOMPARE(soon.firstCard.caption, QStringLiteral("WATERING STARTS IN"));
    QCOMPARE(soon.firstCard.value, QStringLiteral("04:00"));
    QCOMPARE(soon.firstCard.subtitle, QStringLiteral("Dawn"));
    QCOMPARE(soon.firstCard.progress, std::optional<int>(80));
    QCOMPARE(soon.secondCard.value, QStringLiteral("Idle"));
    QCOMPARE(soon.secondCard.subtitle, QStringLiteral("Schedule enabled"));

    // Two hours before the start there is no countdown: the card names the start time and has no
    // progress.
    const WateringView later = WateringView::compute(config, {}, monday(4, 0));
    QCOMPARE(later.firstCard.caption, QStringLiteral("NEXT PROGRAM"));
    QCOMPARE(later.firstCard.subtitle, QStringLiteral("Starts at 06:00"));
    QCOMPARE(later.firstCard.progress, std::nullopt);

    // A default config has no schedules, so nothing is next and the schedule counts as disabled.
    const WateringView none = WateringView::compute(WateringManagerConfig(), {}, monday(4, 0));
    QCOMPARE(none.firstCard.value, QStringLiteral("None"));
    QCOMPARE(none.firstCard.subtitle, QStringLiteral("Not configured"));
    QCOMPARE(none.secondCard.subtitle, QStringLiteral("Schedule disabled"));
}

void TestWateringLogic::showsTheRunningZone()
{
    const QDateTime now = monday(6, 10);
    // The zone runs for 600000 ms and ends 150 s after now, so 02:30 remains and progress is
    // 150000 / 600000 = 25 percent. The first card names the next zone, Hedges, which starts when
    // this one ends; that is why it also shows 02:30.
    const QJsonObject run{{"activeZoneName", "Front lawn"}, {"activeZoneIndex", 0}, {"durationMs", 600000},
        {"zoneEndsAt", double(now.addSecs(150).toMSecsSinceEpoch())},
        {"zones", QJsonArray{QJsonObject{{"name", "Front lawn"}}, QJsonObject{{"name", "Hedges"}}}}};
    const WateringStatus status = WateringStatus::fromJson(QJsonObject{{"active", true}, {"activeRun", run}});
    const WateringView view = WateringView::compute(configWith({}), status, now);
    QCOMPARE(view.firstCard.caption, QStringLiteral("NEXT ENABLED ZONE"));
    QCOMPARE(view.firstCard.value, QStringLiteral("Hedges"));
    QCOMPARE(view.firstCard.subtitle, QStringLiteral("Starts in 02:30"));
    QCOMPARE(view.secondCard.value, QStringLiteral("Front lawn"));
    QCOMPARE(view.secondCard.subtitle, QStringLiteral("02:30 remaining"));
    QCOMPARE(view.secondCard.progress, std::optional<int>(25));

    // The zone's end has passed: 00:00 until the next poll.
    const WateringView late = WateringView::compute(configWith({}), status, now.addSecs(600));
    QCOMPARE(late.secondCard.subtitle, QStringLiteral("00:00 remaining"));
}

void TestWateringLogic::saysWhyWateringWaits()
{
    const QDateTime now = monday(9, 0);
    // Each case builds a status from JSON and reads only the view's rain line at 09:00.
    const auto line = [&](const QJsonObject &json) {
        return WateringView::compute(configWith({}), WateringStatus::fromJson(json), now).rainLine;
    };
    // resumeAt lies 3 h 1 min ahead and is printed as hours and minutes.
    QCOMPARE(line({{"rainSuspension", QJsonObject{{"resumeAt", double(now.addSecs(3 * 3600 + 60).toMSecsSinceEpoch())}}}}),
        std::optional<QString>("Suspended by rain: resumes in 3h 1m"));
    // Rain during a run counts down rainStopRemainingMs, so 90000 ms is shown as 01:30. Without a
    // run the line says the schedule is suspended. A status with neither gives no line.
    QCOMPARE(line({{"rainDetected", true}, {"rainStopRemainingMs", 90000}, {"activeRun", QJsonObject{}}}),
        std::optional<QString>("Watering will be suspended in 01:30"));
    QCOMPARE(line({{"rainDetected", true}}), std::optional<QString>("Rain detected: schedule suspended"));
    QCOMPARE(line({}), std::nullopt);
}

void TestWateringLogic::badgesZones()
{
    const auto zone = [](const QJsonObject &json) { return WateringZone::fromJson(json, 1); };
    // This run names zone z2 by id and also gives index 0.
    const WateringStatus running = WateringStatus::fromJson(
        QJsonObject{{"activeRun", QJsonObject{{"activeZoneId", "z2"}, {"activeZoneIndex", 0}}}});
    const WateringStatus byIndex = WateringStatus::fromJson(QJsonObject{{"activeRun", QJsonObject{{"activeZoneIndex", 1}}}});
    // The id wins over the index. z2 at position 1 is running although the index is 0, and z3 at
    // position 0 is only enabled although the index matches.
    QCOMPARE(wateringZoneBadge(zone({{"id", "z2"}, {"groupAddress", "1/1/1"}}), 1, running), QStringLiteral("RUNNING"));
    QCOMPARE(wateringZoneBadge(zone({{"id", "z3"}, {"groupAddress", "1/1/1"}}), 0, running), QStringLiteral("ENABLED"));
    // When the run has no id, the index decides, even for a zone with no group address. With no
    // run, that same zone is disabled.
    QCOMPARE(wateringZoneBadge(zone({{"id", "z3"}}), 1, byIndex), QStringLiteral("RUNNING"));
    QCOMPARE(wateringZoneBadge(zone({{"id", "z3"}}), 1, {}), QStringLiteral("DISABLED"));
    // A zone that is switched off shows DISABLED even when the run names it.
    QCOMPARE(wateringZoneBadge(zone({{"id", "z2"}, {"enabled", false}, {"groupAddress", "1/1/1"}}), 1, running),
        QStringLiteral("DISABLED"));
}

void TestWateringLogic::editsSchedules()
{
    using namespace watering_edits;
    // On an empty list, the toggle creates one enabled main schedule that starts at 09:30 every
    // day.
    const QList<WateringSchedule> created = toggleMainSchedule({});
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().name(), QStringLiteral("Main schedule"));
    QVERIFY(created.first().enabled());
    QCOMPARE(created.first().startTime(), QStringLiteral("09:30"));
    QCOMPARE(created.first().formattedDays(), QStringLiteral("Every day"));

    QList<WateringSchedule> list{schedule("a", "06:00", {"mon", "wed"}), schedule("b", "05:30", {})};
    // On a non-empty list the toggle flips the first schedule, here a, from on to off.
    QVERIFY(!toggleMainSchedule(list).first().enabled());
    // Day edits append a new day at the end and remove a day by its code. Start times are
    // zero-padded, so 7 and 5 become 07:05.
    QCOMPARE(setScheduleDay(list, 0, "fri", true).first().days(), (QStringList{"mon", "wed", "fri"}));
    QCOMPARE(setScheduleDay(list, 0, "mon", false).first().days(), (QStringList{"wed"}));
    QCOMPARE(setScheduleStart(list, 1, 7, 5).at(1).startTime(), QStringLiteral("07:05"));
    QCOMPARE(renameSchedule(list, 1, "Late").at(1).name(), QStringLiteral("Late"));
    QCOMPARE(removeSchedule(list, 0).first().id(), QStringLiteral("b"));
    // With list holding two schedules, the new one is named Schedule-3.
    QCOMPARE(addSchedule(list).last().name(), QStringLiteral("Schedule-3"));
    // An index out of range returns the list unchanged.
    QCOMPARE(renameSchedule(list, 9, "x"), list);
    QCOMPARE(pickerStart("07:45"), (std::pair<int, int>{7, 45}));
    // Text that is not a valid time, including hour 25, falls back to 09:30.
    QCOMPARE(pickerStart("late"), (std::pair<int, int>{9, 30}));
    QCOMPARE(pickerStart("25:00"), (std::pair<int, int>{9, 30}));

    const QList<WateringZone> zones{WateringZone::fromJson(QJsonObject{{"id", "z"}, {"groupAddress", "1/2/3"}}, 0)};
    // Toggling flips enabled and keeps the zone's group address. Index 3 is out of range and
    // leaves the list as it was.
    const QList<WateringZone> toggled = toggleZone(zones, 0);
    QVERIFY(!toggled.first().enabled());
    QCOMPARE(toggled.first().groupAddress(), std::optional<QString>("1/2/3"));
    QCOMPARE(toggleZone(zones, 3), zones);
}

// Runs the tests under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT test class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestWateringLogic)
#include "tst_watering_logic.moc"
