/*
 * Checks WateringManagerConfig and its two parts, WateringZone and WateringSchedule. fromProject
 * picks the settings object under systemFunctions: "watering-manager" first, then "irrigation"
 * when that key is missing or null. fromJson reads the labels, delays, pump and rain settings,
 * zones and schedules from it. When the schedules list is empty or missing, the single "schedule"
 * object is used instead. Zones and schedules fill their defaults from their position in the list,
 * round-trip through toJson, and can be changed with copyWith. totalDurationMinutes adds up the
 * zones' defaultTime values, clamping the result to the int range.
 */
#include "models/watering_manager_config.h"

#include "models/json_literal.h"

#include <QTest>

#include <limits>

using namespace tamsorel;

class TestWateringManagerConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWithoutSettings();
    void readsSettingsZonesAndSchedules();
    void totalDurationSaturates_data();
    void totalDurationSaturates();
    void whichSettingsObjectIsRead_data();
    void whichSettingsObjectIsRead();
    void rainDetectedValueIsText_data();
    void rainDetectedValueIsText();
    void zoneDefaultsFollowTheIndex();
    void zoneRoundTripThroughJson();
    void scheduleDays_data();
    void scheduleDays();
    void formattedDays_data();
    void formattedDays();
    void scheduleDefaultsAndCopies();
};

void TestWateringManagerConfig::defaultsWithoutSettings()
{
    // With no settings object at all, each field takes its default and the zone and schedule lists
    // are empty.
    const WateringManagerConfig config = WateringManagerConfig::fromProject({});
    QCOMPARE(config.label(), QStringLiteral("Watering Manager"));
    QCOMPARE(config.safetyDelaySeconds(), 2);
    QVERIFY(!config.usePumpControl());
    QVERIFY(!config.pumpGroupAddress());
    QCOMPARE(config.rainDetectedValue(), QStringLiteral("1"));
    QCOMPARE(config.rainDelayHours(), 6);
    QVERIFY(config.zones().isEmpty());
    QVERIFY(config.schedules().isEmpty());
    QCOMPARE(config.totalDurationMinutes(), 0);
}

void TestWateringManagerConfig::readsSettingsZonesAndSchedules()
{
    // This object is passed straight to fromJson, so it is the settings object itself and not a
    // whole project.
    const WateringManagerConfig config = WateringManagerConfig::fromJson(jsonObject(R"({
        "label": "Garden", "safetyDelaySeconds": 5.8, "usePumpControl": true, "pumpGroupAddress": "2/0/1",
        "useRainDetection": true, "rainDetectionGroupAddress": "2/0/9", "rainDelayHours": 12,
        "zones": [{"name": "Lawn", "defaultTime": 20, "enabled": false}, {"defaultTime": 5}],
        "schedules": [{"name": "Morning", "startTime": "06:15"}],
        "schedule": {"name": "ignored when schedules has entries"}
    })"));
    QCOMPARE(config.label(), QStringLiteral("Garden"));
    // 5.8 seconds is read as 5: the fraction is cut off, not rounded.
    QCOMPARE(config.safetyDelaySeconds(), 5);
    QVERIFY(config.usePumpControl());
    QCOMPARE(config.pumpGroupAddress(), std::optional<QString>("2/0/1"));
    QCOMPARE(config.rainDelayHours(), 12);
    QCOMPARE(config.zones().size(), 2);
    // Disabled zones count toward the total too.
    QCOMPARE(config.totalDurationMinutes(), 25);
    QCOMPARE(config.schedules().size(), 1);
    QCOMPARE(config.schedules().first().name(), QStringLiteral("Morning"));

    // Only rainDelayHours and zones are replaced; the schedules and label are carried over from
    // config.
    const WateringManagerConfig changed = config.copyWith({.rainDelayHours = 0, .zones = QList<WateringZone>()});
    QCOMPARE(changed.rainDelayHours(), 0);
    QVERIFY(changed.zones().isEmpty());
    QCOMPARE(changed.schedules(), config.schedules());
    QCOMPARE(changed.label(), config.label());
}

void TestWateringManagerConfig::totalDurationSaturates_data()
{
    QTest::addColumn<QByteArray>("zones");
    QTest::addColumn<int>("total");
    // 2000000000 + 2000000000 is larger than the largest int (2147483647), so the total is clamped
    // to that limit instead of wrapping around.
    QTest::newRow("two large zones") << QByteArray(R"([{"defaultTime": 2000000000}, {"defaultTime": 2000000000}])")
                                     << std::numeric_limits<int>::max();
    QTest::newRow("two large negative zones") << QByteArray(R"([{"defaultTime": -2000000000}, {"defaultTime": -2000000000}])")
                                              << std::numeric_limits<int>::min();
    // The expected 2000000000 shows that the clamp is applied only to the final sum. Clamping
    // after each step would give 2147483647 - 2000000000 = 147483647.
    QTest::newRow("large zones that cancel") << QByteArray(R"([{"defaultTime": 2000000000}, {"defaultTime": 2000000000}, {"defaultTime": -2000000000}])")
                                             << 2000000000;
}

void TestWateringManagerConfig::totalDurationSaturates()
{
    QFETCH(QByteArray, zones);
    // Wraps the row's zone array in an object under the "zones" key before parsing.
    const WateringManagerConfig config = WateringManagerConfig::fromJson(jsonObject(QByteArray("{\"zones\": " + zones + "}").constData()));
    QTEST(config.totalDurationMinutes(), "total");
}

void TestWateringManagerConfig::whichSettingsObjectIsRead_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("scheduleCount");
    // When both objects exist, "watering-manager" is read and "irrigation" is ignored.
    QTest::newRow("watering-manager")
        << QByteArray(R"({"systemFunctions": {"watering-manager": {"label": "new"}, "irrigation": {"label": "old"}}})") << "new" << 0;
    QTest::newRow("irrigation when watering-manager is missing")
        << QByteArray(R"({"systemFunctions": {"irrigation": {"label": "old"}}})") << "old" << 0;
    // A null "watering-manager" counts as missing, so the older "irrigation" object is used.
    QTest::newRow("irrigation when watering-manager is null")
        << QByteArray(R"({"systemFunctions": {"watering-manager": null, "irrigation": {"label": "old"}}})") << "old" << 0;
    // An empty schedules list does not stop the fallback: the single "schedule" object becomes the
    // only schedule.
    QTest::newRow("single schedule when the list is empty")
        << QByteArray(R"({"systemFunctions": {"watering-manager": {"schedules": [], "schedule": {"startTime": "05:00"}}}})")
        << "Watering Manager" << 1;
    // Even an empty "schedule" object yields one schedule, with every field at its default.
    QTest::newRow("single schedule when the list is missing")
        << QByteArray(R"({"systemFunctions": {"watering-manager": {"schedule": {}}}})") << "Watering Manager" << 1;
}

void TestWateringManagerConfig::whichSettingsObjectIsRead()
{
    QFETCH(QByteArray, project);
    const WateringManagerConfig config = WateringManagerConfig::fromProject(jsonObject(project.constData()));
    QTEST(config.label(), "label");
    QTEST(int(config.schedules().size()), "scheduleCount");
    // A schedule taken from the single "schedule" object gets the index-0 default name "Main
    // schedule".
    if (!config.schedules().isEmpty())
        QCOMPARE(config.schedules().first().name(), QStringLiteral("Main schedule"));
}

void TestWateringManagerConfig::rainDetectedValueIsText_data()
{
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<QString>("text");
    // rainDetectedValue is always stored as text. Numbers are written out in their shortest form
    // (0 gives "0", 0.5 gives "0.5") and true gives "true".
    QTest::newRow("text") << QJsonValue(QStringLiteral("wet")) << "wet";
    QTest::newRow("whole number") << QJsonValue(0) << "0";
    QTest::newRow("real") << QJsonValue(0.5) << "0.5";
    QTest::newRow("boolean") << QJsonValue(true) << "true";
    // Null is treated as missing, so the default "1" is kept.
    QTest::newRow("null keeps the default") << QJsonValue(QJsonValue::Null) << "1";
}

void TestWateringManagerConfig::rainDetectedValueIsText()
{
    QFETCH(QJsonValue, given);
    QTEST(WateringManagerConfig::fromJson(QJsonObject{{"rainDetectedValue", given}}).rainDetectedValue(), "text");
}

void TestWateringManagerConfig::zoneDefaultsFollowTheIndex()
{
    // With index 3, the id uses the index as is ("zone-3"), while the name and zone number count
    // from one ("Zone-4", 4). The default time is 10.
    const WateringZone zone = WateringZone::fromJson({}, 3);
    QCOMPARE(zone.id(), QStringLiteral("zone-3"));
    QCOMPARE(zone.name(), QStringLiteral("Zone-4"));
    QCOMPARE(zone.zoneNumber(), 4);
    QCOMPARE(zone.defaultTime(), 10);
    QVERIFY(zone.enabled());
    QVERIFY(!zone.groupAddress());
}

void TestWateringManagerConfig::zoneRoundTripThroughJson()
{
    // A null feedbackAddress is written back as null, so the round trip keeps the key.
    const QJsonObject written = jsonObject(R"({"id": "z1", "name": "Roses", "groupAddress": "3/1/1", "feedbackAddress": null,
        "defaultTime": 12, "enabled": false, "zoneNumber": 7})");
    const WateringZone zone = WateringZone::fromJson(written, 0);
    QCOMPARE(zone.toJson(), written);
    // When every field is present the index is not used: index 5 changes nothing.
    QCOMPARE(WateringZone::fromJson(zone.toJson(), 5), zone);
    // toJson always writes all seven keys, even for a zone built only from defaults.
    QCOMPARE(WateringZone::fromJson({}, 0).toJson().size(), 7);
}

void TestWateringManagerConfig::scheduleDays_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("days");
    const QStringList week = WateringSchedule::allDays();
    // A missing days list means every day, given as the full list from allDays().
    QTest::newRow("missing") << QByteArray("{}") << week;
    // Only exact lowercase codes are kept: "MON" and "someday" are dropped.
    QTest::newRow("known, other case and unknown") << QByteArray(R"({"days": ["mon", "MON", "someday"]})") << QStringList{"mon"};
    QTest::newRow("order kept") << QByteArray(R"({"days": ["fri", "mon"]})") << QStringList{"fri", "mon"};
    // When filtering leaves nothing (here an unknown name and a number), the schedule falls back
    // to every day rather than to no day.
    QTest::newRow("empty after filtering") << QByteArray(R"({"days": ["holiday", 3]})") << week;
    QTest::newRow("empty list") << QByteArray(R"({"days": []})") << week;
}

void TestWateringManagerConfig::scheduleDays()
{
    QFETCH(QByteArray, entry);
    QTEST(WateringSchedule::fromJson(jsonObject(entry.constData()), 0).days(), "days");
}

void TestWateringManagerConfig::formattedDays_data()
{
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QString>("text");
    // An empty list and the full week both read as "Every day".
    QTest::newRow("none") << QStringList() << "Every day";
    QTest::newRow("all seven") << WateringSchedule::allDays() << "Every day";
    // Known codes get a capital first letter and keep their list order; they are not sorted into
    // week order.
    QTest::newRow("some, in list order") << QStringList{"wed", "mon", "sat"} << "Wed, Mon, Sat";
    // An unknown code is written out unchanged.
    QTest::newRow("unknown code unchanged") << QStringList{"sun", "xyz"} << "Sun, xyz";
}

void TestWateringManagerConfig::formattedDays()
{
    QFETCH(QStringList, days);
    // create(0) only gives a starting schedule; copyWith then sets the row's day list.
    QTEST(WateringSchedule::create(0).copyWith({.days = days}).formattedDays(), "text");
}

void TestWateringManagerConfig::scheduleDefaultsAndCopies()
{
    const WateringSchedule first = WateringSchedule::create(0);
    const WateringSchedule third = WateringSchedule::fromJson({}, 2);
    QCOMPARE(first.name(), QStringLiteral("Main schedule"));
    // With index 2 the default name counts from one ("Schedule-3"), while the id ends with the raw
    // index "-2".
    QCOMPARE(third.name(), QStringLiteral("Schedule-3"));
    QVERIFY(first.id().startsWith(QStringLiteral("schedule-")));
    QVERIFY(third.id().endsWith(QStringLiteral("-2")));
    QCOMPARE(first.startTime(), QStringLiteral("09:30"));
    QVERIFY(first.enabled());

    const WateringSchedule renamed = first.copyWith({.name = "Night", .enabled = false, .startTime = "22:00"});
    QCOMPARE(renamed.id(), first.id());
    // toJson writes exactly these five keys, and a copy keeps the source id.
    QCOMPARE(renamed.toJson(), (QJsonObject{{"id", first.id()}, {"name", "Night"}, {"enabled", false},
                                            {"days", QJsonArray::fromStringList(WateringSchedule::allDays())},
                                            {"startTime", "22:00"}}));
    // The index 4 is ignored because every field is present in the written object.
    QCOMPARE(WateringSchedule::fromJson(renamed.toJson(), 4), renamed);
}

QTEST_GUILESS_MAIN(TestWateringManagerConfig)
#include "tst_watering_manager_config.moc"
