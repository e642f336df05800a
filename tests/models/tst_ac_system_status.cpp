/*
 * Tests how AcUnitStatus and AcSystemStatus read a JSON answer. Adapter flags are read loosely:
 * only true or the number 1 count as on, null or absent means unknown, and anything else means
 * off. Numbers are read strictly, and a wrong type throws an AnswerFormatError whose where() gives
 * the path, such as units[1].setpoint. Error codes are kept as text, and a unit lookup returns the
 * first unit with a matching id. The free functions modeLabelFor and fanVolumeLabelFor map codes
 * to display labels.
 */
#include "models/ac_system_status.h"
#include "models/answer_reading.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

// Registers the std::optional types so QTest data columns can hold them.
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// No parse error is checked; JSON that does not parse to an object yields an empty QJsonObject.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestAcSystemStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAdapterFlagsLoosely_data();
    void readsAdapterFlagsLoosely();
    void readsUnitValues();
    void keepsErrorCodesAsText_data();
    void keepsErrorCodesAsText();
    void beforeTheFirstAnswerNothingIsConnected();
    void findsTheFirstStatusOfAUnit();
    void namesTheUnitWithAWrongKey();
    void labelsModes_data();
    void labelsModes();
    void labelsFanVolumes_data();
    void labelsFanVolumes();
};

void TestAcSystemStatus::readsAdapterFlagsLoosely_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<bool>>("expected");
    QTest::newRow("true") << QJsonValue(true) << std::optional<bool>(true);
    QTest::newRow("1") << QJsonValue(1) << std::optional<bool>(true);
    QTest::newRow("false") << QJsonValue(false) << std::optional<bool>(false);
    QTest::newRow("0") << QJsonValue(0) << std::optional<bool>(false);
    // Only the number 1 counts as on: 2, the texts "1" and "true", and a list all read as off
    // rather than throwing.
    QTest::newRow("2 is not on") << QJsonValue(2) << std::optional<bool>(false);
    QTest::newRow("text 1 is not on") << QJsonValue(QStringLiteral("1")) << std::optional<bool>(false);
    QTest::newRow("text true is not on") << QJsonValue(QStringLiteral("true")) << std::optional<bool>(false);
    QTest::newRow("list") << QJsonValue(QJsonArray{1}) << std::optional<bool>(false);
    QTest::newRow("null is unknown") << QJsonValue(QJsonValue::Null) << std::optional<bool>();
    QTest::newRow("absent is unknown") << QJsonValue(QJsonValue::Undefined) << std::optional<bool>();
}

void TestAcSystemStatus::readsAdapterFlagsLoosely()
{
    QFETCH(QJsonValue, value);
    QFETCH(std::optional<bool>, expected);
    QJsonObject json{{"id", "u1"}};
    // The absent case leaves the keys out of the object entirely.
    if (!value.isUndefined()) {
        json.insert(QStringLiteral("onOff"), value);
        json.insert(QStringLiteral("malfunction"), value);
        json.insert(QStringLiteral("warning"), value);
    }
    // All three flags get the same value, so one table row checks every flag reader.
    const AcUnitStatus unit = AcUnitStatus::fromJson(json);
    QCOMPARE(unit.onOff(), expected);
    QCOMPARE(unit.malfunction(), expected);
    QCOMPARE(unit.warning(), expected);
}

void TestAcSystemStatus::readsUnitValues()
{
    const AcUnitStatus unit = AcUnitStatus::fromJson(object(
        R"({"id":"1-01","name":"Lobby","group":1,"unitInGroup":1,"address":"1-01",
            "fanVolume":3,"mode":2,"setpoint":23.5,"roomTemperature":25.4})"));
    QCOMPARE(unit.id(), QStringLiteral("1-01"));
    QCOMPARE(unit.fanVolume(), 3);
    QCOMPARE(unit.mode(), 2);
    QCOMPARE(unit.setpoint(), 23.5);
    QCOMPARE(unit.roomTemperature(), 25.4);

    // An empty object yields an empty id and no value for each optional reading.
    const AcUnitStatus silent = AcUnitStatus::fromJson({});
    QCOMPARE(silent.id(), QString());
    QCOMPARE(silent.onOff(), std::nullopt);
    QCOMPARE(silent.fanVolume(), std::nullopt);
    QCOMPARE(silent.mode(), std::nullopt);
    QCOMPARE(silent.setpoint(), std::nullopt);
    QCOMPARE(silent.errorCode(), std::nullopt);
    QCOMPARE(silent.roomTemperature(), std::nullopt);
}

void TestAcSystemStatus::keepsErrorCodesAsText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("text") << QJsonValue(QStringLiteral("A3")) << std::optional<QString>(QStringLiteral("A3"));
    // A whole number code is turned into its decimal text, so 17 becomes "17".
    QTest::newRow("whole number") << QJsonValue(17) << std::optional<QString>(QStringLiteral("17"));
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<QString>();
}

void TestAcSystemStatus::keepsErrorCodesAsText()
{
    QFETCH(QJsonValue, value);
    QTEST(AcUnitStatus::fromJson({{"errorCode", value}}).errorCode(), "expected");
}

void TestAcSystemStatus::beforeTheFirstAnswerNothingIsConnected()
{
    const AcSystemStatus before;
    QCOMPARE(before.adapterConnected(), false);
    QVERIFY(before.units().isEmpty());
    // A default-constructed status, with no adapter and no units, equals the one read from an
    // empty answer.
    QCOMPARE(AcSystemStatus::fromJson({}), before);
}

void TestAcSystemStatus::findsTheFirstStatusOfAUnit()
{
    const AcSystemStatus status = AcSystemStatus::fromJson(object(
        R"({"adapterConnected":true,"units":[{"id":"a","mode":1},{"id":"b","mode":2},{"id":"b","mode":7}]})"));
    QCOMPARE(status.adapterConnected(), true);
    QCOMPARE(status.units().size(), 3);
    QCOMPARE(status.statusFor(QStringLiteral("b"))->mode(), 2);
    QCOMPARE(status.statusFor(QStringLiteral("c")), std::nullopt);
}

void TestAcSystemStatus::namesTheUnitWithAWrongKey()
{
    try {
        // The setpoint arrives as text "24". The error names the second unit by its array index,
        // then the key.
        AcSystemStatus::fromJson(object(R"({"units":[{"id":"a"},{"id":"b","setpoint":"24"}]})"));
        QFAIL("a setpoint in text was accepted");
    } catch (const AnswerFormatError &error) {
        QCOMPARE(error.where(), QStringLiteral("units[1].setpoint"));
    }
    // A unit that is a string rather than an object also throws.
    QVERIFY_THROWS_EXCEPTION(AnswerFormatError, AcSystemStatus::fromJson(object(R"({"units":["a"]})")));
}

void TestAcSystemStatus::labelsModes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<std::optional<QString>>("label");
    QTest::newRow("2") << 2 << std::optional<QString>(QStringLiteral("Cool"));
    QTest::newRow("1") << 1 << std::optional<QString>(QStringLiteral("Heat"));
    QTest::newRow("7") << 7 << std::optional<QString>(QStringLiteral("Dry"));
    QTest::newRow("0") << 0 << std::optional<QString>(QStringLiteral("Fan"));
    QTest::newRow("3") << 3 << std::optional<QString>(QStringLiteral("Auto"));
    // Codes outside the table, such as 5, give no label instead of a placeholder.
    QTest::newRow("5 has no label") << 5 << std::optional<QString>();
}

void TestAcSystemStatus::labelsModes()
{
    QFETCH(int, code);
    QTEST(modeLabelFor(code), "label");
}

void TestAcSystemStatus::labelsFanVolumes_data()
{
    QTest::addColumn<std::optional<int>>("volume");
    QTest::addColumn<QString>("label");
    // Volumes 1–2 read Low, 3 reads Med, 4–5 read High, and 0, 6 or unknown read "--"; unlike the
    // mode label, a text is always returned.
    QTest::newRow("1") << std::optional<int>(1) << "Low";
    QTest::newRow("2") << std::optional<int>(2) << "Low";
    QTest::newRow("3") << std::optional<int>(3) << "Med";
    QTest::newRow("4") << std::optional<int>(4) << "High";
    QTest::newRow("5") << std::optional<int>(5) << "High";
    QTest::newRow("0") << std::optional<int>(0) << "--";
    QTest::newRow("6") << std::optional<int>(6) << "--";
    QTest::newRow("unknown") << std::optional<int>() << "--";
}

void TestAcSystemStatus::labelsFanVolumes()
{
    QFETCH(std::optional<int>, volume);
    QTEST(fanVolumeLabelFor(volume), "label");
}

QTEST_GUILESS_MAIN(TestAcSystemStatus)
#include "tst_ac_system_status.moc"
