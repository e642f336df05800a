/*
 * Tests for GridMeterPanel check that its heading, grid-state line, import and export gauges,
 * energy table, readout grid and custom-fields card reflect the values held by the fixture's value
 * store. The first test stores values before the panel is built. The second builds the panel with
 * no values and then changes them, so the panel must follow later updates. Child widgets are found
 * by type and object name with findChild, so those names are pinned down here as well.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/custom_fields_card.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/grid_meter_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

class TestGridMeterPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsExportAndHidesUnknownPhases();
    void followsTheLiveValues();
};

// A negative active power of -1.2 reads as export. The import gauge shows 0.00 and the export
// gauge shows the magnitude, 1.20, to two decimals. Only L1 has a value, so the L2 and L3 readouts
// stay out of the grid.
void TestGridMeterPanel::showsExportAndHidesUnknownPhases()
{
    PanelFixture f;
    f.values->set({{"grid:activePower", -1.2}, {"grid:voltageL1", 230}, {"grid:consumedDay", 12.34},
        {"grid:tariff", "Off-peak"}});
    GridMeterPanel panel(PanelFixture::object(R"({"id": "g", "type": "grid-meter-panel",
        "customFields": [{"label": "Tariff", "valueId": "grid:tariff"}]})"), f.services());
    QCOMPARE(panel.findChild<PowerPanelHeading *>()->title(), QStringLiteral("Grid Meter"));
    auto *state = panel.findChild<PowerPanelStatusLine *>("grid-state");
    QCOMPARE(state->value(), QStringLiteral("Exporting to grid"));
    QCOMPARE(state->color(), QColor::fromRgba(0xFF34C759));
    QCOMPARE(panel.findChild<SemicircleGauge *>("grid-import-gauge")->valueText(), QStringLiteral("0.00"));
    QCOMPARE(panel.findChild<SemicircleGauge *>("grid-export-gauge")->valueText(), QStringLiteral("1.20"));
    const auto rows = panel.findChild<PowerPanelTable *>("grid-energy")->rows();
    // 12.34 is shown to one decimal as "12.3 kWh", and the cell with no value shows "--".
    QCOMPARE(rows.at(0).cells, (QStringList{"12.3 kWh", "--"}));
    auto *grid = panel.findChild<PowerPanelReadoutGrid *>("power-panel-readouts");
    QCOMPARE(grid->labels(), (QStringList{"Voltage L1", "Current L1", "Frequency", "Power Factor"}));
    QCOMPARE(panel.findChild<CustomFieldsCard *>()->grid()->valueOf("Tariff"), QStringLiteral("Off-peak"));
}

// L1 readouts appear here although no L1 value is ever set, while the L3 pair appears only once
// currentL3 arrives. A power of 0.004 already counts as "Idle", and 37 counts as importing.
void TestGridMeterPanel::followsTheLiveValues()
{
    PanelFixture f;
    GridMeterPanel panel(PanelFixture::object(R"({"id": "g", "type": "grid-meter-panel", "label": "Utility"})"), f.services());
    auto *state = panel.findChild<PowerPanelStatusLine *>("grid-state");
    QCOMPARE(state->value(), QStringLiteral("--"));
    QVERIFY(panel.findChild<CustomFieldsCard *>()->isHidden());
    f.values->set({{"grid:activePower", 0.004}});
    QCOMPARE(state->value(), QStringLiteral("Idle"));
    f.values->set({{"grid:activePower", 37}, {"grid:currentL3", 2}});
    QCOMPARE(state->value(), QStringLiteral("Importing from grid"));
    QCOMPARE(panel.findChild<PowerPanelReadoutGrid *>()->labels(),
        (QStringList{"Voltage L1", "Voltage L3", "Current L1", "Current L3", "Frequency", "Power Factor"}));
}

QTEST_MAIN(TestGridMeterPanel)
#include "tst_grid_meter_panel.moc"
