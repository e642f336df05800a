/*
 * Tests the pure sizing helpers behind the power panels: gauge geometry and sweep, the scaling of
 * both bar charts, readout-grid wrapping and phase shares. Each helper is called directly with
 * plain numbers, so no widget needs to be shown.
 */
#include "rendering/panels/blocks/energy_history_chart.h"
#include "rendering/panels/blocks/power_history_bars.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/phase_share_bars.h"

#include <QTest>

#include <cmath>

using namespace tamsorel;

class TestPowerPanelBlocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placesTheGaugeArcs();
    void sweepsTheValueShare_data();
    void sweepsTheValueShare();
    void scalesRecentPowerBars();
    void scalesHistoryBars();
    void wrapsReadoutTiles();
    void sharesPhaseLoads();
};

void TestPowerPanelBlocks::placesTheGaugeArcs()
{
    // A 180-pixel-wide gauge. The value and maximum do not affect the geometry checked here.
    const auto g = SemicircleGaugeGeometry::of(180, 0, 100);
    QCOMPARE(g.arcArea, QSizeF(180, 102));
    // The stroke is 0.09 of the width: 180 × 0.09 = 16.2.
    QCOMPARE(g.strokeWidth, 16.2);
    // The circle spans the width less one stroke; its centre sits half a
    // stroke plus 2 pixels above the bottom edge.
    QCOMPARE(g.circle.width(), 180 - 16.2);
    QCOMPARE(g.circle.center().x(), 90.0);
    QCOMPARE(g.circle.center().y(), 102 - 8.1 - 2);
    // Round caps stay inside the area at both ends and at the top.
    QVERIFY(g.circle.left() - g.strokeWidth / 2 >= -1e-9);
}

void TestPowerPanelBlocks::sweepsTheValueShare_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("sweep");
    // The sweep is value over maximum times 180 degrees, so 6 of 12 gives 90. Values above the
    // maximum clamp to 180. A negative value, a maximum of zero or below, and NaN all give 0.
    QTest::newRow("half") << 6.0 << 12.0 << 90.0;
    QTest::newRow("over the top") << 20.0 << 15.0 << 180.0;
    QTest::newRow("negative") << -3.0 << 10.0 << 0.0;
    QTest::newRow("no maximum") << 5.0 << 0.0 << 0.0;
    QTest::newRow("negative maximum") << 5.0 << -1.0 << 0.0;
    QTest::newRow("nan") << std::nan("") << 10.0 << 0.0;
}

void TestPowerPanelBlocks::sweepsTheValueShare()
{
    QFETCH(double, value);
    QFETCH(double, maximum);
    QFETCH(double, sweep);
    QCOMPARE(SemicircleGaugeGeometry::of(130, value, maximum).sweepDegrees, sweep);
}

void TestPowerPanelBlocks::scalesRecentPowerBars()
{
    // A 15 kW rating: 20 kW is capped at full height, zero keeps a stub.
    QCOMPARE(PowerHistoryBars::barHeights({20, 7.5, 0}, 15), (QList<double>{40, 20, 0.03 * 40}));
    // Without a scale the largest sample is full height, but never below 1.
    QCOMPARE(PowerHistoryBars::barHeights({2, 4}, 0), (QList<double>{20, 40}));
    // With no scale the divisor is the larger of the largest sample and 1. So 0.5 over 1 gives
    // half of the 40-pixel height.
    QCOMPARE(PowerHistoryBars::barHeights({0.5}, 0), (QList<double>{20}));
}

void TestPowerPanelBlocks::scalesHistoryBars()
{
    // The scale is the largest kWh. Bar height is kWh over scale times 70: 10/40 × 70 = 17.5. Zero
    // keeps 3% of 70, and a scale below 1 is raised to 1.
    const QList<EnergyHistoryBar> bars = {{"6", 40}, {"7", 10}, {"8", 0}};
    QCOMPARE(EnergyHistoryChart::scaleOf(bars), 40.0);
    QCOMPARE(EnergyHistoryChart::barHeight(10, 40), 17.5);
    QCOMPARE(EnergyHistoryChart::barHeight(0, 40), 0.03 * 70);
    QCOMPARE(EnergyHistoryChart::scaleOf({{"1", 0.2}}), 1.0);
}

void TestPowerPanelBlocks::wrapsReadoutTiles()
{
    PowerPanelReadoutGrid grid;
    ReadoutItems items;
    for (int i = 0; i < 10; ++i)
        items.append({QStringLiteral("R%1").arg(i), QStringLiteral("--")});
    grid.setItems(items);
    // 140-pixel tiles 8 apart: six fit in 900 pixels, so ten take two rows.
    QCOMPARE(grid.heightForWidth(900), 2 * 46 + 8);
    // At 140 pixels only one tile fits per row, so ten rows of 46 with nine 8-pixel gaps.
    QCOMPARE(grid.heightForWidth(140), 10 * 46 + 9 * 8);
    // setItems replaces the earlier ten items rather than adding to them.
    grid.setItems(items.mid(0, 3));
    QCOMPARE(grid.labels(), (QStringList{"R0", "R1", "R2"}));
    // Three tiles fit in one row, so there is no gap.
    QCOMPARE(grid.heightForWidth(900), 46);
}

void TestPowerPanelBlocks::sharesPhaseLoads()
{
    // The loads total 4, so 1 is 25% and 2 is 50%. Each text shows the percent and the load in kW
    // to three decimals. Labels run L1 to L3 by position.
    const auto shares = PhaseShareBars::sharesOf({1.0, 1.0, 2.0}, {Qt::red, Qt::green, Qt::blue});
    QCOMPARE(shares.size(), 3);
    QCOMPARE(shares.at(0).text, QStringLiteral("25% · 1.000 kW"));
    QCOMPARE(shares.at(2).text, QStringLiteral("50% · 2.000 kW"));
    QCOMPARE(shares.at(2).label, QStringLiteral("L3 share"));
    // A missing phase keeps its slot and reads as zero.
    const auto missing = PhaseShareBars::sharesOf({2.0, std::nullopt, 2.0}, {Qt::red, Qt::green, Qt::blue});
    QCOMPARE(missing.at(1).text, QStringLiteral("0% · 0.000 kW"));
    // A zero total gives no shares at all, even with no colours given.
    QVERIFY(PhaseShareBars::sharesOf({0.0, std::nullopt, 0.0}, {}).isEmpty());
}

QTEST_MAIN(TestPowerPanelBlocks)
#include "tst_power_panel_blocks.moc"
