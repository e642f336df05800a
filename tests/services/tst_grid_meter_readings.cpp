/*
 * Checks how GridMeterReadings turns a map of system values into grid import and export power, a
 * state text, a gauge maximum and which phases to show. Each _data slot declares typed columns and
 * adds named rows. QtTest then runs the matching slot once per row, and QFETCH reads that row's
 * values. Every case builds a fresh GridMeterReadings from a const map, so no state is shared
 * between rows.
 */
#include "services/power/grid_meter_readings.h"

#include <QTest>

using namespace tamsorel;

class TestGridMeterReadings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void derivesImportExportAndState_data();
    void derivesImportExportAndState();
    void picksGaugeMaximum_data();
    void picksGaugeMaximum();
    void showsPhasesWithReadings();
};

using Reading = std::optional<double>;
// QTest::addColumn and QFETCH can only carry std::optional<double> once it is registered as a
// metatype.
Q_DECLARE_METATYPE(Reading)

void TestGridMeterReadings::derivesImportExportAndState_data()
{
    QTest::addColumn<SystemValueMap>("values");
    QTest::addColumn<Reading>("imported");
    QTest::addColumn<Reading>("exported");
    QTest::addColumn<QString>("state");
    // A negative activePower counts as export. When a reading exists, the other direction reads 0
    // rather than empty: -1.2 gives import 0 and export 1.2.
    QTest::newRow("exporting") << SystemValueMap{{"grid:activePower", -1.2}} << Reading(0) << Reading(1.2)
                               << "Exporting to grid";
    QTest::newRow("importing") << SystemValueMap{{"grid:activePower", 3.4}} << Reading(3.4) << Reading(0)
                               << "Importing from grid";
    // A reading this close to zero still counts as import, yet the state reads Idle.
    QTest::newRow("idle") << SystemValueMap{{"grid:activePower", 0.004}} << Reading(0.004) << Reading(0) << "Idle";
    QTest::newRow("unknown") << SystemValueMap{} << Reading() << Reading() << "--";
    // Explicit import and export keys override what activePower would give. The text "1.5" is read
    // as the number 1.5.
    QTest::newRow("own keys win") << SystemValueMap{{"grid:activePower", 2}, {"grid:importPowerKw", 5},
                                         {"grid:exportPowerKw", "1.5"}}
                                  << Reading(5) << Reading(1.5) << "Importing from grid";
    QTest::newRow("text reading") << SystemValueMap{{"grid:activePower", "-0.5"}} << Reading(0) << Reading(0.5)
                                  << "Exporting to grid";
    // Text that is not a number gives the same empty readings and "--" as a missing key.
    QTest::newRow("garbage") << SystemValueMap{{"grid:activePower", "n/a"}} << Reading() << Reading() << "--";
}

void TestGridMeterReadings::derivesImportExportAndState()
{
    QFETCH(SystemValueMap, values);
    QFETCH(Reading, imported);
    QFETCH(Reading, exported);
    QFETCH(QString, state);
    const GridMeterReadings grid(values);
    QCOMPARE(grid.importPower(), imported);
    QCOMPARE(grid.exportPower(), exported);
    QCOMPARE(GridMeterReadings::stateText(grid.state()), state);
}

void TestGridMeterReadings::picksGaugeMaximum_data()
{
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("maximum");
    // Each expected maximum is at least 5, and a power that already equals a listed maximum, such
    // as 10 or 1500, is kept rather than raised: 37 goes to 50 and 999 goes to 1000.
    QTest::newRow("zero") << 0.0 << 5.0;
    QTest::newRow("1.2") << 1.2 << 5.0;
    QTest::newRow("exactly 10") << 10.0 << 10.0;
    QTest::newRow("37") << 37.0 << 50.0;
    QTest::newRow("999") << 999.0 << 1000.0;
    QTest::newRow("1500") << 1500.0 << 1500.0;
}

void TestGridMeterReadings::picksGaugeMaximum()
{
    QFETCH(double, power);
    QFETCH(double, maximum);
    QCOMPARE(GridMeterReadings::gaugeMax(power), maximum);
}

void TestGridMeterReadings::showsPhasesWithReadings()
{
    const SystemValueMap values{{"grid:voltageL1", 230}, {"grid:currentL2", 4}};
    const GridMeterReadings grid(values);
    // A phase counts as shown when any of its readings exists. L2 has only a current and is shown;
    // L3 has nothing and is not.
    QVERIFY(grid.showsPhase(2));
    QVERIFY(!grid.showsPhase(3));
}

QTEST_GUILESS_MAIN(TestGridMeterReadings)
#include "tst_grid_meter_readings.moc"
