/*
 * Checks that SolarStatus::fromJson turns an inverter answer object into optional readings, a
 * connection flag and a state text. The data rows pair each JSON key with a std::function wrapping
 * the matching accessor, so one test body checks every numeric reading against its own key. The
 * other tests check four things: a "not connected" answer keeps its readings; an empty object
 * equals a default-constructed status; unused mppt keys of any JSON type are ignored; and a known
 * key of the wrong type throws AnswerFormatError naming that key.
 */
#include "models/answer_reading.h"
#include "models/solar_status.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tamsorel;

using SolarReading = std::function<std::optional<double>(const SolarStatus &)>;
// Registers the accessor wrapper as a Qt metatype, which QTest::addColumn needs before a
// std::function can be stored in a data row.
Q_DECLARE_METATYPE(SolarReading)

class TestSolarStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachNumberFromItsOwnKey_data();
    void readsEachNumberFromItsOwnKey();
    void disconnectedInverterKeepsItsReadings();
    void emptyAnswerIsAnUnknownDisconnectedInverter();
    void acceptsUnusedMpptKeysOfAnyShape();
    void refusesKeysOfTheWrongType_data();
    void refusesKeysOfTheWrongType();
};

void TestSolarStatus::readsEachNumberFromItsOwnKey_data()
{
    QTest::addColumn<QString>("key");
    // Each row holds an accessor rather than an expected value, so the test body can pass any
    // parsed status through it.
    QTest::addColumn<SolarReading>("reading");
    QTest::newRow("acCurrentTotal") << "acCurrentTotal" << SolarReading(&SolarStatus::acCurrentTotal);
    QTest::newRow("acVoltageAN") << "acVoltageAN" << SolarReading(&SolarStatus::acVoltageAN);
    QTest::newRow("acPower") << "acPower" << SolarReading(&SolarStatus::acPower);
    QTest::newRow("acFrequency") << "acFrequency" << SolarReading(&SolarStatus::acFrequency);
    QTest::newRow("acPowerFactor") << "acPowerFactor" << SolarReading(&SolarStatus::acPowerFactor);
    QTest::newRow("dcCurrent") << "dcCurrent" << SolarReading(&SolarStatus::dcCurrent);
    QTest::newRow("dcVoltage") << "dcVoltage" << SolarReading(&SolarStatus::dcVoltage);
    QTest::newRow("dcPower") << "dcPower" << SolarReading(&SolarStatus::dcPower);
    QTest::newRow("cabinetTemperature") << "cabinetTemperature" << SolarReading(&SolarStatus::cabinetTemperature);
    // Each row name repeats its JSON key, so a failure report points straight at the key that was
    // misread.
    QTest::newRow("lifetimeActiveEnergyWh") << "lifetimeActiveEnergyWh"
                                            << SolarReading(&SolarStatus::lifetimeActiveEnergyWh);
    QTest::newRow("mppt1DcPower") << "mppt1DcPower" << SolarReading(&SolarStatus::mppt1DcPower);
}

void TestSolarStatus::readsEachNumberFromItsOwnKey()
{
    QFETCH(QString, key);
    QFETCH(SolarReading, reading);
    // Any number works here; 4210.5 has a fraction, so a reading cut down to a whole number would
    // fail the compare.
    QCOMPARE(reading(SolarStatus::fromJson({{key, 4210.5}})), 4210.5);
    // A reading must come only from its own key: an answer holding some other key leaves it
    // unknown.
    QCOMPARE(reading(SolarStatus::fromJson({{QStringLiteral("unrelated"), 1}})), std::nullopt);
    // An explicit JSON null is treated as an absent value rather than as a key of the wrong type,
    // so it must not throw.
    QCOMPARE(reading(SolarStatus::fromJson({{key, QJsonValue::Null}})), std::nullopt);
}

void TestSolarStatus::disconnectedInverterKeepsItsReadings()
{
    // The gateway may report the last readings it has while the inverter is
    // out of reach; the panel shows them under its "not connected" line.
    const SolarStatus status = SolarStatus::fromJson(QJsonDocument::fromJson(
        R"({"adapterConnected":false,"acPower":3200,"stateText":"MPPT"})").object());
    // The connection flag is read as false, yet the acPower and stateText values below are still
    // kept.
    QCOMPARE(status.adapterConnected(), false);
    QCOMPARE(status.acPower(), 3200.0);
    QCOMPARE(status.stateText(), QStringLiteral("MPPT"));
}

void TestSolarStatus::emptyAnswerIsAnUnknownDisconnectedInverter()
{
    const SolarStatus status = SolarStatus::fromJson({});
    QCOMPARE(status.adapterConnected(), false);
    QCOMPARE(status.stateText(), std::nullopt);
    QCOMPARE(status.acPower(), std::nullopt);
    // The empty answer must compare equal to a default-constructed SolarStatus, so every field's
    // default matches the parsed-empty state.
    QCOMPARE(status, SolarStatus());
}

void TestSolarStatus::acceptsUnusedMpptKeysOfAnyShape()
{
    const SolarStatus status = SolarStatus::fromJson(QJsonDocument::fromJson(
        R"({"mppt1DcCurrent":"8.1 A","mppt1DcVoltage":[410],"mppt1DcPower":3321})").object());
    QCOMPARE(status.mppt1DcPower(), 3321.0);
}

void TestSolarStatus::refusesKeysOfTheWrongType_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("where");
    QTest::newRow("number as text") << QByteArray(R"({"acPower":"3.2 kW"})") << "acPower";
    QTest::newRow("state as number") << QByteArray(R"({"stateText":5})") << "stateText";
    // The number 0 is not accepted in place of a JSON boolean; only true or false pass.
    QTest::newRow("connection as number") << QByteArray(R"({"adapterConnected":0})") << "adapterConnected";
}

void TestSolarStatus::refusesKeysOfTheWrongType()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, where);
    try {
        SolarStatus::fromJson(QJsonDocument::fromJson(answer).object());
        // QFAIL is reached only if fromJson returned without throwing.
        QFAIL("a key of the wrong type was accepted");
    } catch (const AnswerFormatError &error) {
        // where() must name the offending key, so callers can report which field of the answer was
        // malformed.
        QCOMPARE(error.where(), where);
    }
}

QTEST_GUILESS_MAIN(TestSolarStatus)
#include "tst_solar_status.moc"
