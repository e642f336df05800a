/*
 * Checks the demo value layer, starting with which system keys are computed rather than stored and
 * what value and drift each key or label starts with. It also covers how seedValues fills system
 * and KNX values from a project and how drift moves them. The rest checks the generated histories,
 * AC unit lists, command echoes and facility panel values. Most state tests start from seedValues
 * on the same fixture project and seed time, so their expected values follow from each object's
 * position in that project. Drift tests use a seeded QRandomGenerator so their runs repeat.
 */
#include "models/project_config.h"
#include "models/smart_object.h"
#include "services/demo/demo_equipment.h"
#include "services/demo/demo_values.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

using namespace tamsorel;
using namespace tamsorel::demo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Seed time shared by every state test; KNX timestamps are written from it in UTC with
// milliseconds and a Z suffix.
const QDateTime kSeedTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

QJsonObject object(const QString &id, const QString &type, const QJsonObject &keys = {})
{
    // id and type are inserted after the extra keys, so they override any id or type given in
    // keys.
    QJsonObject entry = keys;
    entry.insert(u"id"_s, id);
    entry.insert(u"type"_s, type);
    return entry;
}

// Positions matter: seeding numbers the objects from 0.
ProjectConfig fixtureProject()
{
    // From 0: valve 0, pump 1, light 2, spots 3, temperature 4, dimmer 5, outdoor 6, fajr 7,
    // feeder 8, meter 9; the toggle tests below rely on these numbers.
    const QJsonArray objects{
        object(u"valve"_s, u"switch"_s, {{u"systemObjectSourceId"_s, u"system:garden.valve"_s}}),
        object(u"pump"_s, u"switch"_s, {{u"systemObjectSourceId"_s, u"garden.pump"_s}}),
        object(u"light"_s, u"switch"_s, {{u"groupAddress"_s, u"1/1/1"_s}, {u"feedbackAddress"_s, u"1/1/101"_s}}),
        object(u"spots"_s, u"switch"_s, {{u"groupAddress"_s, u"1/1/2"_s}}),
        object(u"temperature"_s, u"analog-value"_s,
               {{u"label"_s, u"Living temperature"_s}, {u"valueAddress"_s, u"2/0/1"_s}}),
        object(u"dimmer"_s, u"dimmer-light"_s,
               {{u"groupAddress"_s, u"1/2/1"_s}, {u"valueAddress"_s, u"1/2/21"_s}, {u"feedbackAddress"_s, u"1/2/101"_s}}),
        object(u"outdoor"_s, u"system-text"_s, {{u"systemObjectSourceId"_s, u"outdoor.temperature"_s}}),
        object(u"fajr"_s, u"system-text"_s, {{u"systemObjectSourceId"_s, u"prayer-fajr"_s}}),
        object(u"feeder"_s, u"switch"_s, {{u"groupAddress"_s, u"1/5/1"_s}}),
        object(u"meter"_s, u"analog-value"_s,
               {{u"label"_s, u"Meter"_s},
                {u"fieldBindings"_s, QJsonObject{{u"power"_s, u"system:meter.active_power"_s},
                                                 {u"sunrise"_s, u"system:sun-rise"_s},
                                                 {u"battery"_s, u"zone.battery"_s}}}}),
    };
    return ProjectConfig::fromJson(QJsonObject{{u"project"_s, QJsonObject{{u"smartObjects"_s, objects}}}});
}

QJsonValue knxValue(const DemoValueState &state, const QString &address)
{
    // knxValues maps each group address to an object holding value and timestamp; a missing
    // address yields an undefined value.
    return state.knxValues().value(address).toObject().value("value"_L1);
}

} // namespace

class TestDemoValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void devicesReportTheirCommands_data();
    void devicesReportTheirCommands();
    void computedKeys_data();
    void computedKeys();
    void valueForKey_data();
    void valueForKey();
    void plausibleMeasurement_data();
    void plausibleMeasurement();
    void wanderStep_data();
    void wanderStep();

    void systemKeyTogglesAreOnForOddNumbers();
    void knxTogglesAreOnForEveryThirdObject();
    void dimmerBusFeedbackWinsOverBrightness();
    void measurementsWander();
    void computedKeysAreNeverSeeded();
    void fieldBindingsAreStoredWithAndWithoutPrefix();
    void driftStaysWithinItsStep();
    void driftRepeatsWithTheSameSeed();
    void knxDriftRenewsTheTimestamp();

    void normalisedKnxValue_data();
    void normalisedKnxValue();
    void historyCurveSpansTheRange_data();
    void historyCurveSpansTheRange();
    void energyMeterHistoryEndsWithThisMonth();
    void solarPanelHistoryEndsToday();
    void acUnitsSkipEntriesThatAreNotObjects();
    void facilityPanelsGetTheirValues();
};

void TestDemoValues::computedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("computed");
    // By these rows a key is computed when, after an optional system: prefix, it starts with
    // prayer-, sun-, christian-, solar- or hijri. The dash is needed for sun and solar but not for
    // hijri, and the prefix must come first in the key.
    QTest::newRow("prayer") << u"prayer-fajr"_s << true;
    QTest::newRow("prefixed sun") << u"system:sun-rise"_s << true;
    QTest::newRow("christian") << u"christian-easter"_s << true;
    QTest::newRow("hijri without dash") << u"hijriDate"_s << true;
    QTest::newRow("solar times and position") << u"system:solar-sunrise:24h"_s << true;
    QTest::newRow("sun without dash") << u"sunlight.level"_s << false;
    QTest::newRow("solar without dash") << u"solarpanel.power"_s << false;
    QTest::newRow("plain") << u"system:outdoor.temperature"_s << false;
    QTest::newRow("prefix inside") << u"garden.prayer-fajr"_s << false;
}

void TestDemoValues::computedKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, computed);
    QCOMPARE(isComputedKey(key), computed);
}

void TestDemoValues::valueForKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("wanders");
    // Matching goes by the last dot-separated part, ignoring case, with the more specific endings
    // checked first: temperature_units before temperature, total_active_power and power_factor
    // before power. A key that matches nothing, such as voltage_l1 or temperature.mode, gets 42
    // and does not wander.
    QTest::newRow("units before temperature") << u"hvac.temperature_units"_s << QJsonValue(u"celsius"_s) << false;
    QTest::newRow("outdoor temperature") << u"outdoor.temperature"_s << QJsonValue(36.2) << true;
    QTest::newRow("indoor temperature") << u"living.temperature"_s << QJsonValue(25.1) << true;
    QTest::newRow("outdoor humidity, any case") << u"Outdoor.Humidity"_s << QJsonValue(47.0) << true;
    QTest::newRow("battery") << u"zone.battery"_s << QJsonValue(92) << false;
    // A voltage under a zigbee key is a fixed 3.0, while other voltage keys start at 230.6 and
    // wander.
    QTest::newRow("zigbee voltage") << u"zigbee.sensor1.voltage"_s << QJsonValue(3.0) << false;
    QTest::newRow("mains voltage") << u"meter.voltage"_s << QJsonValue(230.6) << true;
    QTest::newRow("voltage only as last part") << u"meter.voltage_l1"_s << QJsonValue(42) << false;
    QTest::newRow("current") << u"meter.current"_s << QJsonValue(12.8) << true;
    QTest::newRow("current of a phase") << u"meter.current_l1"_s << QJsonValue(42) << false;
    QTest::newRow("total power before power") << u"meter.total_active_power"_s << QJsonValue(48230.0) << false;
    QTest::newRow("power") << u"meter.active_power"_s << QJsonValue(8.6) << true;
    QTest::newRow("power factor before power") << u"meter.power_factor"_s << QJsonValue(0.97) << false;
    QTest::newRow("only the last part counts") << u"temperature.mode"_s << QJsonValue(42) << false;
}

void TestDemoValues::valueForKey()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(bool, wanders);
    const KeyValue seeded = demo::valueForKey(key);
    QCOMPARE(seeded.value, value);
    QCOMPARE(seeded.wanders, wanders);
}

void TestDemoValues::plausibleMeasurement_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("value");
    QTest::newRow("temperature") << u"Living Temperature"_s << 24.5;
    // Labels are matched in order, so a CO₂ label that also contains level still gets 650; labels
    // that match nothing get 42.
    QTest::newRow("co2 subscript before level") << u"CO\u2082 level"_s << 650.0;
    QTest::newRow("tank") << u"Water tank"_s << 65.0;
    QTest::newRow("load") << u"House load"_s << 3.2;
    QTest::newRow("current") << u"Pump current"_s << 8.4;
    QTest::newRow("anything else") << u"Solar production"_s << 42.0;
}

void TestDemoValues::plausibleMeasurement()
{
    QFETCH(QString, label);
    QFETCH(double, value);
    QCOMPARE(demo::plausibleMeasurement(label), value);
}

void TestDemoValues::wanderStep_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("random");
    QTest::addColumn<double>("expected");
    // A draw of 0 moves down by 1.5 % of the value: 36.2 * 0.015 = 0.543, so 36.2 - 0.543 =
    // 35.657, rounded to 35.66. A draw of 0.5 leaves the value as it is.
    QTest::newRow("lowest draw") << 36.2 << 0.0 << 35.66;
    QTest::newRow("middle draw") << 36.2 << 0.5 << 36.2;
    // Small values move by 0.05 instead: 1.5 % of 0.5 would be only 0.0075, yet a draw of 0 gives
    // 0.45.
    QTest::newRow("small numbers move by 0.05") << 0.5 << 0.0 << 0.45;
    // Results are clamped at 0: 0.02 - 0.05 would be negative, and so is anything reached from
    // -10.
    QTest::newRow("never below zero") << 0.02 << 0.0 << 0.0;
    QTest::newRow("a negative result becomes zero") << -10.0 << 1.0 << 0.0;
}

void TestDemoValues::wanderStep()
{
    QFETCH(double, value);
    QFETCH(double, random);
    QFETCH(double, expected);
    QCOMPARE(wander(value, random), expected);
}

void TestDemoValues::systemKeyTogglesAreOnForOddNumbers()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // garden.valve is stored without its system: prefix; the valve at position 0 is off and the
    // pump at 1 is on.
    QCOMPARE(state.systemValue(u"garden.valve"_s), QJsonValue(false));
    QCOMPARE(state.systemValue(u"garden.pump"_s), QJsonValue(true));
}

void TestDemoValues::knxTogglesAreOnForEveryThirdObject()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // light at position 2, its feedback address included, and feeder at 8 are on, while spots at 3
    // is off.
    QCOMPARE(knxValue(state, u"1/1/1"_s).toDouble(), 1.0);
    QCOMPARE(knxValue(state, u"1/1/101"_s).toDouble(), 1.0);
    QCOMPARE(knxValue(state, u"1/1/2"_s).toDouble(), 0.0);
    QCOMPARE(knxValue(state, u"1/5/1"_s).toDouble(), 1.0);
    QCOMPARE(state.knxValues().value("1/1/1"_L1).toObject().value("timestamp"_L1).toString(),
             u"2026-03-01T12:00:00.000Z"_s);
}

void TestDemoValues::dimmerBusFeedbackWinsOverBrightness()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // The dimmer at position 5 is also a third object, and both its brightness and feedback
    // addresses hold 1.
    QCOMPARE(knxValue(state, u"1/2/21"_s).toDouble(), 1.0);
    QCOMPARE(knxValue(state, u"1/2/101"_s).toDouble(), 1.0);
}

void TestDemoValues::measurementsWander()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // The temperature object's label gives 24.5 as in plausibleMeasurement. Wandering KNX keys are
    // bare addresses, while wandering system keys carry the system: prefix. The battery is seeded
    // but fixed.
    QCOMPARE(knxValue(state, u"2/0/1"_s).toDouble(), 24.5);
    QVERIFY(state.wanderingKeys().contains(u"2/0/1"_s));
    QCOMPARE(state.systemValue(u"outdoor.temperature"_s).toDouble(), 36.2);
    QVERIFY(state.wanderingKeys().contains(u"system:outdoor.temperature"_s));
    QVERIFY(!state.wanderingKeys().contains(u"system:zone.battery"_s));
}

void TestDemoValues::computedKeysAreNeverSeeded()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // Neither fajr's prayer source nor the meter's sun-rise binding is stored, with or without the
    // prefix.
    for (const QString &id : {u"prayer-fajr"_s, u"sun-rise"_s, u"system:sun-rise"_s})
        QVERIFY2(!state.hasSystemValue(id), qPrintable(id));
}

void TestDemoValues::fieldBindingsAreStoredWithAndWithoutPrefix()
{
    const DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    // A prefixed binding is readable under both spellings; the prefixed form is the one listed
    // among wandering keys.
    QCOMPARE(state.systemValue(u"system:meter.active_power"_s).toDouble(), 8.6);
    QCOMPARE(state.systemValue(u"meter.active_power"_s).toDouble(), 8.6);
    QVERIFY(state.wanderingKeys().contains(u"system:meter.active_power"_s));
    QCOMPARE(state.systemValue(u"zone.battery"_s).toDouble(), 92.0);
}

void TestDemoValues::driftStaysWithinItsStep()
{
    DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    QRandomGenerator random(11);
    double previous = state.systemValue(u"outdoor.temperature"_s).toDouble();
    for (int tick = 0; tick < 200; ++tick) {
        state.drift(random, kSeedTime);
        const double current = state.systemValue(u"outdoor.temperature"_s).toDouble();
        // The step is 1.5 % of the value, plus what rounding to hundredths adds.
        QVERIFY2(std::abs(current - previous) <= previous * 0.015 + 0.005, qPrintable(QString::number(current)));
        // The first step is bounded by 1.5 % of the seeded 36.2, which is 0.543.
        if (tick == 0)
            QVERIFY(std::abs(current - 36.2) <= 0.543 + 0.005);
        previous = current;
    }
    // The battery does not wander, so after 200 ticks it is still 92.
    QCOMPARE(state.systemValue(u"zone.battery"_s).toDouble(), 92.0);
}

void TestDemoValues::driftRepeatsWithTheSameSeed()
{
    DemoValueState first = seedValues(fixtureProject(), kSeedTime);
    DemoValueState second = seedValues(fixtureProject(), kSeedTime);
    QRandomGenerator firstRandom(11);
    QRandomGenerator secondRandom(11);
    for (int tick = 0; tick < 5; ++tick) {
        first.drift(firstRandom, kSeedTime);
        second.drift(secondRandom, kSeedTime);
    }
    // Two states driven by generators with the same seed match after five ticks, and both differ
    // from a freshly seeded state.
    QCOMPARE(first.snapshot(true), second.snapshot(true));
    QVERIFY(first.snapshot(true) != seedValues(fixtureProject(), kSeedTime).snapshot(true));
}

void TestDemoValues::knxDriftRenewsTheTimestamp()
{
    DemoValueState state = seedValues(fixtureProject(), kSeedTime);
    QRandomGenerator random(11);
    // Drifting four seconds after the seed time stamps the wandered KNX value with that later
    // time.
    state.drift(random, kSeedTime.addSecs(4));
    QCOMPARE(state.knxValues().value("2/0/1"_L1).toObject().value("timestamp"_L1).toString(),
             u"2026-03-01T12:00:04.000Z"_s);
    // A toggle does not wander.
    QCOMPARE(state.knxValues().value("1/1/1"_L1).toObject().value("timestamp"_L1).toString(),
             u"2026-03-01T12:00:00.000Z"_s);
}

void TestDemoValues::normalisedKnxValue_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<double>("stored");
    // Booleans become 1 or 0 and numbers pass through. Text is trimmed and parsed. Anything else,
    // including unparsable text, objects and null, becomes 0.
    QTest::newRow("true") << QJsonValue(true) << 1.0;
    QTest::newRow("false") << QJsonValue(false) << 0.0;
    QTest::newRow("number") << QJsonValue(37.5) << 37.5;
    QTest::newRow("numeric text") << QJsonValue(u" 12.5 "_s) << 12.5;
    QTest::newRow("other text") << QJsonValue(u"on"_s) << 0.0;
    QTest::newRow("object") << QJsonValue(QJsonObject{{u"a"_s, 1}}) << 0.0;
    QTest::newRow("null") << QJsonValue() << 0.0;
}

void TestDemoValues::normalisedKnxValue()
{
    QFETCH(QJsonValue, value);
    QFETCH(double, stored);
    QCOMPARE(demo::normalisedKnxValue(value), stored);
}

void TestDemoValues::historyCurveSpansTheRange_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QDate>("startDay");
    QTest::addColumn<int>("days");
    const QDate today(2026, 3, 1);
    // Eight digits are read as year, month and day. The ranges day, week, month and year span 1,
    // 7, 30 and 365 days, and any other range spans 1. A date that can't be read or doesn't exist
    // falls back to the today passed in.
    QTest::newRow("day from eight digits") << u"20260115"_s << u"day"_s << QDate(2026, 1, 15) << 1;
    QTest::newRow("week") << u"20260115"_s << u"week"_s << QDate(2026, 1, 15) << 7;
    QTest::newRow("month") << u"20260115"_s << u"month"_s << QDate(2026, 1, 15) << 30;
    QTest::newRow("year") << u"20260115"_s << u"year"_s << QDate(2026, 1, 15) << 365;
    QTest::newRow("unknown range") << u"20260115"_s << u"decade"_s << QDate(2026, 1, 15) << 1;
    QTest::newRow("unreadable date") << u"2026-13"_s << u"day"_s << today << 1;
    QTest::newRow("impossible day") << u"20260231"_s << u"day"_s << today << 1;
}

void TestDemoValues::historyCurveSpansTheRange()
{
    QFETCH(QString, date);
    QFETCH(QString, range);
    QFETCH(QDate, startDay);
    QFETCH(int, days);
    const QJsonObject curve = historyCurve(u"ch-1"_s, date, range, QDate(2026, 3, 1));
    // Range bounds are milliseconds since the epoch, counted from local midnight of the start day.
    const qint64 start = QDateTime(startDay, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    const qint64 length = qint64(days) * 86400000;
    QCOMPARE(curve.value("name"_L1).toString(), u"Demo"_s);
    QCOMPARE(curve.value("unit"_L1).toString(), QString());
    QCOMPARE(qint64(curve.value("rangeStart"_L1).toDouble()), start);
    QCOMPARE(qint64(curve.value("rangeEnd"_L1).toDouble()), start + length);
    const QJsonArray samples = curve.value("samples"_L1).toArray();
    // 97 samples: one at the start plus 96 equal steps of length / 96 in whole milliseconds. For a
    // week that is 604800000 / 96 = 6300000, so the last sample sits at the range end.
    QCOMPARE(samples.size(), 97);
    QCOMPARE(qint64(samples.first().toObject().value("t"_L1).toDouble()), start);
    QCOMPARE(qint64(samples.last().toObject().value("t"_L1).toDouble()), start + 96 * (length / 96));
    for (const QJsonValue &sample : samples) {
        const double v = sample.toObject().value("v"_L1).toDouble();
        // Every value lies within 10..30 and has at most two decimals.
        QVERIFY(v >= 10 && v <= 30);
        QCOMPARE(std::round(v * 100) / 100, v);
    }
}

void TestDemoValues::energyMeterHistoryEndsWithThisMonth()
{
    const QJsonObject history = energyMeterHistory(QDate(2026, 3, 17));
    QCOMPARE(history.value("success"_L1), QJsonValue(true));
    const QJsonArray months = history.value("months"_L1).toArray();
    // Twelve months, oldest first, ending with the month of the given day.
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first().toObject().value("ym"_L1).toString(), u"2025-04"_s);
    QCOMPARE(months.last().toObject().value("ym"_L1).toString(), u"2026-03"_s);
    // Expected value for the last month from the curve formula. This month's running figure is 0.6
    // of it, and the previous month is the entry before last.
    const double march = 620 + 140 * std::sin(1.5) + 18;
    QCOMPARE(months.last().toObject().value("kwh"_L1).toDouble(), march);
    QCOMPARE(history.value("currentMonthKwh"_L1).toDouble(), march * 0.6);
    QCOMPARE(history.value("previousMonthKwh"_L1).toDouble(), months.at(10).toObject().value("kwh"_L1).toDouble());
    // The total equals the seed value given to total_active_power keys.
    QCOMPARE(history.value("totalKwh"_L1).toDouble(), 48230.0);
}

void TestDemoValues::solarPanelHistoryEndsToday()
{
    const QJsonObject history = solarPanelHistory(QDate(2026, 3, 1));
    const QJsonArray days = history.value("days"_L1).toArray();
    // Thirty days ending on the given day, oldest first. The last entry is 22, and the first, 29
    // days back, follows the formula with 29 / 3 plus 1. The today and previous-day totals are
    // fixed figures rather than taken from the list.
    QCOMPARE(days.size(), 30);
    QCOMPARE(days.first().toObject().value("ymd"_L1).toString(), u"2026-01-31"_s);
    QCOMPARE(days.last().toObject().value("ymd"_L1).toString(), u"2026-03-01"_s);
    QCOMPARE(days.last().toObject().value("kwh"_L1).toDouble(), 22.0);
    QCOMPARE(days.first().toObject().value("kwh"_L1).toDouble(), 22 + 6 * std::sin(29 / 3.0) + 1);
    QCOMPARE(history.value("todayKwh"_L1).toDouble(), 18.4);
    QCOMPARE(history.value("previousDayKwh"_L1).toDouble(), 24.1);
}

void TestDemoValues::acUnitsSkipEntriesThatAreNotObjects()
{
    // Of five entries the number and the string are skipped, leaving three units.
    DemoAcUnits units(QJsonArray{5, QJsonObject{{u"group"_s, 3}}, u"ac-9"_s, QJsonObject{{u"id"_s, u"hall"_s}}, QJsonObject()});
    const QJsonArray listed = units.status().value("units"_L1).toArray();
    QCOMPARE(listed.size(), 3);
    const QJsonObject first = listed.at(0).toObject();
    QCOMPARE(first.value("id"_L1).toString(), u"ac-0"_s);
    // Names count listed units from 1, so skipped entries use up no numbers; a given group is kept
    // and unitInGroup starts at 0.
    QCOMPARE(first.value("name"_L1).toString(), u"AC 1"_s);
    QCOMPARE(first.value("group"_L1).toInt(), 3);
    QCOMPARE(first.value("unitInGroup"_L1).toInt(), 0);
    QCOMPARE(listed.at(1).toObject().value("name"_L1).toString(), u"AC 2"_s);
    QCOMPARE(listed.at(1).toObject().value("group"_L1).toInt(), 2);
    // Units without an id alternate on and off; one with an id follows the count so far.
    QCOMPARE(listed.at(1).toObject().value("onOff"_L1), QJsonValue(false));
    // Generated ids count only units without an id: the third listed unit is the second such and
    // gets ac-1.
    QCOMPARE(listed.at(2).toObject().value("id"_L1).toString(), u"ac-1"_s);
    QCOMPARE(listed.at(2).toObject().value("onOff"_L1), QJsonValue(false));
}

void TestDemoValues::devicesReportTheirCommands_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("reported");
    const QJsonObject hvac{{"id", "h"}, {"type", "hvac"}, {"setpointAddress", "3/2/3"}, {"setpointFeedbackAddress", "3/2/103"},
                           {"modeAddress", "3/2/4"}, {"modeFeedbackAddress", "3/2/104"}};
    const QJsonObject lamp{{"id", "r"}, {"type", "rgb-lamp"}, {"redAddress", "1/4/43"}, {"redFeedbackAddress", "1/4/143"},
                           {"whiteAddress", "1/4/46"}, {"whiteFeedbackAddress", "1/4/146"}};
    const QJsonObject shutter{{"id", "s"}, {"type", "roller-shutter"}, {"groupAddress", "2/2/1"},
                              {"valueAddress", "2/2/21"}, {"valueFeedbackAddress", "2/2/121"}};
    // Writing a command address reports the same value on its matching feedback address, while
    // writing the feedback address itself reports nothing.
    QTest::newRow("set-point") << hvac << "3/2/3" << 22.5 << QStringList{"3/2/103=22.5"};
    QTest::newRow("mode") << hvac << "3/2/4" << 3.0 << QStringList{"3/2/104=3"};
    QTest::newRow("feedback address itself") << hvac << "3/2/103" << 3.0 << QStringList{};
    QTest::newRow("colour channel") << lamp << "1/4/43" << 40.0 << QStringList{"1/4/143=40"};
    QTest::newRow("white") << lamp << "1/4/46" << 10.0 << QStringList{"1/4/146=10"};
    // A shutter's groupAddress moves it fully: 1 reports 100 and 0 reports 0, on the position
    // feedback first and then on the position address.
    QTest::newRow("shutter down closes") << shutter << "2/2/1" << 1.0 << QStringList{"2/2/121=100", "2/2/21=100"};
    QTest::newRow("shutter up opens") << shutter << "2/2/1" << 0.0 << QStringList{"2/2/121=0", "2/2/21=0"};
    // Writing the position address directly reports nothing from commandFeedback.
    QTest::newRow("position is echoed elsewhere") << shutter << "2/2/21" << 40.0 << QStringList{};
}

void TestDemoValues::devicesReportTheirCommands()
{
    QFETCH(QJsonObject, object);
    QFETCH(QString, written);
    QFETCH(double, value);
    QFETCH(QStringList, reported);
    QStringList actual;
    for (const auto &[address, echoed] : commandFeedback(SmartObject::fromJson(object), written, value))
        actual << address + u'=' + QString::number(echoed);
    QCOMPARE(actual, reported);
}

void TestDemoValues::facilityPanelsGetTheirValues()
{
    const SmartObject ac = SmartObject::fromJson(QJsonObject{{u"id"_s, u"vrf"_s}, {u"type"_s, u"ac-panel"_s},
        {u"additionalUnits"_s, QJsonArray{QJsonObject{{u"fieldBindings"_s,
                                   QJsonObject{{u"onOff"_s, u"g.on"_s}, {u"mode"_s, u"g.mode"_s}, {u"other"_s, u"g.x"_s}}}},
                               u"junk"_s}}});
    const auto acValues = demo::facilitySystemValues({ac});
    // Only the onOff and mode bindings of additional units get values, true and 2; the other
    // binding and the junk string entry add nothing.
    QCOMPARE(acValues, (QList<QPair<QString, QJsonValue>>{{u"g.mode"_s, 2}, {u"g.on"_s, true}}));

    const SmartObject tree = SmartObject::fromJson(QJsonObject{{u"id"_s, u"t"_s}, {u"type"_s, u"network-tree"_s}});
    const auto networkValues = demo::facilitySystemValues({tree});
    QCOMPARE(networkValues.size(), 2);
    // A network tree yields two values, the second being network:status set to warning.
    QCOMPARE(networkValues.at(1), (QPair<QString, QJsonValue>{u"network:status"_s, u"warning"_s}));
}

QTEST_GUILESS_MAIN(TestDemoValues)
#include "tst_demo_values.moc"
