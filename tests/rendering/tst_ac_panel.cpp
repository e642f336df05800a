/*
 * Drives an AcPanel, shown as the dashboard shows it, against the fake gateway, checking what it
 * draws from the AC status poll and what bodies it posts. Status comes from GET /api/ac/status;
 * per-unit commands go to /api/ac/control, global ones to /api/ac/master, and filter resets to
 * /api/ac/filter-reset. The fixture stretches the poll interval so status is read only at start,
 * after a command, or on an explicit refreshNow, which lets tests count reads exactly. Widgets are
 * found by object name, so those names are part of what the tests pin down.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/ac_panel.h"
#include "rendering/panels/facility/ac_unit_tile.h"
#include "services/facility/ac_panel_controller.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// The panel object adds one unit that is not in the AC status; its fields are read from system
// values under the g.* keys, which showsAnAdditionalUnitReadOnly sets.
const QByteArray kPanel = R"({"id": "vrf", "type": "ac-panel", "label": "VRF",
    "additionalUnits": [{"id": "garage", "name": "Garage split", "location": "Garage",
        "fieldBindings": {"onOff": "g.on", "roomTemperature": "g.room", "setpoint": "g.set", "mode": "g.mode",
                          "fanVolume": "g.fan"}}]})";

// Two configured units in group 2; unitInGroup 1 and 5 show as "2-01" and "2-05", with the
// location in front only where one is given.
QList<AcUnitConfig> units()
{
    return {AcUnitConfig::fromJson(QJsonObject{{"id", "living"}, {"name", "Living room"}, {"group", 2},
                                       {"unitInGroup", 1}, {"location", "Ground floor"}},
                0),
        AcUnitConfig::fromJson(QJsonObject{{"id", "study"}, {"name", "Study"}, {"group", 2}, {"unitInGroup", 5}}, 1)};
}

// One unit entry of a status answer; onOff is a QJsonValue so tests can send a number, a bool or a
// string.
QJsonObject unit(const QString &id, const QJsonValue &onOff, double setpoint, int mode, int fan, double room)
{
    return QJsonObject{{"id", id}, {"onOff", onOff}, {"setpoint", setpoint}, {"mode", mode}, {"fanVolume", fan},
        {"roomTemperature", room}};
}

QJsonObject status(const QJsonArray &list)
{
    return QJsonObject{{"adapterConnected", true}, {"units", list}};
}

QJsonObject ok()
{
    return QJsonObject{{"success", true}};
}

struct AcFixture {
    PanelFixture f;
    AcPanel *panel = nullptr;
    std::unique_ptr<ShownPanel> shown;

    // Builds the panel over routed AC endpoints that all answer with success unless a test
    // reroutes them.
    explicit AcFixture(const QJsonObject &answer)
    {
        // An hour-long interval means no timed poll lands during a test, so request counts come
        // only from the start, from commands and from refreshNow.
        f.timings.pollInterval = 1h; // polls only when asked
        f.gateway.route("GET", "/api/ac/status", FakeReply::json(200, answer));
        f.gateway.route("POST", "/api/ac/control", FakeReply::json(200, ok()));
        f.gateway.route("POST", "/api/ac/master", FakeReply::json(200, ok()));
        f.gateway.route("POST", "/api/ac/filter-reset", FakeReply::json(200, ok()));
        CanvasServices services = f.services();
        services.acUnits = units();
        panel = new AcPanel(PanelFixture::object(kPanel), services, f.timings);
        shown = std::make_unique<ShownPanel>(panel);
    }

    template <typename T = PowerPanelButton>
    T *find(const QString &name) const
    {
        return panel->findChild<T *>(name);
    }
    QString text(const QString &name) const { return find<PowerPanelText>(name)->text(); }
    // Clicks the child with this object name, failing with the name when none exists.
    void press(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
};

} // namespace

class TestAcPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsUnitsWithTheirLiveState();
    void sendsOneValuePerUnitCommand_data();
    void sendsOneValuePerUnitCommand();
    void resetsTheFilterOfAFaultyUnit();
    void keepsTheGlobalSetpointLocked();
    void sendsGlobalCommandsOneAtATime();
    void refusedCommandShowsTheBannerUntilAGoodPoll();
    void showsAnAdditionalUnitReadOnly();
    void keepsTheLastStatusOnAWrongTypedAnswer();
};

void TestAcPanel::listsUnitsWithTheirLiveState()
{
    AcFixture a(status({unit("living", 1, 22, 5, 3, 23.96), unit("study", "1", 24, 2, 2, 25.4)}));
    // QTRY waits for the first status read to arrive; the room reading 23.96 is shown rounded to
    // "24°".
    QTRY_COMPARE(a.find<AcUnitTile>("ac-tile-living")->content().temperature, QStringLiteral("24°"));
    const AcUnitTile::Content living = a.find<AcUnitTile>("ac-tile-living")->content();
    QCOMPARE(living.subtitle, QStringLiteral("Ground floor · 2-01"));
    QCOMPARE(living.badge, QStringLiteral("--")); // on, with a mode the panel does not know
    const AcUnitTile::Content study = a.find<AcUnitTile>("ac-tile-study")->content();
    QCOMPARE(study.subtitle, QStringLiteral("2-05"));
    QCOMPARE(study.badge, QStringLiteral("OFF")); // "1" as text is not on
    // The first configured unit starts selected.
    QVERIFY(a.find<AcUnitTile>("ac-tile-living")->isSelected());
    QCOMPARE(a.panel->findChild<PowerPanelHeading *>("ac-heading")->subtitle(), QStringLiteral("2 indoor units"));
    // Fan volume 3 is shown as Med.
    QCOMPARE(a.text("ac-unit-details"), QStringLiteral("Ground floor · 2-01 · fan Med"));
    QCOMPARE(a.text("ac-setpoint"), QStringLiteral("22°C"));
    // 23.96 − 22 = 1.96, shown as +2.
    QCOMPARE(a.text("ac-room-delta"), QStringLiteral("+2 °C above setpoint"));
    QCOMPARE(a.find("ac-power")->text(), QStringLiteral("On"));

    a.press("ac-tile-study");
    QVERIFY(a.find<AcUnitTile>("ac-tile-study")->isSelected());
    // 25.4 − 24 = 1.4, shown as +1.
    QCOMPARE(a.text("ac-room-delta"), QStringLiteral("+1 °C above setpoint"));
    // Study's mode 2 and fan 2 select Cool and Low.
    QVERIFY(a.find("ac-mode-Cool")->isChecked());
    QVERIFY(a.find("ac-fan-Low")->isChecked());
    QVERIFY(!a.find("ac-fan-Auto")->isChecked());
}

void TestAcPanel::sendsOneValuePerUnitCommand_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QJsonObject>("body");
    // Living is on in the status, so its power button sends false; study has no onOff at all and
    // gets true.
    QTest::newRow("power off") << "living" << "ac-power" << QJsonObject{{"unitId", "living"}, {"onOff", false}};
    QTest::newRow("power on") << "study" << "ac-power" << QJsonObject{{"unitId", "study"}, {"onOff", true}};
    // Living's setpoint is already 30 and plus keeps it there, while minus steps by 0.5 to 29.5.
    QTest::newRow("plus at 30") << "living" << "ac-setpoint-plus" << QJsonObject{{"unitId", "living"}, {"setpoint", 30}};
    QTest::newRow("minus") << "living" << "ac-setpoint-minus"
                           << QJsonObject{{"unitId", "living"}, {"setpoint", 29.5}};
    // Study reports no setpoint, so plus starts from 24 and sends 24.5.
    QTest::newRow("plus unknown") << "study" << "ac-setpoint-plus"
                                  << QJsonObject{{"unitId", "study"}, {"setpoint", 24.5}};
    // Dry is sent as mode 7 and High as fanVolume 4.
    QTest::newRow("mode") << "living" << "ac-mode-Dry" << QJsonObject{{"unitId", "living"}, {"mode", 7}};
    QTest::newRow("fan") << "living" << "ac-fan-High" << QJsonObject{{"unitId", "living"}, {"fanVolume", 4}};
}

void TestAcPanel::sendsOneValuePerUnitCommand()
{
    QFETCH(QString, tile);
    QFETCH(QString, button);
    QFETCH(QJsonObject, body);
    // Study is listed by id only, leaving all its values unknown.
    AcFixture a(status({unit("living", true, 30, 2, 2, 24), QJsonObject{{"id", "study"}}}));
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/status"), 1);
    QTRY_COMPARE(a.find("ac-power")->text(), QStringLiteral("On"));
    a.press(QStringLiteral("ac-tile-") + tile);
    a.press(button);
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/control"), 1);
    QCOMPARE(a.f.gateway.requests("/api/ac/control").first().json(), body);
    // No change on screen by the press itself: the status read after it decides.
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/status"), 2);
    // The fake keeps answering mode 2, so Cool stays checked for living; study has no mode to
    // check.
    QVERIFY(a.find("ac-mode-Cool")->isChecked() || tile == QStringLiteral("study"));
    QVERIFY(!a.find("ac-mode-Dry")->isChecked());
}

void TestAcPanel::resetsTheFilterOfAFaultyUnit()
{
    QJsonObject faulty = unit("living", true, 22, 2, 2, 22);
    faulty.insert("malfunction", true);
    faulty.insert("errorCode", 42);
    AcFixture a(status({faulty}));
    // A malfunction flag with errorCode 42 shows as the fault text.
    QTRY_COMPARE(a.text("ac-fault"), QStringLiteral("Malfunction: 42"));
    a.press("ac-reset-filter");
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/filter-reset"), 1);
    // The reset body names only the selected unit.
    QCOMPARE(a.f.gateway.requests("/api/ac/filter-reset").first().json(), (QJsonObject{{"unitId", "living"}}));
}

void TestAcPanel::keepsTheGlobalSetpointLocked()
{
    AcFixture a(status({}));
    // Global controls start disabled while setpoints are locked.
    QVERIFY(!a.find("ac-global-plus")->isEnabled());
    QVERIFY(!a.find("ac-global-apply")->isEnabled());
    QCOMPARE(a.find("ac-global-lock")->text(), QStringLiteral("Lock setpoints"));
    // Calling the controller directly while locked leaves the global setpoint at 22, so the lock
    // holds beyond the disabled buttons.
    a.panel->controller().stepGlobalSetpoint(1);
    a.panel->controller().applyGlobalSetpoint();
    QCOMPARE(a.text("ac-global-setpoint"), QStringLiteral("22°C"));

    a.press("ac-global-lock");
    QCOMPARE(a.find("ac-global-lock")->text(), QStringLiteral("Setpoints unlocked"));
    // Whole-degree steps from 22 reach 30 after eight presses; the last two are held at 30, and
    // one minus then gives 29.
    for (int i = 0; i < 10; ++i)
        a.press("ac-global-plus");
    QCOMPARE(a.text("ac-global-setpoint"), QStringLiteral("30°C"));
    a.press("ac-global-minus");
    a.press("ac-global-apply");
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/master"), 1);
    QCOMPARE(a.f.gateway.requests("/api/ac/master").first().json(), (QJsonObject{{"setpoint", 29}}));
}

void TestAcPanel::sendsGlobalCommandsOneAtATime()
{
    AcFixture a(status({}));
    // Delaying the master reply by 150 ms keeps the first command in flight while the next presses
    // happen.
    a.f.gateway.route("POST", "/api/ac/master", FakeReply::json(200, ok()).afterDelay(150ms));
    a.press("ac-global-off");
    // While busy, the apply button reads "Applying..." and the other global buttons are disabled.
    QCOMPARE(a.find("ac-global-apply")->text(), QStringLiteral("Applying..."));
    QVERIFY(!a.find("ac-global-on")->isEnabled());
    a.press("ac-global-mode-Heat"); // dropped while busy
    QTRY_VERIFY(!a.panel->controller().globalBusy());
    a.press("ac-global-mode-Heat");
    QTRY_COMPARE(a.f.gateway.requestCount("/api/ac/master"), 2);
    const auto sent = a.f.gateway.requests("/api/ac/master");
    // Only the power-off and the second Heat reach the gateway; Heat is sent as mode 1.
    QCOMPARE(sent.at(0).json(), (QJsonObject{{"onOff", false}}));
    QCOMPARE(sent.at(1).json(), (QJsonObject{{"mode", 1}}));
}

void TestAcPanel::refusedCommandShowsTheBannerUntilAGoodPoll()
{
    AcFixture a(status({unit("living", true, 22, 2, 2, 22)}));
    // Every control command is refused with 409 and success false.
    a.f.gateway.route("POST", "/api/ac/control", FakeReply::json(409, QJsonObject{{"success", false}}));
    QTRY_COMPARE(a.find("ac-power")->text(), QStringLiteral("On"));
    a.press("ac-power");
    QTRY_VERIFY(!a.panel->findChild<PowerPanelConnectionBanner *>()->isHidden());
    QCOMPARE(a.text("ac-error"), QStringLiteral("AC command failed."));
    // A refused command changes nothing shown and triggers no status read; only the next good poll
    // hides the banner.
    QCOMPARE(a.find("ac-power")->text(), QStringLiteral("On"));
    QCOMPARE(a.f.gateway.requestCount("/api/ac/status"), 1);
    a.panel->controller().feed().refreshNow();
    QTRY_VERIFY(a.panel->findChild<PowerPanelConnectionBanner *>()->isHidden());
}

void TestAcPanel::showsAnAdditionalUnitReadOnly()
{
    AcFixture a(status({}));
    // The additional unit reads system values of mixed types: the text "true" counts as on, fan
    // "3" shows as Med, and mode 5 is shown as the raw number.
    a.f.values->set({{"g.on", "true"}, {"g.room", 26.5}, {"g.set", 23}, {"g.mode", 5}, {"g.fan", "3"}});
    QTRY_COMPARE(a.find<AcUnitTile>("ac-tile-additional:garage")->content().badge, QStringLiteral("ON"));
    QCOMPARE(a.find<AcUnitTile>("ac-tile-additional:garage")->content().temperature, QStringLiteral("26.5°"));
    a.press("ac-tile-additional:garage");
    // Selecting the additional unit swaps the editable detail for a read-only one, while the
    // global controls stay visible.
    QVERIFY(a.panel->findChild<QWidget *>("ac-detail")->isHidden());
    QVERIFY(!a.panel->findChild<QWidget *>("ac-additional-detail")->isHidden());
    QVERIFY(!a.panel->findChild<QWidget *>("ac-global")->isHidden());
    QCOMPARE(a.text("ac-additional-mode"), QStringLiteral("5"));
    QCOMPARE(a.text("ac-additional-fan"), QStringLiteral("Med"));
    QCOMPARE(a.text("ac-additional-setpoint"), QStringLiteral("23"));
    QCOMPARE(a.text("ac-additional-room"), QStringLiteral("26.5"));
}

void TestAcPanel::keepsTheLastStatusOnAWrongTypedAnswer()
{
    AcFixture a(status({unit("living", true, 22, 2, 2, 22)}));
    QTRY_COMPARE(a.text("ac-setpoint"), QStringLiteral("22°C"));
    a.f.gateway.route("GET", "/api/ac/status",
        FakeReply::json(200, QJsonObject{{"units", QJsonArray{QJsonObject{{"id", "living"}, {"setpoint", "hot"}}}}}));
    a.panel->controller().feed().refreshNow();
    QTRY_VERIFY(!a.panel->findChild<PowerPanelConnectionBanner *>()->isHidden());
    QCOMPARE(a.text("ac-setpoint"), QStringLiteral("22°C"));
}

QTEST_MAIN(TestAcPanel)
#include "tst_ac_panel.moc"
