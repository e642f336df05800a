/*
 * Tests the genset panel, which fetches /api/genset/status on the fixture's timings and shows the
 * answer in a readout grid, a power gauge and a mode line. Its mode commands return a fresh status
 * that replaces the shown one. Each panel is handed to ShownPanel, and every check on fetched data
 * waits with QTRY because status arrives asynchronously. A status with a wrongly typed field is
 * reported on the feed and leaves the last good figures in place.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/genset_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

const QByteArray kGenset = R"({"id": "g", "type": "genset-panel", "label": "Standby genset"})";

// A connected status with fractional figures to check rounding; it has no current total.
QJsonObject status(const QString &mode)
{
    return QJsonObject{{"adapterConnected", true}, {"mode", mode}, {"speed", 1500.4}, {"activePowerTotal", 30},
        {"voltageL1", 230.1}, {"fuelLevel", 77.6}, {"chargingVoltage", 27.2}, {"processStatusText", "Running"}};
}

} // namespace

class TestGensetPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheStatusAgainstTheCapacity();
    void sendsModeCommandsAndShowsTheAnswer();
    void wrongTypedAnswerKeepsTheLastStatus();
};

void TestGensetPanel::showsTheStatusAgainstTheCapacity()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/genset/status", FakeReply::json(200, status("manual")));
    auto *panel = new GensetPanel(PanelFixture::object(kGenset), f.services(), f.timings);
    ShownPanel shown(panel);
    auto *grid = panel->findChild<PowerPanelReadoutGrid *>("power-panel-readouts");
    // 1500.4 shows as 1500 RPM and fuel 77.6 as 78 %, while the voltage keeps one decimal. The
    // absent current total shows as --.
    QTRY_COMPARE(grid->valueOf("Speed"), QStringLiteral("1500 RPM"));
    QCOMPARE(grid->valueOf("Fuel Level"), QStringLiteral("78 %"));
    QCOMPARE(grid->valueOf("Voltage L1"), QStringLiteral("230.1 V"));
    QCOMPARE(grid->valueOf("Current Total"), QStringLiteral("--"));
    // The gauge shows the 30 kW total with one decimal.
    QCOMPARE(panel->findChild<SemicircleGauge *>("genset-power-gauge")->valueText(), QStringLiteral("30.0"));
    QCOMPARE(panel->findChild<PowerPanelStatusLine *>("genset-mode")->value(), QStringLiteral("manual"));
}

void TestGensetPanel::sendsModeCommandsAndShowsTheAnswer()
{
    PanelFixture f;
    // With an hour between polls, only the command's answer can change the mode here.
    f.timings.pollInterval = 1h;
    f.gateway.route("GET", "/api/genset/status", FakeReply::json(200, status("manual")));
    f.gateway.route("POST", "/api/genset/control",
        FakeReply::json(200, QJsonObject{{"success", true}, {"status", status("automatic")}}));
    auto *panel = new GensetPanel(PanelFixture::object(kGenset), f.services(), f.timings);
    ShownPanel shown(panel);
    auto *mode = panel->findChild<PowerPanelStatusLine *>("genset-mode");
    QTRY_COMPARE(mode->value(), QStringLiteral("manual"));
    panel->findChild<PowerPanelButton *>("genset-command-automatic")->click();
    // The control answer's embedded status, with mode automatic, updates the mode line.
    QTRY_COMPARE(mode->value(), QStringLiteral("automatic"));
    // The body sends the button's command word.
    QCOMPARE(f.gateway.requests("/api/genset/control").first().json(), (QJsonObject{{"command", "automatic"}}));
}

void TestGensetPanel::wrongTypedAnswerKeepsTheLastStatus()
{
    PanelFixture f;
    QJsonObject broken = status("manual");
    broken.insert("speed", "fast");
    // The first poll is good; the second has speed as text.
    f.gateway.routeSequence("GET", "/api/genset/status", {FakeReply::json(200, status("manual")), FakeReply::json(200, broken)});
    auto *panel = new GensetPanel(PanelFixture::object(kGenset), f.services(), f.timings);
    ShownPanel shown(panel);
    // The feed reports an error that names the bad field.
    QTRY_VERIFY(panel->feed().error().has_value());
    QVERIFY(panel->feed().error()->contains(QStringLiteral("speed")));
    // The readout keeps the first poll's speed rather than clearing it.
    QCOMPARE(panel->findChild<PowerPanelReadoutGrid *>("power-panel-readouts")->valueOf("Speed"), QStringLiteral("1500 RPM"));
}

QTEST_MAIN(TestGensetPanel)
#include "tst_genset_panel.moc"
