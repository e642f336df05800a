/*
 * Covers the generator panel, which reads its figures from the system values named in the object's
 * fieldBindings and sends mode and run commands to the gateway. Tests set values before building
 * the panel, find its blocks by object name and check their formatted text. They then press
 * command buttons against fake replies to see the controls rest while a command is out and to see
 * how a failure is shown and cleared.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/power/generator_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Binds five fields to value names; readings without a binding show as --. The 15 kW capacity is
// what the share line measures against.
const QByteArray kGenerator = R"({"id": "gen", "type": "generator-panel", "label": "Pool house", "generatorCapacityKw": 15,
    "fieldBindings": {"activePowerTotal": "gen.power", "mode": "gen.mode", "voltageL1": "gen.l1.v",
                      "alarmText": "gen.alarm", "crankTimes": "gen.cranks"}})";

// Command buttons are found by their object name, generator-command- followed by the word.
PowerPanelButton *button(const QWidget &panel, const char *word)
{
    return panel.findChild<PowerPanelButton *>(QStringLiteral("generator-command-") + QLatin1String(word));
}

} // namespace

class TestGeneratorPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsBoundReadingsAgainstTheRating();
    void selectsTheBoundModeSegment();
    void restsControlsWhileACommandIsOut();
    void showsAFailedCommandUntilTheNext();
};

void TestGeneratorPanel::showsBoundReadingsAgainstTheRating()
{
    PanelFixture f;
    // The voltage is bound to a string, which the panel still reads as a number and rounds.
    f.values->set({{"gen.power", 20}, {"gen.l1.v", "231.26"}, {"gen.alarm", "Low oil"}, {"gen.cranks", 3}});
    GeneratorPanel panel(PanelFixture::object(kGenerator), f.services());
    // 20 kW against the 15 kW rating gives 20 / 15 = 1.333, shown as 133%, so the share may exceed
    // 100.
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("generator-power")->value(), QStringLiteral("20.0 kW"));
    QCOMPARE(panel.findChild<PowerPanelText *>("generator-share")->text(), QStringLiteral("133% of 15 kW rated"));
    const auto rows = panel.findChild<PowerPanelTable *>("generator-phases")->rows();
    // 231.26 rounds to one decimal, 231.3 V. The second cell of the row has no binding.
    QCOMPARE(rows.at(0).cells, (QStringList{"231.3 V", "--"}));
    // The third phase row has no bindings at all.
    QCOMPARE(rows.at(2).cells, (QStringList{"--", "--"}));
    // A bound alarm text is shown as the value, in the alarm colour.
    auto *alarms = panel.findChild<PowerPanelValueTile *>("generator-alarms");
    QCOMPARE(alarms->value(), QStringLiteral("Low oil"));
    QCOMPARE(alarms->valueColor(), QColor::fromRgba(0xFFFF4D5E));
    // The crank count shows as a whole number, and an unbound readout shows as --.
    QCOMPARE(panel.findChild<PowerPanelReadoutGrid *>()->valueOf("Crank Attempts"), QStringLiteral("3"));
    QCOMPARE(panel.findChild<PowerPanelReadoutGrid *>()->valueOf("Water Temp"), QStringLiteral("--"));

    // Each distinct reading joins the strip once.
    f.values->set({{"gen.power", 20.5}});
    // 20.5 is set twice, the second time alongside a mode change, but joins the strip only once.
    // The starting 20 was taken when the panel was built.
    f.values->set({{"gen.power", 20.5}, {"gen.mode", "manual"}});
    QCOMPARE(panel.recentSamples().samples(), (QList<double>{20, 20.5}));
}

void TestGeneratorPanel::selectsTheBoundModeSegment()
{
    PanelFixture f;
    // The bound mode is in upper case yet still selects the automatic segment, while the mode tile
    // shows the text as bound.
    f.values->set({{"gen.mode", "AUTO"}});
    GeneratorPanel panel(PanelFixture::object(kGenerator), f.services());
    QVERIFY(button(panel, "automatic")->isChecked());
    QVERIFY(!button(panel, "manual")->isChecked());
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("generator-mode")->value(), QStringLiteral("AUTO"));
    // With no alarm value bound, the alarm tile reads None.
    QCOMPARE(panel.findChild<PowerPanelValueTile *>("generator-alarms")->value(), QStringLiteral("None"));
}

void TestGeneratorPanel::restsControlsWhileACommandIsOut()
{
    PanelFixture f;
    // The delayed answer keeps the command out while the controls are checked.
    f.gateway.route("POST", "/api/genset/control",
        FakeReply::json(200, QJsonObject{{"success", true}, {"status", QJsonObject{{"mode", "manual"}}}}).afterDelay(200ms));
    f.values->set({{"gen.mode", "auto"}});
    GeneratorPanel panel(PanelFixture::object(kGenerator), f.services());
    button(panel, "manual")->click();
    // The segment follows the bound mode, not the press.
    QVERIFY(button(panel, "automatic")->isChecked());
    QVERIFY(!button(panel, "manual")->isChecked());
    // The other commands rest, and a sending line names the command that is out.
    QVERIFY(!button(panel, "start")->isEnabled());
    QCOMPARE(panel.findChild<PowerPanelText *>("power-panel-sending")->text(), QStringLiteral("Sending manual..."));
    // This press lands while the controls rest, so only the manual command reaches the gateway.
    button(panel, "stop")->click();
    QTRY_VERIFY(button(panel, "start")->isEnabled());
    const auto sent = f.gateway.requests("/api/genset/control");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), (QJsonObject{{"command", "manual"}}));
}

void TestGeneratorPanel::showsAFailedCommandUntilTheNext()
{
    PanelFixture f;
    // The first command fails with 500 and an error text; the second succeeds after 200 ms.
    f.gateway.routeSequence("POST", "/api/genset/control",
        {FakeReply::json(500, QJsonObject{{"error", "Controller busy"}}),
            FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(200ms)});
    GeneratorPanel panel(PanelFixture::object(kGenerator), f.services());
    auto *error = panel.findChild<PowerPanelText *>("generator-command-error");
    // No error is shown before any command.
    QVERIFY(error->isHidden());
    button(panel, "start")->click();
    // The failed answer's error text is shown under the controls.
    QTRY_COMPARE(error->text(), QStringLiteral("Controller busy"));
    QVERIFY(!error->isHidden());
    button(panel, "test")->click();
    // A new command hides the old error at once, before its answer arrives, and the success keeps
    // it hidden.
    QVERIFY(error->isHidden());
    QTRY_VERIFY(button(panel, "start")->isEnabled());
    QVERIFY(error->isHidden());
}

QTEST_MAIN(TestGeneratorPanel)
#include "tst_generator_panel.moc"
