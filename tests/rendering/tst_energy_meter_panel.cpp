/*
 * Tests EnergyMeterPanel built on a PanelFixture: the phase table, share bars and gauge come from
 * bound system values, a single-phase meter drops the other phases, and monthly history comes from
 * the gateway's /api/energy-meter/history route. meter() builds the object JSON with fixed field
 * bindings to the ids m.l1, m.l2, m.l3, m.v1, m.total and m.month. Tests find the panel's child
 * blocks by type or object name and compare their texts.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/energy_history_chart.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/energy_meter_panel.h"
#include "rendering/panels/power/phase_share_bars.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

// extra is spliced between the label and fieldBindings, so it must be empty or end with a comma.
QByteArray meter(const QByteArray &extra)
{
    return R"({"id": "m1", "type": "energy-meter", "label": "Main board", )" + extra + R"(
        "fieldBindings": {"loadL1": "m.l1", "loadL2": "m.l2", "loadL3": "m.l3", "voltageL1": "m.v1",
        "totalLoad": "m.total", "currentMonthKwhOverride": "m.month"}})";
}

QStringList labels(const QList<PowerPanelTable::Row> &rows)
{
    QStringList result;
    for (const auto &row : rows)
        result << row.label;
    return result;
}

} // namespace

class TestEnergyMeterPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsPhasesAndShares();
    void singlePhaseShowsL1Only();
    void fillsTheMonthsFromTheHistory();
    void failedHistoryKeepsTheOverrides();
};

void TestEnergyMeterPanel::showsPhasesAndShares()
{
    PanelFixture f;
    // The loads 1, 1 and 2 total 4, so the shares are 25 % and 50 %. Voltage 231.04 shows one
    // decimal, 231.0 V, and powers show three.
    f.values->set({{"m.l1", 1}, {"m.l2", 1}, {"m.l3", 2}, {"m.v1", 231.04}, {"m.total", 4}});
    EnergyMeterPanel panel(PanelFixture::object(meter("")), f.services());
    const auto rows = panel.findChild<PowerPanelTable *>("meter-phases")->rows();
    QCOMPARE(labels(rows), (QStringList{"L1", "L2", "L3", "Total"}));
    QCOMPARE(rows.at(0).cells, (QStringList{"231.0 V", "--", "1.000 kW"}));
    // The Total row fills only the load column. Columns with no value show "--".
    QCOMPARE(rows.at(3).cells, (QStringList{"--", "--", "4.000 kW"}));
    const auto shares = panel.findChild<PhaseShareBars *>()->shares();
    QCOMPARE(shares.size(), 3);
    QCOMPARE(shares.at(0).text, QStringLiteral("25% · 1.000 kW"));
    QCOMPARE(shares.at(2).text, QStringLiteral("50% · 2.000 kW"));
    QCOMPARE(panel.findChild<SemicircleGauge *>("meter-load-gauge")->valueText(), QStringLiteral("4.000"));
    // The object has no energyHistorySource, so the chart shows the no-source text and no history
    // is asked for.
    QCOMPARE(panel.findChild<EnergyHistoryChart *>()->message(), EnergyMeterPanel::kNoSourceText);
}

void TestEnergyMeterPanel::singlePhaseShowsL1Only()
{
    PanelFixture f;
    f.values->set({{"m.l1", 1}, {"m.l2", 1}});
    // A single-phase meter lists only L1 and Total, and shows no share bars, even though m.l2 has
    // a value.
    EnergyMeterPanel panel(PanelFixture::object(meter(R"("phaseType": "single",)")), f.services());
    QCOMPARE(labels(panel.findChild<PowerPanelTable *>("meter-phases")->rows()), (QStringList{"L1", "Total"}));
    QVERIFY(panel.findChild<PhaseShareBars *>()->shares().isEmpty());
}

void TestEnergyMeterPanel::fillsTheMonthsFromTheHistory()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/energy-meter/history",
        FakeReply::json(200, QJsonObject{{"success", true}, {"currentMonthKwh", 410.6},
                                 {"months", QJsonArray{QJsonObject{{"ym", "2024-03"}, {"kwh", 500}},
                                                QJsonObject{{"ym", "2024-13"}, {"kwh", 20}}}}}));
    EnergyMeterPanel panel(PanelFixture::object(meter(R"("energyHistorySource": {"source": "meter-main"},)")), f.services());
    auto *chart = panel.findChild<EnergyHistoryChart *>();
    // The history arrives asynchronously, so the test waits for both bars. A real month gets the
    // short label "M", while "2024-13" is not a real month and keeps its raw text.
    QTRY_COMPARE(chart->bars().size(), 2);
    QCOMPARE(chart->bars().at(0).label, QStringLiteral("M"));
    QCOMPARE(chart->bars().at(1).label, QStringLiteral("2024-13"));
    // currentMonthKwh 410.6 is rounded to a whole "411 kWh".
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("meter-current-month")->value(), QStringLiteral("411 kWh"));
    // The request names the object by its id, m1.
    QCOMPARE(f.gateway.requests("/api/energy-meter/history").first().query, QByteArray("objectId=m1"));
}

void TestEnergyMeterPanel::failedHistoryKeepsTheOverrides()
{
    PanelFixture f;
    // With the connection dropped, the banner appears. The month tile keeps the bound override,
    // 380, and the chart shows the no-months text.
    f.gateway.route("GET", "/api/energy-meter/history", FakeReply::dropConnection());
    f.values->set({{"m.month", 380}});
    EnergyMeterPanel panel(PanelFixture::object(meter(R"("energyHistorySource": {"source": "meter-main"},)")), f.services());
    QTRY_VERIFY(!panel.findChild<PowerPanelConnectionBanner *>()->isHidden());
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("meter-current-month")->value(), QStringLiteral("380 kWh"));
    QCOMPARE(panel.findChild<EnergyHistoryChart *>()->message(), EnergyMeterPanel::kNoMonthsText);
}

QTEST_MAIN(TestEnergyMeterPanel)
#include "tst_energy_meter_panel.moc"
