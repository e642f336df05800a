/*
 * Tests SolarPanel, which reads inverter status from /api/solar/status once it is shown through
 * ShownPanel. It fills a production gauge, a readout grid, a state line and a not-connected
 * notice. The last test checks that a read still in flight holds back further polls.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/solar_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {
const QByteArray kSolar = R"({"id": "pv", "type": "solar-panel", "label": "Roof"})";
}

class TestSolarPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsDashesUntilTheFirstStatus();
    void showsTheInverterReadings();
    void statusWithoutPowerReadsZero();
    void slowGatewayGetsNoPileOfPolls();
};

void TestSolarPanel::showsDashesUntilTheFirstStatus()
{
    PanelFixture f;
    // Built without ShownPanel: every reading is "--", and the notice and state line stay hidden.
    SolarPanel panel(PanelFixture::object(kSolar), f.services(), f.timings);
    QCOMPARE(panel.findChild<SemicircleGauge *>("solar-production-gauge")->valueText(), QStringLiteral("--"));
    QCOMPARE(panel.findChild<PowerPanelReadoutGrid *>("power-panel-readouts")->valueOf("AC Frequency"), QStringLiteral("--"));
    QVERIFY(panel.findChild<PowerPanelText *>("power-panel-not-connected")->isHidden());
    QVERIFY(panel.findChild<PowerPanelStatusLine *>("solar-state")->isHidden());
}

void TestSolarPanel::showsTheInverterReadings()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/solar/status",
        FakeReply::json(200, QJsonObject{{"adapterConnected", false}, {"acPower", 6420}, {"acFrequency", 50.02},
                                 {"acPowerFactor", 0.987}, {"cabinetTemperature", 38.6}, {"lifetimeActiveEnergyWh", 18250400},
                                 {"stateText", "MPPT"}, {"mppt1DcCurrent", 9.1}}));
    auto *panel = new SolarPanel(PanelFixture::object(kSolar), f.services(), f.timings);
    ShownPanel shown(panel);
    auto *gauge = panel->findChild<SemicircleGauge *>("solar-production-gauge");
    // acPower 6420 W shows on the gauge as 6.4 kW.
    QTRY_COMPARE(gauge->valueText(), QStringLiteral("6.4"));
    auto *grid = panel->findChild<PowerPanelReadoutGrid *>("power-panel-readouts");
    // Readings are rounded per tile: 50.02 to 50.0 Hz, 0.987 to 0.99 and 38.6 to 39 °C. 18250400
    // Wh becomes 18250.4 kWh.
    QCOMPARE(grid->valueOf("AC Frequency"), QStringLiteral("50.0 Hz"));
    QCOMPARE(grid->valueOf("Power Factor"), QStringLiteral("0.99"));
    QCOMPARE(grid->valueOf("Cabinet Temperature"), QStringLiteral("39 °C"));
    QCOMPARE(grid->valueOf("Lifetime Energy"), QStringLiteral("18250.4 kWh"));
    // DC Power stays "--" even though an MPPT current is present.
    QCOMPARE(grid->valueOf("DC Power"), QStringLiteral("--"));
    QCOMPARE(panel->findChild<PowerPanelStatusLine *>("solar-state")->value(), QStringLiteral("MPPT"));
    // adapterConnected false shows the notice while the readings still fill in.
    QVERIFY(!panel->findChild<PowerPanelText *>("power-panel-not-connected")->isHidden());
    // Each request carries the fixture's token as a bearer header.
    QCOMPARE(f.gateway.requests().first().header("Authorization"), QByteArray("Bearer t0ken"));
}

void TestSolarPanel::statusWithoutPowerReadsZero()
{
    PanelFixture f;
    // A status with only adapterConnected true gives a gauge of 0.0 rather than "--".
    f.gateway.route("GET", "/api/solar/status", FakeReply::json(200, QJsonObject{{"adapterConnected", true}}));
    auto *panel = new SolarPanel(PanelFixture::object(kSolar), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_COMPARE(panel->findChild<SemicircleGauge *>("solar-production-gauge")->valueText(), QStringLiteral("0.0"));
    QVERIFY(panel->findChild<PowerPanelText *>("power-panel-not-connected")->isHidden());
}

void TestSolarPanel::slowGatewayGetsNoPileOfPolls()
{
    PanelFixture f;
    // The first read answers and the second never does.
    f.gateway.routeSequence("GET", "/api/solar/status",
        {FakeReply::json(200, QJsonObject{{"acPower", 1500}}), FakeReply::noAnswer()});
    auto *panel = new SolarPanel(PanelFixture::object(kSolar), f.services(), f.timings);
    ShownPanel shown(panel);
    auto *gauge = panel->findChild<SemicircleGauge *>("solar-production-gauge");
    QTRY_COMPARE(gauge->valueText(), QStringLiteral("1.5"));
    QTRY_COMPARE(f.gateway.requestCount("/api/solar/status"), 2);
    QTest::qWait(400); // several intervals while the second read hangs
    // No third request is sent while the second hangs, so polls do not stack up.
    QCOMPARE(f.gateway.requestCount("/api/solar/status"), 2);
    // The last good value stays on the gauge.
    QCOMPARE(gauge->valueText(), QStringLiteral("1.5"));
}

QTEST_MAIN(TestSolarPanel)
#include "tst_solar_panel.moc"
