/*
 * Checks how SwitchScheduleTimer reads from and writes to JSON, how its copyWith works, and what
 * createSwitchScheduleTimer produces. fromJson fills every missing field with a default, clamps
 * and rounds the two offsets, and accepts only five known mode names. toJson writes all ten keys
 * back, so a read-then-write round trip gives the same object. copyWith builds a changed copy and
 * keeps the id, name and days. New timers get an id that starts with "timer-", and each generated
 * id is distinct.
 */
#include "models/switch_schedule_timer.h"

#include "models/json_literal.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

using namespace tamsorel;

class TestSwitchScheduleTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void offsets_data();
    void offsets();
    void modes_data();
    void modes();
    void roundTripThroughJson();
    void copyWithKeepsIdentity();
    void createdTimers();
};

void TestSwitchScheduleTimer::defaults()
{
    // An empty object is a valid timer; no field is required.
    const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson({});
    QCOMPARE(timer.id(), QString());
    // The default name is "Period 1" even though no index is given to fromJson.
    QCOMPARE(timer.name(), QStringLiteral("Period 1"));
    QVERIFY(timer.enabled());
    QVERIFY(timer.days().isEmpty());
    QCOMPARE(timer.fromTime(), QStringLiteral("00:00"));
    QCOMPARE(timer.toTime(), QStringLiteral("00:00"));
    QCOMPARE(timer.fromMode(), QStringLiteral("time"));
    QCOMPARE(timer.toOffset(), 0);
}

void TestSwitchScheduleTimer::offsets_data()
{
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<int>("offset");
    // Offsets stay within -240 to 240. In between, values round to the nearest whole number with
    // halves going away from zero, and any non-number gives 0.
    QTest::newRow("inside the range") << QJsonValue(-30) << -30;
    // 500 is outside the range and is clamped to 240.
    QTest::newRow("above the range") << QJsonValue(500) << 240;
    // -241.6 gives -240 whether it is rounded first (to -242, then clamped) or clamped first.
    QTest::newRow("below the range") << QJsonValue(-241.6) << -240;
    QTest::newRow("half rounds away from zero") << QJsonValue(12.5) << 13;
    QTest::newRow("negative half") << QJsonValue(-12.5) << -13;
    // Numeric text is not parsed: "30" gives 0, not 30.
    QTest::newRow("text") << QJsonValue(QStringLiteral("30")) << 0;
    QTest::newRow("boolean") << QJsonValue(true) << 0;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
}

void TestSwitchScheduleTimer::offsets()
{
    QFETCH(QJsonValue, given);
    const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson(QJsonObject{{"fromOffset", given}, {"toOffset", given}});
    QTEST(timer.fromOffset(), "offset");
    QTEST(timer.toOffset(), "offset");
}

void TestSwitchScheduleTimer::modes_data()
{
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<QString>("mode");
    // Each of the five accepted modes is kept as given.
    for (const char *mode : {"time", "dawn", "sunrise", "sunset", "dusk"})
        QTest::newRow(mode) << QJsonValue(QString::fromLatin1(mode)) << QString::fromLatin1(mode);
    // Any other string, a known mode written in a different case, or a number falls back to
    // "time".
    QTest::newRow("noon") << QJsonValue(QStringLiteral("noon")) << "time";
    QTest::newRow("other case") << QJsonValue(QStringLiteral("Sunset")) << "time";
    QTest::newRow("number") << QJsonValue(2) << "time";
}

void TestSwitchScheduleTimer::modes()
{
    QFETCH(QJsonValue, given);
    const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson(QJsonObject{{"fromMode", given}, {"toMode", given}});
    QTEST(timer.fromMode(), "mode");
    QTEST(timer.toMode(), "mode");
}

void TestSwitchScheduleTimer::roundTripThroughJson()
{
    const QJsonObject written = jsonObject(R"({"id": "timer-1", "name": "Evening", "enabled": false, "days": ["mon", "fri"],
        "fromTime": "18:00", "toTime": "23:30", "fromMode": "sunset", "toMode": "time", "fromOffset": -15, "toOffset": 0})");
    const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson(written);
    // Reading and then writing gives back exactly the same object, and reading that again gives an
    // equal timer.
    QCOMPARE(timer.toJson(), written);
    QCOMPARE(SwitchScheduleTimer::fromJson(timer.toJson()), timer);
    // Defaults are written out too: the gateway always gets all ten keys.
    QCOMPARE(SwitchScheduleTimer::fromJson({}).toJson().size(), 10);
}

void TestSwitchScheduleTimer::copyWithKeepsIdentity()
{
    const SwitchScheduleTimer timer = SwitchScheduleTimer::fromJson(jsonObject(R"({"id": "t", "name": "N", "days": ["sun"]})"));
    // Fields left out of the designated initializer keep the source timer's values; fromTime stays
    // at its default "00:00".
    const SwitchScheduleTimer changed = timer.copyWith({.enabled = false, .toTime = "07:00", .fromMode = "dawn", .toOffset = 20});
    QCOMPARE(changed.id(), QStringLiteral("t"));
    QCOMPARE(changed.name(), QStringLiteral("N"));
    QCOMPARE(changed.days(), QStringList{"sun"});
    QVERIFY(!changed.enabled());
    QCOMPARE(changed.fromTime(), QStringLiteral("00:00"));
    QCOMPARE(changed.toTime(), QStringLiteral("07:00"));
    QCOMPARE(changed.fromMode(), QStringLiteral("dawn"));
    QCOMPARE(changed.toOffset(), 20);
    // copyWith leaves the source timer unchanged.
    QVERIFY(timer.enabled());
}

void TestSwitchScheduleTimer::createdTimers()
{
    // With index 2 the new timer is named "Period 3" and runs from 10:30 to 12:30 on the given day
    // only.
    const SwitchScheduleTimer timer = createSwitchScheduleTimer(QStringLiteral("wed"), 2);
    QVERIFY(timer.id().startsWith(QStringLiteral("timer-")));
    QCOMPARE(timer.name(), QStringLiteral("Period 3"));
    QVERIFY(timer.enabled());
    QCOMPARE(timer.days(), QStringList{"wed"});
    QCOMPARE(timer.fromTime(), QStringLiteral("10:30"));
    QCOMPARE(timer.toTime(), QStringLiteral("12:30"));
    QCOMPARE(timer.fromMode(), QStringLiteral("time"));
    QCOMPARE(timer.fromOffset(), 0);
    // Explicit from and to times override the times that would come from the index.
    QCOMPARE(createSwitchScheduleTimer(QStringLiteral("sun"), 0, "06:00", "06:30").toTime(), QStringLiteral("06:30"));

    // Ids made in the same microsecond still differ.
    QSet<QString> ids;
    // A thousand ids made back to back must all differ; the set would shrink on any repeat.
    for (int i = 0; i < 1000; ++i)
        ids.insert(newSwitchScheduleTimerId());
    QCOMPARE(ids.size(), 1000);
}

QTEST_GUILESS_MAIN(TestSwitchScheduleTimer)
#include "tst_switch_schedule_timer.moc"
