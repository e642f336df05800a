/*
 * Table-driven tests for PowerFlowMetrics::compute. Each row is a JSON configuration; with one
 * fixed SystemValueMap, the four resulting figures are formatted and compared as a single string.
 * The rows cover preview figures for an empty config, fixed powers, field bindings resolved
 * against the map, kW scaling, the system: key prefix, derived consumption, and bound keys whose
 * values are missing or are not numbers.
 */
#include "services/power/power_flow_metrics.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

class TestPowerFlowMetrics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void computesFigures_data();
    void computesFigures();
};

namespace {
// Figures are joined in a fixed order (production, consuming, fromGrid, toGrid), so each row
// states all four in one string.
QString shown(const PowerFlowMetrics &m)
{
    return QStringList{formatPowerFlowWatts(m.production), formatPowerFlowWatts(m.consuming),
        formatPowerFlowWatts(m.fromGrid), formatPowerFlowWatts(m.toGrid)}
        .join(QStringLiteral(" | "));
}
} // namespace

void TestPowerFlowMetrics::computesFigures_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("figures");
    // With "{}" every figure falls back to these preview values.
    const QString preview = QStringLiteral("477.9 watt | 159.0 watt | 182.3 watt | 82.64 watt");
    QTest::newRow("preview") << QByteArray("{}") << preview;
    QTest::newRow("fixed powers") << QByteArray(R"({"powerFlowProductionPower": 12, "powerFlowConsumingPower": 300})")
                                  << "12.00 watt | 300.0 watt | 182.3 watt | 82.64 watt";
    // With unit kW, the bound 2.5 is scaled to 2500 watts.
    QTest::newRow("production in kW") << QByteArray(R"({"powerFlowUnit": "kW", "fieldBindings": {"production": "solar.power"}})")
                                      << "2500.0 watt | 2500.0 watt | 182.3 watt | 82.64 watt";
    // The bare key "pv" is looked up as "system:pv", which holds 250.
    QTest::newRow("system prefix added") << QByteArray(R"({"fieldBindings": {"production": "pv"}})")
                                         << "250.0 watt | 250.0 watt | 182.3 watt | 82.64 watt";
    // The expected consumption agrees with production plus import minus export: 2.5 + 0.5 − 1 =
    // 2.00.
    QTest::newRow("grid in and out") << QByteArray(
        R"({"fieldBindings": {"production": "solar.power", "fromGrid": "grid.in", "toGrid": "grid.out"}})")
                                     << "2.50 watt | 2.00 watt | 0.50 watt | 1.00 watt";
    // Production 2.5 minus an export of 900 is below zero, so consumption shows 0.00 and never a
    // negative figure.
    QTest::newRow("export above use clamps to 0") << QByteArray(
        R"({"fieldBindings": {"production": "solar.power", "toGrid": "big.out"}})")
                                                  << "2.50 watt | 0.00 watt | 182.3 watt | 900.0 watt";
    // A binding to a key absent from the map shows "--" for that figure and for the consumption
    // that depends on it.
    QTest::newRow("bound without reading") << QByteArray(R"({"fieldBindings": {"production": "solar.power", "fromGrid": "nowhere"}})")
                                           << "2.50 watt | -- | -- | 82.64 watt";
    // The text " 1200 " with surrounding spaces still parses as 1200.
    QTest::newRow("text value") << QByteArray(R"({"fieldBindings": {"consuming": "load.text"}})")
                                << "477.9 watt | 1200.0 watt | 182.3 watt | 82.64 watt";
    // "high" does not parse, so the figure shows "--" instead of a preview value.
    QTest::newRow("not a number") << QByteArray(R"({"fieldBindings": {"consuming": "load.word"}})")
                                  << "477.9 watt | -- | 182.3 watt | 82.64 watt";
}

void TestPowerFlowMetrics::computesFigures()
{
    QFETCH(QByteArray, raw);
    QFETCH(QString, figures);
    // Values are mixed on purpose: doubles, an integer, and strings.
    const SystemValueMap values{{"solar.power", 2.5}, {"system:pv", 250}, {"grid.in", 0.5}, {"grid.out", 1},
        {"big.out", 900}, {"load.text", " 1200 "}, {"load.word", "high"}};
    QCOMPARE(shown(PowerFlowMetrics::compute(QJsonDocument::fromJson(raw).object(), values)), figures);
}

QTEST_GUILESS_MAIN(TestPowerFlowMetrics)
#include "tst_power_flow_metrics.moc"
