/*
 * Checks that UpsStatus::fromJson turns a UPS answer object into optional numeric readings, two
 * optional texts and a connection flag. The data rows pair each JSON key with a std::function
 * wrapping the matching accessor, so one test body covers every numeric reading. Other tests check
 * that an empty answer equals a default-constructed status that is disconnected with nothing
 * known. They also check that a known key of the wrong JSON type throws AnswerFormatError, whose
 * where() names the key.
 */
#include "models/answer_reading.h"
#include "models/ups_status.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tamsorel;

using UpsReading = std::function<std::optional<double>(const UpsStatus &)>;
// QTest columns need a registered metatype, so the accessor wrapper is declared here before it is
// used in addColumn.
Q_DECLARE_METATYPE(UpsReading)

class TestUpsStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachNumberFromItsOwnKey_data();
    void readsEachNumberFromItsOwnKey();
    void emptyAnswerIsAnUnknownDisconnectedUps();
    void readsTextsAndConnection();
    void refusesKeysOfTheWrongType_data();
    void refusesKeysOfTheWrongType();
};

void TestUpsStatus::readsEachNumberFromItsOwnKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<UpsReading>("reading");
    // Each row name is the JSON key itself, so a failing row names the key that was misread.
    QTest::newRow("loadPercentL1") << "loadPercentL1" << UpsReading(&UpsStatus::loadPercentL1);
    QTest::newRow("loadPercentTotal") << "loadPercentTotal" << UpsReading(&UpsStatus::loadPercentTotal);
    QTest::newRow("batteryCapacity") << "batteryCapacity" << UpsReading(&UpsStatus::batteryCapacity);
    QTest::newRow("outputVoltageL1") << "outputVoltageL1" << UpsReading(&UpsStatus::outputVoltageL1);
    QTest::newRow("outputCurrentL1") << "outputCurrentL1" << UpsReading(&UpsStatus::outputCurrentL1);
    QTest::newRow("outputFrequency") << "outputFrequency" << UpsReading(&UpsStatus::outputFrequency);
    QTest::newRow("batteryVoltage") << "batteryVoltage" << UpsReading(&UpsStatus::batteryVoltage);
    QTest::newRow("temperature") << "temperature" << UpsReading(&UpsStatus::temperature);
    QTest::newRow("backupTimeRemaining") << "backupTimeRemaining" << UpsReading(&UpsStatus::backupTimeRemaining);
    QTest::newRow("inputMainsVoltageL1") << "inputMainsVoltageL1" << UpsReading(&UpsStatus::inputMainsVoltageL1);
    QTest::newRow("outputActivePower") << "outputActivePower" << UpsReading(&UpsStatus::outputActivePower);
    QTest::newRow("inputMainsFrequency") << "inputMainsFrequency" << UpsReading(&UpsStatus::inputMainsFrequency);
}

void TestUpsStatus::readsEachNumberFromItsOwnKey()
{
    QFETCH(QString, key);
    QFETCH(UpsReading, reading);
    // 231.4 has a fraction, so a reading stored as a whole number would not compare equal.
    QCOMPARE(reading(UpsStatus::fromJson({{key, 231.4}})), 231.4);
    // Only its own key: another reading present leaves this one unknown.
    QCOMPARE(reading(UpsStatus::fromJson({{QStringLiteral("unrelated"), 1}})), std::nullopt);
    // A null value leaves the reading unknown and does not count as a key of the wrong type.
    QCOMPARE(reading(UpsStatus::fromJson({{key, QJsonValue::Null}})), std::nullopt);
}

void TestUpsStatus::emptyAnswerIsAnUnknownDisconnectedUps()
{
    const UpsStatus status = UpsStatus::fromJson({});
    QCOMPARE(status.adapterConnected(), false);
    QCOMPARE(status.mode(), std::nullopt);
    QCOMPARE(status.alarmText(), std::nullopt);
    QCOMPARE(status.batteryCapacity(), std::nullopt);
    // Equality with UpsStatus() shows that no field of a parsed empty answer differs from the
    // default state.
    QCOMPARE(status, UpsStatus());
}

void TestUpsStatus::readsTextsAndConnection()
{
    const UpsStatus status = UpsStatus::fromJson(
        QJsonDocument::fromJson(R"({"adapterConnected":true,"mode":"Online","alarmText":"None"})").object());
    QCOMPARE(status.adapterConnected(), true);
    QCOMPARE(status.mode(), QStringLiteral("Online"));
    QCOMPARE(status.alarmText(), QStringLiteral("None"));
}

void TestUpsStatus::refusesKeysOfTheWrongType_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("where");
    QTest::newRow("number as text") << QByteArray(R"({"batteryCapacity":"85"})") << "batteryCapacity";
    // The number 1 is refused for the connection flag; only a JSON boolean is accepted.
    QTest::newRow("connection as 1") << QByteArray(R"({"adapterConnected":1})") << "adapterConnected";
    // The mode must be text; a number throws instead of being converted.
    QTest::newRow("mode as number") << QByteArray(R"({"mode":3})") << "mode";
}

void TestUpsStatus::refusesKeysOfTheWrongType()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, where);
    try {
        UpsStatus::fromJson(QJsonDocument::fromJson(answer).object());
        // This line runs only if fromJson accepted the wrong type without throwing.
        QFAIL("a key of the wrong type was accepted");
    } catch (const AnswerFormatError &error) {
        // The error names the key at fault, matching the row's where column.
        QCOMPARE(error.where(), where);
    }
}

QTEST_GUILESS_MAIN(TestUpsStatus)
#include "tst_ups_status.moc"
