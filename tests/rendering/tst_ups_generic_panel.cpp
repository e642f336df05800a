/*
 * Tests UpsGenericPanel's readout grid, built from bound system values. The phaseType setting
 * decides how many voltage tiles appear, and the alarm text is coloured on its own status line.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/power/ups_generic_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

class TestUpsGenericPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTilesPerPhase_data();
    void showsTilesPerPhase();
};

void TestUpsGenericPanel::showsTilesPerPhase_data()
{
    QTest::addColumn<QString>("phaseType");
    QTest::addColumn<QStringList>("voltageTiles");
    QTest::newRow("single") << "single" << QStringList{"Output Voltage L1"};
    // Single phase shows only the L1 voltage tile, while three phases show L1 to L3.
    QTest::newRow("three") << "three" << QStringList{"Output Voltage L1", "Output Voltage L2", "Output Voltage L3"};
}

void TestUpsGenericPanel::showsTilesPerPhase()
{
    QFETCH(QString, phaseType);
    QFETCH(QStringList, voltageTiles);
    PanelFixture f;
    // Only L1 voltage, load and alarm are bound. The load is given as text.
    f.values->set({{"u.v1", 229.5}, {"u.alarm", "Overload"}, {"u.load", "58.4"}});
    UpsGenericPanel panel(PanelFixture::object(QStringLiteral(R"({"id": "u", "type": "ups-generic-panel",
        "phaseType": "%1", "fieldBindings": {"outputVoltageL1": "u.v1", "alarmText": "u.alarm", "loadPercentL1": "u.load"}})")
                                                   .arg(phaseType)
                                                   .toUtf8()),
        f.services());
    auto *grid = panel.findChild<PowerPanelReadoutGrid *>("power-panel-readouts");
    QStringList shown;
    // The grid also holds other tiles, so only the voltage labels are compared.
    for (const QString &label : grid->labels()) {
        if (label.startsWith(QStringLiteral("Output Voltage")))
            shown << label;
    }
    QCOMPARE(shown, voltageTiles);
    QCOMPARE(grid->valueOf("Output Voltage L1"), QStringLiteral("229.5 V"));
    // The text "58.4" is parsed and rounded to 58 %.
    QCOMPARE(grid->valueOf("Load L1"), QStringLiteral("58 %"));
    // An unbound tile shows "--".
    QCOMPARE(grid->valueOf("UPS DC"), QStringLiteral("--"));
    auto *alarm = panel.findChild<PowerPanelStatusLine *>("ups-alarm");
    QCOMPARE(alarm->value(), QStringLiteral("Overload"));
    QCOMPARE(alarm->color(), QColor::fromRgba(0xFFFF4D5E));
}

QTEST_MAIN(TestUpsGenericPanel)
#include "tst_ups_generic_panel.moc"
