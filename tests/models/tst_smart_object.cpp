/*
 * Checks how SmartObject::fromJson turns one JSON entry into an object, and how copies made from
 * that object behave. It covers defaults for absent or null keys and typed reads of strings,
 * numbers, flags, nested lists and maps. It also covers whole-number reads that truncate and
 * clamp, and the copy-returning withLiveValue and withSwitchScheduleTimers. Each test builds its
 * entry from a raw JSON literal through jsonObject or directly as a QJsonObject, then compares
 * getters. In the data-driven pairs the _data method declares columns and rows that the body
 * fetches by the same column names, so those names must match.
 */
#include "models/smart_object.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

// QtTest runs each private slot as a test function; a slot ending in _data is not run as a test
// but supplies rows to the slot of the same name without the suffix.
class TestSmartObject : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingAndNullKeysTakeTheirDefaults_data();
    void missingAndNullKeysTakeTheirDefaults();
    void readsEveryKindOfKey();
    void wholeNumbersAreTruncated_data();
    void wholeNumbersAreTruncated();
    void fieldBindingsDropNullAndEmpty();
    void liveValueCopy_data();
    void liveValueCopy();
    void copiesLeaveTheOriginalAlone();
};

void TestSmartObject::missingAndNullKeysTakeTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Two rows: an empty object, and one whose keys are present but null; both must give identical
    // results, so null is read as absent.
    QTest::newRow("missing") << QByteArray("{}");
    // Only some keys are listed; the body also checks getters such as objectHeight and scale whose
    // keys appear in neither row, so those defaults come from absence alone.
    QTest::newRow("null") << QByteArray(R"({"id": null, "x": null, "objectWidth": null, "showLabel": null, "protocol": null,
        "systemObjectDisplayMode": null, "decimalDigits": null, "factor": null, "energyFlowSpeed": null,
        "shapeFillOpacity": null, "graphShowLegend": null, "graphDefaultView": null, "phaseType": null,
        "intercomMissedCallSnapshotsEnabled": null, "feedbackStates": null, "fieldBindings": null,
        "clockSecondHandRoundCap": null})");
}

void TestSmartObject::missingAndNullKeysTakeTheirDefaults()
{
    QFETCH(QByteArray, entry);
    const SmartObject object = SmartObject::fromJson(jsonObject(entry.constData()));
    QCOMPARE(object.id(), QString());
    QCOMPARE(object.x(), 0.0);
    // Defaults differ per getter: optionals such as protocol and displayValue stay empty, flags
    // like showLabel default to true, and numbers take fixed nonzero values, so changing any
    // default means updating this list.
    QCOMPARE(object.objectWidth(), 96.0);
    QCOMPARE(object.objectHeight(), 64.0);
    QCOMPARE(object.scale(), 1.0);
    QVERIFY(!object.protocol());
    QVERIFY(!object.displayValue());
    QVERIFY(object.showLabel());
    QVERIFY(object.intercomMissedCallSnapshotsEnabled());
    QCOMPARE(object.systemObjectDisplayMode(), QStringLiteral("value-only"));
    QCOMPARE(object.decimalDigits(), 0);
    QCOMPARE(object.factor(), 1.0);
    QCOMPARE(object.energyFlowThickness(), 10.0);
    QCOMPARE(object.energyFlowSpeed(), 1.4);
    QCOMPARE(object.energyFlowThreshold(), 1.0);
    QCOMPARE(object.energyFlowBendPercent(), 50.0);
    QCOMPARE(object.energyFlowCornerRadius(), 12.0);
    QCOMPARE(object.shapeFillOpacity(), 100);
    QCOMPARE(object.lineOpacity(), 100);
    QVERIFY(object.graphShowLegend());
    QCOMPARE(object.graphDefaultView(), QStringLiteral("day"));
    QCOMPARE(object.phaseType(), QStringLiteral("single"));
    // clockSecondHandRoundCap is an optional flag, so this checks it is empty, not false.
    QVERIFY(!object.clockSecondHandRoundCap());
    QVERIFY(object.feedbackStates().isEmpty());
    QVERIFY(object.fieldBindings().isEmpty());
    QVERIFY(object.energyHistorySource().isEmpty());
    QVERIFY(!object.textValue());
}

void TestSmartObject::readsEveryKindOfKey()
{
    // One entry covering strings, a real number, flags, a nested object, arrays of objects and a
    // mixed array, so every reading path runs at once.
    const SmartObject object = SmartObject::fromJson(jsonObject(R"json({
        "id": "s1", "type": "switch", "protocol": "KNX", "groupAddress": "1/1/1", "x": 10.5, "usePopup": true,
        "clockSecondHandRoundCap": false, "commandParameters": {"pageId": "p2"},
        "switchScheduleTimers": [{"id": "t1", "days": ["mon", 1]}],
        "feedbackStates": [{"threshold": 50, "text": "Half", "flashingTiming": 250.9}],
        "graphSeries": [{"channelId": "ch", "color": " #ff0000 "}],
        "restrictedUserIds": ["u1", 2, null, "u2"],
        "imageFitting": "cover"
    })json"));
    QCOMPARE(object.id(), QStringLiteral("s1"));
    QCOMPARE(object.protocol(), std::optional<QString>("KNX"));
    QCOMPARE(object.x(), 10.5);
    QVERIFY(object.usePopup());
    // An explicit false must be kept rather than read as empty.
    QCOMPARE(object.clockSecondHandRoundCap(), std::optional<bool>(false));
    QCOMPARE(object.commandParameters().value("pageId").toString(), QStringLiteral("p2"));
    // Non-string items in days are converted, so the number 1 becomes "1".
    QCOMPARE(object.switchScheduleTimers().first().days(), (QStringList{"mon", "1"}));
    QCOMPARE(object.feedbackStates().first().text(), std::optional<QString>("Half"));
    // flashingTiming is an int read by truncation, so 250.9 gives 250.
    QCOMPARE(object.feedbackStates().first().flashingTiming(), 250);
    // The spaces around the colour text do not stop it being parsed into the packed number.
    QCOMPARE(object.graphSeries().first().colorValue(), 0xffff0000u);
    // Unlike days, restrictedUserIds keeps only string items; the number 2 and null are dropped
    // rather than converted.
    QCOMPARE(object.restrictedUserIds(), (QStringList{"u1", "u2"}));
    // Keys of one kind of object are read from the whole entry.
    QCOMPARE(object.rawJson().value("imageFitting").toString(), QStringLiteral("cover"));
}

// Rows trace the double-to-int read: the fraction is cut toward zero (2.9 gives 2, -2.9 gives -2),
// and a value beyond int range clamps to the int maximum.
void TestSmartObject::wholeNumbersAreTruncated_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<int>("read");
    QTest::newRow("whole") << 3.0 << 3;
    QTest::newRow("real") << 2.9 << 2;
    QTest::newRow("negative real toward zero") << -2.9 << -2;
    QTest::newRow("far too large") << 1e300 << std::numeric_limits<int>::max();
}

void TestSmartObject::wholeNumbersAreTruncated()
{
    QFETCH(double, given);
    QJsonObject entry;
    // The value is inserted as a double so the row's fractional part reaches fromJson unchanged.
    entry.insert(QStringLiteral("decimalDigits"), given);
    QTEST(SmartObject::fromJson(entry).decimalDigits(), "read");
}

void TestSmartObject::fieldBindingsDropNullAndEmpty()
{
    const SmartObject object = SmartObject::fromJson(
        jsonObject(R"({"fieldBindings": {"deviceId": "hue-7", "level": "", "scene": null}})"));
    // Bindings whose value is null or an empty string are left out, so only deviceId survives.
    QCOMPARE(object.fieldBindings(), (QMap<QString, QString>{{"deviceId", "hue-7"}}));
}

void TestSmartObject::liveValueCopy_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<std::optional<double>>("shown");
    QTest::newRow("factor 0.1") << 0.1 << std::optional<double>(21.5) << std::optional<double>(2.15);
    QTest::newRow("factor 1") << 1.0 << std::optional<double>(-4.0) << std::optional<double>(-4.0);
    QTest::newRow("none stays none") << 10.0 << std::optional<double>() << std::optional<double>();
}

void TestSmartObject::liveValueCopy()
{
    QFETCH(double, factor);
    QFETCH(std::optional<double>, value);
    QFETCH(std::optional<double>, shown);
    // The stored displayValue 99 must be replaced by the live value, even when the live value is
    // empty.
    QJsonObject entry{{"id", "m"}, {"factor", factor}, {"displayValue", 99}};
    const SmartObject live = SmartObject::fromJson(entry).withLiveValue(value, QStringLiteral("text"));
    QCOMPARE(live.displayValue().has_value(), shown.has_value());
    if (shown)
        QVERIFY(qFuzzyCompare(*live.displayValue(), *shown));
    QCOMPARE(live.textValue(), std::optional<QString>("text"));
    // Fields other than the live value carry into the copy unchanged.
    QCOMPARE(live.id(), QStringLiteral("m"));
    QCOMPARE(live.factor(), factor);
}

void TestSmartObject::copiesLeaveTheOriginalAlone()
{
    const SmartObject original = SmartObject::fromJson(
        jsonObject(R"({"displayValue": 5, "switchScheduleTimers": [{"id": "t"}], "energyFlowColor": "#00ff00", "rgbType": "RGBW"})"));
    const SmartObject withText = original.withLiveValue(7, QStringLiteral("seven"));
    // Passing nullopt clears the text inherited from withText instead of keeping it.
    const SmartObject cleared = withText.withLiveValue(8, std::nullopt);
    // Replaces only the timer list; displayValue 5 still comes through.
    const SmartObject noTimers = original.withSwitchScheduleTimers({});

    QCOMPARE(original.displayValue(), std::optional<double>(5));
    QVERIFY(!original.textValue());
    QCOMPARE(withText.textValue(), std::optional<QString>("seven"));
    QVERIFY(!cleared.textValue());
    QCOMPARE(cleared.displayValue(), std::optional<double>(8));
    QCOMPARE(original.switchScheduleTimers().size(), 1);
    QVERIFY(noTimers.switchScheduleTimers().isEmpty());
    QCOMPARE(noTimers.displayValue(), std::optional<double>(5));
    // Keys of one kind of object travel with every copy.
    QCOMPARE(cleared.energyFlowColor(), std::optional<QString>("#00ff00"));
    QCOMPARE(noTimers.rgbType(), std::optional<QString>("RGBW"));
    // Defaults survive copies too: energyFlowSpeed, absent from the entry, is still 1.4.
    QCOMPARE(noTimers.energyFlowSpeed(), 1.4);
}

QTEST_GUILESS_MAIN(TestSmartObject)
#include "tst_smart_object.moc"
