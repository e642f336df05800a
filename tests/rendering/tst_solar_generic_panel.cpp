/*
 * Tests SolarGenericPanel, which builds its tiles, strings table and recent samples from bound
 * system values. Whether it requests /api/solar-panel/history depends on a productionTillDate
 * binding. The fixture gateway answers that request in different ways. The tests then check which
 * source each tile uses: the history, or the bindings as a fallback.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/energy_history_chart.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/power/solar_generic_panel.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

// Binds productionTillDate, which the tests show is what makes the panel request history. The
// instant binding carries a "system:" prefix, yet its value is set under "pv.power".
const QByteArray kWithHistory = R"({"id": "roof", "type": "solar-generic-panel", "label": "Roof array", "solarCapacityKw": 12,
    "panelDescription": "30 panels", "fieldBindings": {"productionInstantKw": "system:pv.power",
    "productionTillDate": "pv.total", "productionDaily": "pv.today", "string2DcVoltage": "pv.s2.v"}})";
// Has no till-date binding, label, rating or description.
const QByteArray kWithoutHistory = R"({"id": "shed", "type": "solar-generic-panel",
    "fieldBindings": {"productionInstantKw": "pv.power"}})";

// A successful history reply: today's and the month's totals plus two daily bars.
QJsonObject history()
{
    return QJsonObject{{"success", true}, {"todayKwh", 31.4}, {"currentMonthKwh", 512},
        {"days", QJsonArray{QJsonObject{{"ymd", "2024-05-06"}, {"kwh", 40}}, QJsonObject{{"ymd", "2024-05-07"}, {"kwh", 31}}}}};
}

} // namespace

class TestSolarGenericPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsBoundProductionAgainstTheRating();
    void withoutTillDateAsksForNoHistory();
    void fillsTilesAndChartFromTheHistory();
    void unsuccessfulHistoryIsNoHistory();
    void failedHistoryFallsBackToBindings();
};

void TestSolarGenericPanel::showsBoundProductionAgainstTheRating()
{
    PanelFixture f;
    // The history never answers, so only the bound values are checked.
    f.gateway.route("GET", "/api/solar-panel/history", FakeReply::noAnswer());
    // The text "6.25" is parsed. It shows as 6.3 kW, and 6.25/12 gives 52% of the rating.
    f.values->set({{"pv.power", "6.25"}, {"pv.s2.v", 612.34}});
    SolarGenericPanel panel(PanelFixture::object(kWithHistory), f.services());
    // Label, rating and description are joined with middle dots.
    QCOMPARE(panel.findChild<PowerPanelHeading *>()->subtitle(), QStringLiteral("Roof array · 12 kWp · 30 panels"));
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("solar-output")->value(), QStringLiteral("6.3 kW"));
    QCOMPARE(panel.findChild<PowerPanelText *>("solar-share")->text(), QStringLiteral("52% of 12 kWp"));
    // Only the string with a reading gets a row, with its amber dot.
    const auto rows = panel.findChild<PowerPanelTable *>("solar-strings")->rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().label, QStringLiteral("String 2"));
    QCOMPARE(rows.first().cells, (QStringList{"612.3 V", "--"}));
    // Each set() offers one reading. The repeated 7 and the unparsable text add no sample.
    for (const char *reading : {"7", "7", "8", "not a number"})
        f.values->set({{"pv.power", reading}});
    QCOMPARE(panel.recentSamples().samples(), (QList<double>{6.25, 7, 8}));
}

void TestSolarGenericPanel::withoutTillDateAsksForNoHistory()
{
    PanelFixture f;
    SolarGenericPanel panel(PanelFixture::object(kWithoutHistory), f.services());
    // Leaves time for any request to be sent before counting.
    QTest::qWait(100);
    QCOMPARE(f.gateway.requestCount("/api/solar-panel/history"), 0);
    QCOMPARE(panel.findChild<EnergyHistoryChart *>()->message(), SolarGenericPanel::kNoSourceText);
    // Without solarCapacityKw the subtitle shows 10 kWp, and the share line is hidden.
    QCOMPARE(panel.findChild<PowerPanelHeading *>()->subtitle(), QStringLiteral("10 kWp"));
    QCOMPARE(panel.findChild<PowerPanelText *>("solar-share")->isHidden(), true);
}

void TestSolarGenericPanel::fillsTilesAndChartFromTheHistory()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/solar-panel/history", FakeReply::json(200, history()));
    f.values->set({{"pv.total", 18000}, {"pv.today", 12}});
    SolarGenericPanel panel(PanelFixture::object(kWithHistory), f.services());
    auto *chart = panel.findChild<EnergyHistoryChart *>();
    // Checked before the reply is handled, while the chart still waits.
    QCOMPARE(chart->message(), QStringLiteral("Loading..."));
    QTRY_COMPARE(chart->bars().size(), 2);
    // Each bar is labelled with the day of the month from its ymd.
    QCOMPARE(chart->bars().at(1).label, QStringLiteral("7"));
    // todayKwh 31.4 from the history wins over the bound 12 and rounds to 31.
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("solar-today")->value(), QStringLiteral("31 kWh"));
    // The total still comes from the binding.
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("solar-total")->value(), QStringLiteral("18000 kWh"));
    const auto request = f.gateway.requests("/api/solar-panel/history").first();
    // The history is asked for by the panel's id.
    QCOMPARE(request.query, QByteArray("objectId=roof"));
}

void TestSolarGenericPanel::unsuccessfulHistoryIsNoHistory()
{
    PanelFixture f;
    // A raw read: the gateway's own failure comes as an answer, not an error.
    f.gateway.route("GET", "/api/solar-panel/history", FakeReply::json(503, QJsonObject{{"todayKwh", 99}}));
    f.values->set({{"pv.today", 12.4}});
    SolarGenericPanel panel(PanelFixture::object(kWithHistory), f.services());
    auto *chart = panel.findChild<EnergyHistoryChart *>();
    // A 503 reply counts as no history. Its todayKwh of 99 is ignored, and the banner stays
    // hidden.
    QTRY_COMPARE(chart->message(), SolarGenericPanel::kNoDaysText);
    QVERIFY(panel.findChild<PowerPanelConnectionBanner *>()->isHidden());
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("solar-today")->value(), QStringLiteral("12 kWh"));
}

void TestSolarGenericPanel::failedHistoryFallsBackToBindings()
{
    PanelFixture f;
    // A dropped connection is a transport failure, which shows the banner. The tile still falls
    // back to the binding.
    f.gateway.route("GET", "/api/solar-panel/history", FakeReply::dropConnection());
    f.values->set({{"pv.today", 12.4}});
    SolarGenericPanel panel(PanelFixture::object(kWithHistory), f.services());
    QTRY_VERIFY(!panel.findChild<PowerPanelConnectionBanner *>()->isHidden());
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("solar-today")->value(), QStringLiteral("12 kWh"));
    QCOMPARE(panel.findChild<EnergyHistoryChart *>()->message(), SolarGenericPanel::kNoDaysText);
}

QTEST_MAIN(TestSolarGenericPanel)
#include "tst_solar_generic_panel.moc"
