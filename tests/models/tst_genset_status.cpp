/*
 * Tests GensetStatus::fromJson. Twelve numeric readings are each checked against their own key
 * through a table of member-function pointers wrapped in std::function. The tests also cover the
 * text fields and adapterConnected, and check that an empty answer equals a default-constructed
 * status. chargingVoltage is accepted in any shape without affecting other readings. Keys of the
 * wrong type throw an AnswerFormatError whose where() is the key name.
 */
#include "models/answer_reading.h"
#include "models/genset_status.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tamsorel;

using GensetReading = std::function<std::optional<double>(const GensetStatus &)>;
// Registers the std::function alias so a QTest column can hold one reader per row.
Q_DECLARE_METATYPE(GensetReading)

class TestGensetStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachNumberFromItsOwnKey_data();
    void readsEachNumberFromItsOwnKey();
    void readsTextsAndConnection();
    void emptyAnswerIsAnUnknownDisconnectedGenset();
    void acceptsChargingVoltageOfAnyShape_data();
    void acceptsChargingVoltageOfAnyShape();
    void refusesKeysOfTheWrongType_data();
    void refusesKeysOfTheWrongType();
};

void TestGensetStatus::readsEachNumberFromItsOwnKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<GensetReading>("reading");
    // Each reader wraps a pointer to a member function, and std::function calls it with the status
    // as its object.
    QTest::newRow("speed") << "speed" << GensetReading(&GensetStatus::speed);
    QTest::newRow("batteryVoltage") << "batteryVoltage" << GensetReading(&GensetStatus::batteryVoltage);
    QTest::newRow("frequency") << "frequency" << GensetReading(&GensetStatus::frequency);
    QTest::newRow("voltageL1") << "voltageL1" << GensetReading(&GensetStatus::voltageL1);
    QTest::newRow("voltageL2") << "voltageL2" << GensetReading(&GensetStatus::voltageL2);
    QTest::newRow("voltageL3") << "voltageL3" << GensetReading(&GensetStatus::voltageL3);
    QTest::newRow("currentL1") << "currentL1" << GensetReading(&GensetStatus::currentL1);
    QTest::newRow("currentL2") << "currentL2" << GensetReading(&GensetStatus::currentL2);
    QTest::newRow("currentL3") << "currentL3" << GensetReading(&GensetStatus::currentL3);
    QTest::newRow("currentTotal") << "currentTotal" << GensetReading(&GensetStatus::currentTotal);
    QTest::newRow("activePowerTotal") << "activePowerTotal" << GensetReading(&GensetStatus::activePowerTotal);
    QTest::newRow("fuelLevel") << "fuelLevel" << GensetReading(&GensetStatus::fuelLevel);
}

void TestGensetStatus::readsEachNumberFromItsOwnKey()
{
    QFETCH(QString, key);
    QFETCH(GensetReading, reading);
    // With only this key set to 48.5, the matching reader returns 48.5. An unrelated key gives
    // nullopt, and an explicit null also gives nullopt rather than an error.
    QCOMPARE(reading(GensetStatus::fromJson({{key, 48.5}})), 48.5);
    QCOMPARE(reading(GensetStatus::fromJson({{QStringLiteral("unrelated"), 1}})), std::nullopt);
    QCOMPARE(reading(GensetStatus::fromJson({{key, QJsonValue::Null}})), std::nullopt);
}

void TestGensetStatus::readsTextsAndConnection()
{
    const GensetStatus status = GensetStatus::fromJson(QJsonDocument::fromJson(
        R"({"adapterConnected":true,"mode":"Auto","processStatusText":"Running","alarmText":"Low fuel"})").object());
    QCOMPARE(status.adapterConnected(), true);
    QCOMPARE(status.mode(), QStringLiteral("Auto"));
    QCOMPARE(status.processStatusText(), QStringLiteral("Running"));
    QCOMPARE(status.alarmText(), QStringLiteral("Low fuel"));
}

void TestGensetStatus::emptyAnswerIsAnUnknownDisconnectedGenset()
{
    const GensetStatus status = GensetStatus::fromJson({});
    QCOMPARE(status.adapterConnected(), false);
    QCOMPARE(status.mode(), std::nullopt);
    QCOMPARE(status.processStatusText(), std::nullopt);
    QCOMPARE(status.activePowerTotal(), std::nullopt);
    // The empty answer and a default-constructed status compare equal, so the defaults of both
    // paths agree.
    QCOMPARE(status, GensetStatus());
}

void TestGensetStatus::acceptsChargingVoltageOfAnyShape_data()
{
    QTest::addColumn<QJsonValue>("chargingVoltage");
    // A number, a text with a unit and an object all pass without throwing.
    QTest::newRow("number") << QJsonValue(27.6);
    QTest::newRow("text") << QJsonValue(QStringLiteral("27.6 V"));
    QTest::newRow("object") << QJsonValue(QJsonObject{{"value", 27.6}});
}

void TestGensetStatus::acceptsChargingVoltageOfAnyShape()
{
    QFETCH(QJsonValue, chargingVoltage);
    const QJsonObject answer{{"chargingVoltage", chargingVoltage}, {"speed", 1500}};
    // The integer 1500 next to chargingVoltage is still read as speed 1500.0.
    QCOMPARE(GensetStatus::fromJson(answer).speed(), 1500.0);
}

void TestGensetStatus::refusesKeysOfTheWrongType_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("where");
    // Each row gives a key of the wrong JSON type; the error's where() must equal that key.
    QTest::newRow("number as text") << QByteArray(R"({"fuelLevel":"40 %"})") << "fuelLevel";
    QTest::newRow("text as number") << QByteArray(R"({"processStatusText":4})") << "processStatusText";
    QTest::newRow("connection as text") << QByteArray(R"({"adapterConnected":"yes"})") << "adapterConnected";
}

void TestGensetStatus::refusesKeysOfTheWrongType()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, where);
    try {
        GensetStatus::fromJson(QJsonDocument::fromJson(answer).object());
        QFAIL("a key of the wrong type was accepted");
    } catch (const AnswerFormatError &error) {
        // The key named in the error must match the row's expected key.
        QCOMPARE(error.where(), where);
    }
}

QTEST_GUILESS_MAIN(TestGensetStatus)
#include "tst_genset_status.moc"
