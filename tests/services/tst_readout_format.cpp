/*
 * Table tests for the readout formatters. formatReadout prints a fixed number of decimals plus a
 * suffix. It shows "--" with no unit for missing, NaN or infinite readings, drops the minus sign
 * of a value that rounds to zero, and switches to a two-decimal exponent form for very large
 * magnitudes. formatPowerFlowWatts uses two decimals below 100 and one from 100 up, and
 * formatRounded rounds to a whole number.
 */
#include "services/power/power_flow_metrics.h"
#include "services/power/readout_format.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tamsorel;

class TestReadoutFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatsReadings_data();
    void formatsReadings();
    void formatsPowerFlowWatts_data();
    void formatsPowerFlowWatts();
    void roundsPercentages();
};

using Reading = std::optional<double>;
// Registering std::optional<double> as a metatype lets it be used as a QTest data column.
Q_DECLARE_METATYPE(Reading)

void TestReadoutFormat::formatsReadings_data()
{
    QTest::addColumn<Reading>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");
    QTest::newRow("volts") << Reading(230.44) << 1 << " V" << "230.4 V";
    // 230.46 at one decimal rounds up to 230.5.
    QTest::newRow("rounds half up") << Reading(230.46) << 1 << " V" << "230.5 V";
    QTest::newRow("whole percent") << Reading(12) << 0 << " %" << "12 %";
    QTest::newRow("power factor") << Reading(0.9) << 2 << "" << "0.90";
    QTest::newRow("three decimals") << Reading(1.2346) << 3 << " kW" << "1.235 kW";
    QTest::newRow("negative power") << Reading(-1.25) << 2 << " kW" << "-1.25 kW";
    // −0.04 rounds to −0.0, and the minus sign is dropped, giving "0.0".
    QTest::newRow("no minus zero") << Reading(-0.04) << 1 << " kW" << "0.0 kW";
    QTest::newRow("missing drops the unit") << Reading() << 1 << " Hz" << "--";
    QTest::newRow("nan") << Reading(std::nan("")) << 1 << " V" << "--";
    QTest::newRow("infinity") << Reading(std::numeric_limits<double>::infinity()) << 1 << " V" << "--";
    // 3.5e15 prints as "3.50e+15" with two mantissa decimals, even though one decimal was asked
    // for.
    QTest::newRow("huge in powers of ten") << Reading(3.5e15) << 1 << " W" << "3.50e+15 W";
    // Even the largest double stays a short exponent string when zero decimals are requested.
    QTest::newRow("largest double stays short") << Reading(std::numeric_limits<double>::max()) << 0 << ""
                                                 << "1.80e+308";
    // A 12-digit value is still printed in full, so the switch to exponent form happens above this
    // magnitude.
    QTest::newRow("just below the switch") << Reading(999999999999.0) << 0 << "" << "999999999999";
}

void TestReadoutFormat::formatsReadings()
{
    QFETCH(Reading, value);
    QFETCH(int, decimals);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    QCOMPARE(formatReadout(value, decimals, suffix), text);
}

void TestReadoutFormat::formatsPowerFlowWatts_data()
{
    QTest::addColumn<Reading>("watts");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << Reading() << "--";
    QTest::newRow("from 100 one decimal") << Reading(477.9) << "477.9 watt";
    // Exactly 100 already takes the one-decimal form.
    QTest::newRow("exactly 100") << Reading(100) << "100.0 watt";
    QTest::newRow("below 100 two decimals") << Reading(82.64) << "82.64 watt";
    QTest::newRow("preview consumption") << Reading(159.02) << "159.0 watt";
    // −5 is below 100, so it gets two decimals.
    QTest::newRow("negative") << Reading(-5) << "-5.00 watt";
    QTest::newRow("nan") << Reading(std::nan("")) << "--";
}

void TestReadoutFormat::formatsPowerFlowWatts()
{
    QFETCH(Reading, watts);
    QFETCH(QString, text);
    QCOMPARE(formatPowerFlowWatts(watts), text);
}

void TestReadoutFormat::roundsPercentages()
{
    QCOMPARE(formatRounded(133.33), QStringLiteral("133"));
    // 62.5 rounds up to 63.
    QCOMPARE(formatRounded(62.5), QStringLiteral("63"));
    // −0.2 rounds to zero and prints "0", not "-0".
    QCOMPARE(formatRounded(-0.2), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestReadoutFormat)
#include "tst_readout_format.moc"
