/*
 * Tests UpsPanel, which polls /api/ups/status only while shown and sends commands to
 * /api/ups/control. Its buttons allow one command in flight. The status in a command reply is
 * shown at once. Failed polls and refused commands raise the connection banner and keep the last
 * readings. The helpers below look up the panel's children by object name.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/custom_fields_card.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/ups_panel.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// The custom field reads ups.string from the system values, not from the UPS status.
const QByteArray kUps = R"({"id": "ups-1", "type": "ups-panel", "label": "Main UPS",
    "customFields": [{"label": "Battery string", "valueId": "ups.string"}]})";

// Builds a status reply. The alarm defaults to JSON null.
QJsonObject status(const QString &mode, double battery, const QJsonValue &alarm = QJsonValue::Null)
{
    return QJsonObject{{"adapterConnected", true}, {"mode", mode}, {"alarmText", alarm}, {"batteryCapacity", battery},
        {"loadPercentL1", 41.6}, {"outputVoltageL1", 229.96}, {"temperature", 27.4}, {"backupTimeRemaining", 48}};
}

QString readout(const QWidget &panel, const QString &label)
{
    return panel.findChild<PowerPanelReadoutGrid *>(QStringLiteral("power-panel-readouts"))->valueOf(label);
}

PowerPanelStatusLine *line(const QWidget &panel, const char *name)
{
    return panel.findChild<PowerPanelStatusLine *>(QString::fromLatin1(name));
}

// The banner is visible only while a poll or command has failed.
bool reconnecting(const QWidget &panel)
{
    return !panel.findChild<PowerPanelConnectionBanner *>()->isHidden();
}

// Buttons are named "ups-command-" plus the command word.
void press(const QWidget &panel, const QString &word)
{
    panel.findChild<PowerPanelButton *>(QStringLiteral("ups-command-") + word)->click();
}

} // namespace

class TestUpsPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsDashesBeforeTheFirstStatus();
    void showsTheStatusItReads();
    void coloursAlarms_data();
    void coloursAlarms();
    void sendsOneCommandAndShowsItsStatusAtOnce();
    void refusedCommandShowsTheBanner();
    void failedPollKeepsTheLastValues();
    void pollsOnlyWhileShown();
};

void TestUpsPanel::showsDashesBeforeTheFirstStatus()
{
    PanelFixture f;
    // The first poll never answers, so nothing has been read or failed yet.
    f.gateway.route("GET", "/api/ups/status", FakeReply::noAnswer());
    UpsPanel panel(PanelFixture::object(kUps), f.services(), f.timings);
    QCOMPARE(readout(panel, "Load"), QStringLiteral("--"));
    QCOMPARE(readout(panel, "Input Mains Frequency"), QStringLiteral("--"));
    QCOMPARE(panel.findChild<SemicircleGauge *>("ups-battery-gauge")->valueText(), QStringLiteral("--"));
    QCOMPARE(line(panel, "ups-mode")->value(), QStringLiteral("--"));
    QVERIFY(!reconnecting(panel));
}

void TestUpsPanel::showsTheStatusItReads()
{
    PanelFixture f;
    QJsonObject answer = status("Online", 96);
    // A status that reports its adapter as down.
    answer.insert("adapterConnected", false);
    f.gateway.route("GET", "/api/ups/status", FakeReply::json(200, answer));
    f.values->set({{"ups.string", "2 x 12 V"}});
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    // 41.6 rounds to 42 %, and 229.96 shows as 230.0 V.
    QTRY_COMPARE(readout(*panel, "Load"), QStringLiteral("42 %"));
    QCOMPARE(readout(*panel, "Output Voltage"), QStringLiteral("230.0 V"));
    QCOMPARE(readout(*panel, "Temperature"), QStringLiteral("27 °C"));
    QCOMPARE(readout(*panel, "Backup Time"), QStringLiteral("48 min"));
    // The status has no output power, so the tile shows "--".
    QCOMPARE(readout(*panel, "Output Power"), QStringLiteral("--"));
    QCOMPARE(panel->findChild<CustomFieldsCard *>()->grid()->valueOf("Battery string"), QStringLiteral("2 x 12 V"));
    // The battery gauge shows the capacity without decimals.
    QCOMPARE(panel->findChild<SemicircleGauge *>("ups-battery-gauge")->valueText(), QStringLiteral("96"));
    QCOMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    // A null alarm shows "--".
    QCOMPARE(line(*panel, "ups-alarm")->value(), QStringLiteral("--"));
    // Readings carried by a status whose adapter is down still show, below
    // the notice.
    QVERIFY(!panel->findChild<PowerPanelText *>("power-panel-not-connected")->isHidden());
}

void TestUpsPanel::coloursAlarms_data()
{
    QTest::addColumn<QJsonValue>("alarm");
    QTest::addColumn<bool>("red");
    QTest::newRow("none word") << QJsonValue("None") << false;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << false;
    // The word "None" and a null alarm both keep the normal colour; only a real alarm text is
    // coloured.
    QTest::newRow("overload") << QJsonValue("Overload") << true;
}

void TestUpsPanel::coloursAlarms()
{
    QFETCH(QJsonValue, alarm);
    QFETCH(bool, red);
    PanelFixture f;
    f.gateway.route("GET", "/api/ups/status", FakeReply::json(200, status("Online", 90, alarm)));
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    QCOMPARE(line(*panel, "ups-alarm")->color() == QColor::fromRgba(0xFFFF4D5E), red);
}

void TestUpsPanel::sendsOneCommandAndShowsItsStatusAtOnce()
{
    PanelFixture f;
    f.timings.pollInterval = 1h; // only the first poll
    f.gateway.route("GET", "/api/ups/status", FakeReply::json(200, status("Online", 90)));
    f.gateway.route("POST", "/api/ups/control",
        FakeReply::json(200, QJsonObject{{"success", true}, {"status", status("Battery test", 88)}}).afterDelay(150ms));
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    press(*panel, "batterytest");
    // Presses while a command is pending are ignored, whether they repeat it or name another.
    press(*panel, "batterytest");
    press(*panel, "off");
    QCOMPARE(panel->findChild<PowerPanelText *>("power-panel-sending")->text(), QStringLiteral("Sending batterytest..."));
    // The status inside the command reply replaces the readings without another GET.
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Battery test"));
    QCOMPARE(panel->findChild<SemicircleGauge *>("ups-battery-gauge")->valueText(), QStringLiteral("88"));
    QVERIFY(panel->findChild<PowerPanelText *>("power-panel-sending")->isHidden());
    const auto sent = f.gateway.requests("/api/ups/control");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json(), (QJsonObject{{"command", "batterytest"}}));
    QCOMPARE(f.gateway.requestCount("/api/ups/status"), 1);
}

void TestUpsPanel::refusedCommandShowsTheBanner()
{
    PanelFixture f;
    f.timings.pollInterval = 1h;
    f.gateway.route("GET", "/api/ups/status", FakeReply::json(200, status("Online", 90)));
    // The gateway answers, but success is false.
    f.gateway.route("POST", "/api/ups/control", FakeReply::json(200, QJsonObject{{"success", false}}));
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    press(*panel, "off");
    // A refused command sets the feed error and the banner, but leaves the readings as they were.
    QTRY_COMPARE(panel->feed().error(), std::optional<QString>(QStringLiteral("UPS command failed.")));
    QVERIFY(reconnecting(*panel));
    QCOMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
}

void TestUpsPanel::failedPollKeepsTheLastValues()
{
    PanelFixture f;
    // Answers in turn: good, a 500, a dropped connection, then good again.
    f.gateway.routeSequence("GET", "/api/ups/status",
        {FakeReply::json(200, status("Online", 90)), FakeReply::json(500, QJsonObject{}), FakeReply::dropConnection(),
            FakeReply::json(200, status("On battery", 70))});
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    QTRY_VERIFY(reconnecting(*panel));
    QCOMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("Online"));
    QCOMPARE(readout(*panel, "Load"), QStringLiteral("42 %"));
    // The error text carries the HTTP status of the failed poll.
    QCOMPARE(panel->feed().error(), std::optional<QString>(QStringLiteral("Failed to load UPS status (500).")));
    // The next good answer replaces the readings and hides the banner.
    QTRY_COMPARE(line(*panel, "ups-mode")->value(), QStringLiteral("On battery"));
    QVERIFY(!reconnecting(*panel));
}

void TestUpsPanel::pollsOnlyWhileShown()
{
    PanelFixture f;
    f.gateway.route("GET", "/api/ups/status", FakeReply::json(200, status("Online", 90)));
    auto *panel = new UpsPanel(PanelFixture::object(kUps), f.services(), f.timings);
    ShownPanel shown(panel);
    QTRY_VERIFY(f.gateway.requestCount("/api/ups/status") >= 2);
    // Hiding the page stops the feed.
    shown.page.hide();
    QTRY_VERIFY(!panel->feed().isActive());
    QTest::qWait(100); // an answer already on its way
    const int whileHidden = f.gateway.requestCount("/api/ups/status");
    QTest::qWait(300);
    // No new requests go out while the page is hidden.
    QCOMPARE(f.gateway.requestCount("/api/ups/status"), whileHidden);
    shown.page.show();
    // Showing the page again resumes polling.
    QTRY_VERIFY(f.gateway.requestCount("/api/ups/status") > whileHidden);
}

QTEST_MAIN(TestUpsPanel)
#include "tst_ups_panel.moc"
