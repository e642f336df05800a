/*
 * Tests LiveValueStore, which seeds smart objects from a project and then merges gateway
 * snapshots, system value events and local values into them. A snapshot can carry knxValues keyed
 * by address, a telegrams list, a systemValues list and a wateringConfig. Per address, the newer
 * timestamp wins, and input that is absent or unusable never clears a value. The Fixture seeds one
 * page of seven objects, and object() returns copies, so each test reads an object again after
 * every change. applySnapshot and applySystemValueEvent return whether anything changed, and the
 * tests rely on this to show that repeats and junk input are no-ops.
 */
#include "services/live/live_value_store.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;

namespace {

// Text that does not parse, or is not a JSON object, gives an empty object, because a null
// QJsonDocument yields an empty object().
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// One page holding the objects the cases below talk about.
ProjectConfig fixtureProject()
{
    // Each object covers one path through the store: feedback and group addresses (lamp), a
    // scaling factor and a demo value (temp), percent feedback (dim), a prefixed system source
    // (sun), a display sensor source (lux) and a Zigbee field binding (rgb).
    return ProjectConfig::fromJson(json(R"({"project": {
        "navigationPages": [{"id": "home", "name": "Home"}],
        "smartObjects": [
            {"id": "lamp", "pageId": "home", "type": "switch", "protocol": "KNX",
             "groupAddress": "1/1/1", "feedbackAddress": "1/1/2", "knxDataType": "1.001"},
            {"id": "temp", "pageId": "home", "type": "analog-value", "protocol": "KNX",
             "valueAddress": "2/1/1", "knxDataType": "9.001", "factor": 0.1, "displayValue": 5},
            {"id": "dim", "pageId": "home", "type": "dimmer-light", "protocol": "KNX",
             "groupAddress": "3/1/1", "valueFeedbackAddress": "3/1/2"},
            {"id": "sun", "pageId": "home", "type": "system-text", "systemObjectSourceId": "system:weather-summary"},
            {"id": "flow", "pageId": "home", "type": "energy-flow-line", "valueAddress": "4/1/1", "displayValue": 3},
            {"id": "lux", "pageId": "home", "type": "analog-value", "systemObjectSourceId": "display-lux"},
            {"id": "rgb", "pageId": "home", "type": "rgb-lamp", "protocol": "Zigbee",
             "fieldBindings": {"onOff": "zb-kitchen-on"}}
        ]}})"));
}

struct Fixture {
    LiveValueStore store;
    // By default the store is seeded in live mode with display sensors, so every configured object
    // is kept.
    explicit Fixture(bool isDemo = false, bool hasDisplaySensors = true)
    {
        store.seed(fixtureProject(), isDemo, hasDisplaySensors);
    }
    // Dereferences the lookup, so the id must exist; the copy returned does not follow later
    // changes to the store.
    SmartObject object(const char *id) const { return *store.object(QString::fromLatin1(id)); }
};

} // namespace

// QtTest runs the private slots in order, and each _data table feeds the test of the same name.
class TestLiveValueStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsPagesAsTheyStart();
    void newerStampWinsBetweenAddresses_data();
    void newerStampWinsBetweenAddresses();
    void keepsTheTelegramThatIsNotOutdated();
    void timestampsKeepTheirMicroseconds_data();
    void timestampsKeepTheirMicroseconds();
    void dimmerTelegramsReadAsPercent();
    void factorAppliesAndRepeatsAreNoChange();
    void systemValueEventsSetNumberOrText_data();
    void systemValueEventsSetNumberOrText();
    void systemValueMapIsRebuiltInLayers();
    void panelComputedKeysNeverComeFromTheGateway();
    void pendingWriteKeepsItsOptimisticValue();
    void absentValuesNeverBlankAnObject();
    void zigbeeLampFollowsItsOnOffValue();
    void timersEventReplacesTheList();
    void wateringConfigInASnapshot();
};

// In live mode configured display values are not shown until data arrives, so flow and temp start
// empty and the page holds all seven objects.
void TestLiveValueStore::seedsPagesAsTheyStart()
{
    Fixture live;
    QVERIFY(!live.object("flow").displayValue());
    QVERIFY(!live.object("temp").displayValue());
    QCOMPARE(live.store.pageObjects(QStringLiteral("home")).size(), 7);

    // In demo mode temp keeps its configured 5 while flow still has no value, and without display
    // sensors lux is dropped, leaving six objects.
    Fixture demo(true, false);
    QCOMPARE(demo.object("temp").displayValue(), 5.0);
    QVERIFY(!demo.object("flow").displayValue());
    QVERIFY2(!demo.store.object(QStringLiteral("lux")), "display sensor objects need display sensors");
    QCOMPARE(demo.store.pageObjects(QStringLiteral("home")).size(), 6);
}

void TestLiveValueStore::timestampsKeepTheirMicroseconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("micros"); // -1: not a time stamp
    const qint64 base = 1797328805LL * 1000000; // 2026-12-15T10:00:05Z
    // Fraction digits are scaled to microseconds: one digit .5 gives 500000, digits past the sixth
    // are cut, and an offset is converted to UTC, so 12:00:05.000001+02:00 is base plus 1.
    QTest::newRow("whole seconds") << "2026-12-15T10:00:05Z" << base;
    QTest::newRow("milliseconds") << "2026-12-15T10:00:05.123Z" << base + 123000;
    QTest::newRow("microseconds") << "2026-12-15T10:00:05.123456Z" << base + 123456;
    QTest::newRow("nanoseconds cut") << "2026-12-15T10:00:05.123456789Z" << base + 123456;
    QTest::newRow("one digit") << "2026-12-15T10:00:05.5Z" << base + 500000;
    QTest::newRow("offset") << "2026-12-15T12:00:05.000001+02:00" << base + 1;
    QTest::newRow("garbage") << "soon" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
}

void TestLiveValueStore::timestampsKeepTheirMicroseconds()
{
    QFETCH(QString, text);
    QFETCH(qint64, micros);
    // value_or(-1) maps a failed parse to the table's sentinel.
    QCOMPARE(LiveValueStore::parseTimestampMicros(text).value_or(-1), micros);
}

void TestLiveValueStore::newerStampWinsBetweenAddresses_data()
{
    QTest::addColumn<QString>("feedbackStamp");
    QTest::addColumn<QString>("telegramStamp");
    QTest::addColumn<double>("expected");
    // The lamp reads 1.0 when its feedback true wins and 0.0 when the telegram's 0x00 wins; equal
    // stamps keep the feedback, and a missing stamp loses to any stamp.
    QTest::newRow("telegram later") << "2026-12-15T10:00:05Z" << "2026-12-15T10:00:07Z" << 0.0;
    QTest::newRow("equal stamps keep the feedback") << "2026-12-15T10:00:05Z" << "2026-12-15T10:00:05Z" << 1.0;
    QTest::newRow("feedback later") << "2026-12-15T10:00:09Z" << "2026-12-15T10:00:07Z" << 1.0;
    QTest::newRow("unstamped telegram never wins") << "2026-12-15T10:00:05Z" << "" << 1.0;
    QTest::newRow("unstamped feedback loses to a stamp") << "" << "2026-12-15T10:00:07Z" << 0.0;
    // Within one millisecond: the microseconds decide.
    QTest::newRow("telegram later by microseconds") << "2026-12-15T10:00:05.123400Z" << "2026-12-15T10:00:05.123900Z" << 0.0;
    QTest::newRow("feedback later by microseconds") << "2026-12-15T10:00:05.123900Z" << "2026-12-15T10:00:05.123400Z" << 1.0;
}

void TestLiveValueStore::newerStampWinsBetweenAddresses()
{
    QFETCH(QString, feedbackStamp);
    QFETCH(QString, telegramStamp);
    Fixture live;
    QJsonObject feedback{{QStringLiteral("value"), true}};
    // The stamp key is inserted only when the row has one, so an empty column means no timestamp
    // at all rather than an empty one.
    if (!feedbackStamp.isEmpty())
        feedback.insert(QStringLiteral("timestamp"), feedbackStamp);
    // The padded destination still reaches the lamp's group address 1/1/1, so destinations are
    // matched after trimming.
    QJsonObject telegram{{QStringLiteral("destination"), QStringLiteral(" 1/1/1 ")}, {QStringLiteral("value"), QStringLiteral("0x00")}};
    if (!telegramStamp.isEmpty())
        telegram.insert(QStringLiteral("timestamp"), telegramStamp);

    // One snapshot carries both sources; it returns true because the lamp starts with no value.
    QVERIFY(live.store.applySnapshot({{QStringLiteral("knxValues"), QJsonObject{{QStringLiteral("1/1/2"), feedback}}},
                                      {QStringLiteral("telegrams"), QJsonArray{telegram}}}));
    QTEST(*live.object("lamp").displayValue(), "expected");
}

void TestLiveValueStore::keepsTheTelegramThatIsNotOutdated()
{
    Fixture live;
    // The second telegram comes later in the list but has an older stamp, so it does not
    // overwrite; the blank value and the empty destination are skipped instead of clearing
    // anything.
    live.store.applySnapshot(json(R"({"telegrams": [
        {"destination": "2/1/1", "value": "0C1A", "timestamp": "2026-12-15T10:00:07Z"},
        {"destination": "2/1/1", "value": "8A24", "timestamp": "2026-12-15T10:00:06Z"},
        {"destination": "2/1/1", "value": "   "},
        {"destination": "", "value": "0C1B"}]})"));
    // 21.0 from the first, newer telegram, times the factor 0.1.
    QCOMPARE(*live.object("temp").displayValue(), 2.1);
}

void TestLiveValueStore::dimmerTelegramsReadAsPercent()
{
    Fixture live;
    // The one-byte value 0x80 on the dimmer's value feedback address reaches the object as 50
    // percent.
    live.store.applySnapshot(json(R"({"telegrams": [{"destination": "3/1/2", "value": "0x80"}]})"));
    QCOMPARE(*live.object("dim").displayValue(), 50.0);
}

void TestLiveValueStore::factorAppliesAndRepeatsAreNoChange()
{
    Fixture live;
    QSignalSpy changed(&live.store, &LiveValueStore::changed);
    // 215 times the factor 0.1 gives 21.5; the identical second snapshot returns false and adds no
    // second changed emission.
    const QJsonObject snapshot = json(R"({"knxValues": {"2/1/1": {"value": 215, "timestamp": "2026-12-15T10:00:00Z"}}})");
    QVERIFY(live.store.applySnapshot(snapshot));
    QCOMPARE(*live.object("temp").displayValue(), 21.5);
    QVERIFY(!live.store.applySnapshot(snapshot));
    QCOMPARE(changed.size(), 1);
}

void TestLiveValueStore::systemValueEventsSetNumberOrText_data()
{
    // A numeric string becomes a number with no text, true becomes 1.0, and plain text stays text
    // with no number.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("hasNumber");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << QJsonValue(QStringLiteral("Sunrise")) << false << 0.0 << "Sunrise";
    QTest::newRow("decimal text is a number") << QJsonValue(QStringLiteral("12.5")) << true << 12.5 << "";
    QTest::newRow("boolean") << QJsonValue(true) << true << 1.0 << "";
}

void TestLiveValueStore::systemValueEventsSetNumberOrText()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, hasNumber);
    QFETCH(QString, text);
    Fixture live;
    // Setting 7 first means each row's value is a change from a known number, so the next call
    // must return true; the event id has no system: prefix, yet it reaches sun, whose source id
    // has one.
    live.store.applySystemValueEvent(QStringLiteral("weather-summary"), QJsonValue(7));
    QVERIFY(live.store.applySystemValueEvent(QStringLiteral("weather-summary"), value));
    const SmartObject sun = live.object("sun");
    QCOMPARE(sun.displayValue().has_value(), hasNumber);
    if (hasNumber)
        QTEST(*sun.displayValue(), "number");
    QCOMPARE(sun.textValue().value_or(QString()), text);
    // The map keeps the raw JSON value as sent, whether string or boolean.
    QCOMPARE(live.store.systemValues().value(QStringLiteral("weather-summary")), value);
    QVERIFY2(!live.store.applySystemValueEvent(QStringLiteral("weather-summary"), value), "a repeated value is no change");
}

void TestLiveValueStore::systemValueMapIsRebuiltInLayers()
{
    Fixture live;
    // Three layers, where later ones win: local values, then display sensor values, then gateway
    // values. Entries whose valueId is not a string, or that are not objects, are skipped, so a
    // stays 1, b becomes 2 and c becomes 3.
    live.store.setLocalSystemValues({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 1}, {QStringLiteral("c"), 1}});
    live.store.setDisplaySensorValues({{QStringLiteral("b"), 2}, {QStringLiteral("c"), 2}});
    live.store.applySnapshot(json(R"({"systemValues": [{"valueId": "c", "value": 3}, {"valueId": 9, "value": 4}, "junk"]})"));
    const SystemValueMap expected{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}};
    QCOMPARE(live.store.systemValues(), expected);

    // A snapshot without the key leaves the map alone; an empty list rebuilds it.
    live.store.applySystemValueEvent(QStringLiteral("d"), 4);
    live.store.applySnapshot({});
    QVERIFY(live.store.systemValues().contains(QStringLiteral("d")));
    live.store.applySnapshot(json(R"({"systemValues": []})"));
    QVERIFY(!live.store.systemValues().contains(QStringLiteral("d")));
    // b keeps its display sensor value, because the rebuild empties only the gateway layer.
    QCOMPARE(live.store.systemValues().value(QStringLiteral("b")), QJsonValue(2));
}

void TestLiveValueStore::panelComputedKeysNeverComeFromTheGateway()
{
    Fixture live;
    // These keys belong to the panel: gateway values and events for them are dropped.
    const SystemValueMap local{{QStringLiteral("prayer-fajr"), QStringLiteral("04:05 am")},
                               {QStringLiteral("solar-sunset"), QStringLiteral("07:10 pm")}};
    live.store.setLocalSystemValues(local);
    QCOMPARE(live.store.systemValues().value(QStringLiteral("prayer-fajr")), QJsonValue(QStringLiteral("04:05 am")));

    // christian-next-event-name is dropped although the panel never set it, so exclusion goes by
    // key and not by what the local layer holds; other passes through.
    live.store.applySnapshot(json(R"({"systemValues": [{"valueId": "prayer-fajr", "value": "05:00 am"},
        {"valueId": "christian-next-event-name", "value": "Easter"}, {"valueId": "other", "value": 1}]})"));
    // An event for a panel key is refused and reported as no change.
    QVERIFY(!live.store.applySystemValueEvent(QStringLiteral("solar-sunset"), QStringLiteral("06:00 pm")));
    SystemValueMap expected = local;
    expected.insert(QStringLiteral("other"), 1);
    QCOMPARE(live.store.systemValues(), expected);

    // A new computation replaces the panel's texts at once.
    live.store.setLocalSystemValues({{QStringLiteral("prayer-fajr"), QStringLiteral("04:06 am")}});
    QCOMPARE(live.store.systemValues().value(QStringLiteral("prayer-fajr")), QJsonValue(QStringLiteral("04:06 am")));
}

void TestLiveValueStore::pendingWriteKeepsItsOptimisticValue()
{
    Fixture live;
    // An optimistic value with no stamp, as a write would set before any confirmation.
    live.store.replaceObject(live.object("lamp").withLiveValue(1.0, std::nullopt));
    live.store.beginWrite(QStringLiteral("lamp"));
    const QJsonObject older = json(R"({"knxValues": {"1/1/2": {"value": false, "timestamp": "2026-12-15T09:00:00Z"}}})");
    // While the write is pending, incoming feedback is ignored and the snapshot reports no change.
    QVERIFY(!live.store.applySnapshot(older));
    QCOMPARE(*live.object("lamp").displayValue(), 1.0);
    live.store.endWrite(QStringLiteral("lamp"));
    // Once the write ends, the same snapshot applies and the lamp shows the gateway's false as
    // 0.0.
    QVERIFY(live.store.applySnapshot(older));
    QCOMPARE(*live.object("lamp").displayValue(), 0.0);
}

void TestLiveValueStore::absentValuesNeverBlankAnObject()
{
    Fixture live;
    live.store.applySnapshot(json(R"({"knxValues": {"2/1/1": {"value": 215}}})"));
    // None of these can be applied: a non-numeric value, a bare number instead of an entry, an
    // array, an address with no object, and telegrams that are not a list.
    const QJsonObject useless = json(R"({"knxValues": {"2/1/1": {"value": "n/a"}, "9/9/9": 4, "1/1/2": [1]},
                                        "telegrams": {"not": "a list"}})");
    QVERIFY(!live.store.applySnapshot(useless));
    QCOMPARE(*live.object("temp").displayValue(), 21.5);
}

void TestLiveValueStore::zigbeeLampFollowsItsOnOffValue()
{
    Fixture live;
    // The onOff binding reads the system value zb-kitchen-on: a nonzero number such as 7 gives
    // 1.0, and false gives 0.0.
    live.store.applySnapshot(json(R"({"systemValues": [{"valueId": "zb-kitchen-on", "value": 7}]})"));
    QCOMPARE(*live.object("rgb").displayValue(), 1.0);
    live.store.applySnapshot(json(R"({"systemValues": [{"valueId": "zb-kitchen-on", "value": false}]})"));
    QCOMPARE(*live.object("rgb").displayValue(), 0.0);
}

void TestLiveValueStore::timersEventReplacesTheList()
{
    Fixture live;
    // json() returns only objects, so the array is wrapped under t and taken out; the bare 5 is
    // not a timer and is skipped, leaving one entry.
    const QJsonArray timers = json(R"({"t": [{"id": "timer-1", "days": ["mon"], "fromTime": "06:30"}, 5]})")
                                  .value(QStringLiteral("t")).toArray();
    QVERIFY(live.store.applySwitchScheduleTimersEvent(QStringLiteral("lamp"), timers));
    QCOMPARE(live.object("lamp").switchScheduleTimers().size(), 1);
    QCOMPARE(live.object("lamp").switchScheduleTimers().first().fromTime(), QStringLiteral("06:30"));
    // An unknown object id changes nothing and returns false.
    QVERIFY(!live.store.applySwitchScheduleTimersEvent(QStringLiteral("nobody"), timers));
}

void TestLiveValueStore::wateringConfigInASnapshot()
{
    Fixture live;
    QSignalSpy received(&live.store, &LiveValueStore::wateringConfigReceived);
    // A watering config alone makes applySnapshot report a change and emit the parsed config once.
    QVERIFY(live.store.applySnapshot(json(R"({"wateringConfig": {"manager": {"label": "Garden", "rainDelayHours": 3}}})")));
    QCOMPARE(received.size(), 1);
    const auto config = received.first().first().value<WateringManagerConfig>();
    QCOMPARE(config.label(), QStringLiteral("Garden"));
    QCOMPARE(config.rainDelayHours(), 3);
}

QTEST_GUILESS_MAIN(TestLiveValueStore)
#include "tst_live_value_store.moc"
