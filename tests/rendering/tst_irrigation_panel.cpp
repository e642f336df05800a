/*
 * Drives an irrigation panel against a fake gateway and checks what it shows and sends. Each test
 * builds an IrrigationFixture, which routes every watering endpoint to canned or echoing replies,
 * hands the panel services that record messages, dialogs and every configuration passed back, and
 * shows the panel. Clicks on named child buttons then go out as gateway requests. Assertions check
 * both the request bodies and the state that follows: the handed-back configuration, the
 * controller's copy and the widget texts. Failure cases swap a route for a refusal or a dropped
 * connection and check that nothing changes but the message.
 */
#include "panel_fixture.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/irrigation_panel.h"
#include "rendering/panels/facility/schedule_editor_dialog.h"
#include "rendering/panels/facility/time_picker_dialog.h"
#include "rendering/panels/facility/watering_status_card.h"
#include "services/facility/watering_edits.h"

#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Panel object with its id, type and label, parsed by PanelFixture::object when the panel is
// built.
const QByteArray kPanel = R"({"id": "garden", "type": "irrigation-panel", "label": "Irrigation"})";

// Starting watering configuration: pump feedback on 5/1/101, a 12-hour rain delay, an addressed
// "front" zone, a disabled "pots" zone with no group address, and one "dawn" schedule on Monday
// and Wednesday. Tests compare requests and handed-back configs against these values.
const QJsonObject kConfig{
    {"usePumpControl", true},
    {"pumpFeedbackGroupAddress", "5/1/101"},
    {"useRainDetection", true},
    {"rainDelayHours", 12},
    {"zones", QJsonArray{QJsonObject{{"id", "front"}, {"name", "Front lawn"}, {"groupAddress", "5/3/1"},
                             {"defaultTime", 12}},
                  QJsonObject{{"id", "pots"}, {"name", "Pots"}, {"defaultTime", 5}, {"enabled", false}}}},
    {"schedules", QJsonArray{QJsonObject{{"id", "dawn"}, {"name", "Dawn"}, {"startTime", "04:45"},
                      {"days", QJsonArray{"mon", "wed"}}}}},
};

// Minimal success body shared by the POST routes that need no payload back.
QJsonObject ok()
{
    return QJsonObject{{"success", true}};
}

// Holds the fake gateway, the panel and everything the panel's service callbacks report, so tests
// can assert on requests and side effects together.
struct IrrigationFixture {
    PanelFixture f;
    // Each configuration the panel passes to wateringConfigChanged, in order; tests count it to
    // know a save finished.
    QList<WateringManagerConfig> handedBack;
    // Texts passed to showMessage, such as the gateway's error string on a refused save.
    QStringList messages;
    // QPointer entries turn null once a dialog closes, since showDialog marks each with
    // WA_DeleteOnClose.
    QList<QPointer<QDialog>> dialogs;
    IrrigationPanel *panel = nullptr;
    std::unique_ptr<ShownPanel> shown;

    // The status object is the body of every GET on the watering status; tests pass a richer one
    // to check the live display.
    explicit IrrigationFixture(const QJsonObject &status = QJsonObject{{"active", false}})
    {
        // Routes are registered before the panel exists so its first reads already find them.
        f.gateway.route("GET", "/api/watering/status", FakeReply::json(200, status));
        // Reports 1 on the pump feedback address 5/1/101, which showsTheLiveStatus expects to read
        // as "PUMP IS ON".
        f.gateway.route("GET", "/api/telegrams",
            FakeReply::json(200, QJsonObject{{"values", QJsonObject{{"5/1/101", QJsonObject{{"value", 1}}}}}}));
        f.gateway.route("GET", "/api/client/system-values", FakeReply::json(200, QJsonObject{{"values", QJsonArray()}}));
        // All command and settings posts succeed with a bare success body; a test can override one
        // later with a new route.
        for (const char *path : {"/api/watering/start-zone", "/api/watering/start-schedule", "/api/watering/stop",
                 "/api/watering/settings"})
            f.gateway.route("POST", path, FakeReply::json(200, ok()));
        // The gateway saves what it is sent and answers it back.
        f.gateway.route("POST", "/api/watering/zones", [](const FakeRequest &request) {
            // Echoing the posted zones back lets the test compare what the panel sent with what it
            // adopts after the save.
            return FakeReply::json(200, QJsonObject{{"success", true}, {"zones", request.json().value("zones")}});
        });
        f.gateway.route("POST", "/api/watering/schedules", [](const FakeRequest &request) {
            return FakeReply::json(
                200, QJsonObject{{"success", true}, {"schedules", request.json().value("schedules")}});
        });
        // Starts from the fixture's services and replaces only the watering config and the three
        // callbacks the tests record.
        CanvasServices services = f.services();
        services.wateringManager = WateringManagerConfig::fromJson(kConfig);
        services.wateringConfigChanged = [this](const WateringManagerConfig &config) { handedBack.append(config); };
        services.showMessage = [this](const QString &text) { messages.append(text); };
        // Shows each dialog for real so its child buttons can be clicked.
        services.showDialog = [this](QDialog *dialog) {
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialogs.append(dialog);
            dialog->show();
        };
        // Short timings keep the polling cycles inside the QTRY timeouts.
        IrrigationTimings timings{60ms, 60ms};
        panel = new IrrigationPanel(PanelFixture::object(kPanel), services, timings);
        shown = std::make_unique<ShownPanel>(panel);
    }

    // Finds the index-th button with this object name; value returns null past the end, so a wrong
    // index fails when the test dereferences it.
    PowerPanelButton *button(const QString &name, int index = 0) const
    {
        const auto buttons = panel->findChildren<PowerPanelButton *>(name);
        return buttons.value(index);
    }
    // Replaces the success route with a 400 carrying "Zone is busy", the text the refusal tests
    // expect in messages.
    void refuseSaves(const char *path)
    {
        f.gateway.route("POST", path, FakeReply::json(400, QJsonObject{{"success", false}, {"error", "Zone is busy"}}));
    }
};

} // namespace

class TestIrrigationPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheLiveStatus();
    void savesAZoneToggleAndHandsTheConfigBack();
    void refusedSaveKeepsEverything();
    void startsAndStops();
    void savesTheRainDelayWithinItsRange();
    void togglesTheMainScheduleIntoExistence();
    void editsProgramsInTheEditor();
    void editorKeepsItsListWhenTheSaveIsRefused();
    void showsAFailedStatusRead();
    void editorFitsASmallScreen();
};

// Status of 60000 of 120000 ms gives a 0.5 bar and "01:00 remaining"; rainStopRemainingMs 90000 is
// shown as 01:30.
void TestIrrigationPanel::showsTheLiveStatus()
{
    IrrigationFixture i(QJsonObject{{"active", true}, {"rainDetected", true}, {"rainStopRemainingMs", 90000},
        {"activeRun", QJsonObject{{"activeZoneId", "front"}, {"activeZoneName", "Front lawn"}, {"remainingMs", 60000},
                          {"durationMs", 120000}}},
        {"history", QJsonArray{QJsonObject{{"label", "Mon"}, {"minutes", 14}}}}});
    // QTRY waits for the first status reply before the card shows the running zone.
    auto *second = i.panel->findChild<WateringStatusCard *>("irrigation-second-card");
    QTRY_COMPARE(second->value(), QStringLiteral("Front lawn"));
    QCOMPARE(second->subtitleText(), QStringLiteral("01:00 remaining"));
    QCOMPARE(second->barShare(), std::optional<double>(0.5));
    QTRY_COMPARE(i.panel->findChild<PowerPanelStatusLine *>("irrigation-pump-line")->value(), QStringLiteral("PUMP IS ON"));
    QCOMPARE(i.panel->findChild<PowerPanelStatusLine *>("irrigation-rain-detection")->value(),
        QStringLiteral("Rain detected"));
    QCOMPARE(i.panel->findChild<PowerPanelText *>("irrigation-rain-line")->text(),
        QStringLiteral("Watering will be suspended in 01:30"));
    const auto badges = i.panel->findChildren<PowerPanelText *>("irrigation-zone-badge");
    QCOMPARE(badges.size(), 2);
    // The first badge is "front", the active zone; the second is "pots", disabled in the config.
    QCOMPARE(badges.at(0)->text(), QStringLiteral("RUNNING"));
    QCOMPARE(badges.at(1)->text(), QStringLiteral("DISABLED"));
    // Watering: polled every second (here, the fast interval) and the
    // snapshot read alongside.
    QTRY_VERIFY(i.f.gateway.requestCount("/api/watering/status") >= 3);
    QVERIFY(i.f.gateway.requestCount("/api/telegrams") >= 3);
}

// Clicking toggle 1 enables "pots"; the zones post must carry both zones in full, including null
// addresses and numbers from 1.
void TestIrrigationPanel::savesAZoneToggleAndHandsTheConfigBack()
{
    IrrigationFixture i;
    i.button("irrigation-zone-toggle", 1)->click(); // enable the pots
    // Waiting on handedBack ensures the save round trip finished before the request and state are
    // checked.
    QTRY_COMPARE(i.handedBack.size(), 1);
    const auto sent = i.f.gateway.requests("/api/watering/zones");
    QCOMPARE(sent.size(), 1);
    const QJsonArray expected{
        QJsonObject{{"id", "front"}, {"name", "Front lawn"}, {"groupAddress", "5/3/1"}, {"feedbackAddress", QJsonValue::Null},
            {"defaultTime", 12}, {"enabled", true}, {"zoneNumber", 1}},
        QJsonObject{{"id", "pots"}, {"name", "Pots"}, {"groupAddress", QJsonValue::Null},
            {"feedbackAddress", QJsonValue::Null}, {"defaultTime", 5}, {"enabled", true}, {"zoneNumber", 2}},
    };
    QCOMPARE(sent.first().json(), (QJsonObject{{"zones", expected}}));
    QVERIFY(i.handedBack.first().zones().at(1).enabled());
    // The controller keeps exactly the configuration it handed back.
    QCOMPARE(i.panel->controller().config(), i.handedBack.first());
    QTRY_COMPARE(i.button("irrigation-zone-toggle", 1)->text(), QStringLiteral("Disable"));
    // Enabled without a group address: still "DISABLED", yet it starts.
    QCOMPARE(i.panel->findChildren<PowerPanelText *>("irrigation-zone-badge").at(1)->text(), QStringLiteral("DISABLED"));
}

// A refused zone save must leave config, callbacks and button text as they were, with only the
// gateway error shown.
void TestIrrigationPanel::refusedSaveKeepsEverything()
{
    IrrigationFixture i;
    i.refuseSaves("/api/watering/zones");
    const WateringManagerConfig before = i.panel->controller().config();
    i.button("irrigation-zone-toggle", 0)->click();
    QTRY_COMPARE(i.messages, (QStringList{"Zone is busy"}));
    QVERIFY(i.handedBack.isEmpty());
    QCOMPARE(i.panel->controller().config(), before);
    QCOMPARE(i.button("irrigation-zone-toggle", 0)->text(), QStringLiteral("Disable"));
}

// The first status read is awaited so the panel is fully built before the clicks.
void TestIrrigationPanel::startsAndStops()
{
    IrrigationFixture i;
    QTRY_COMPARE(i.f.gateway.requestCount("/api/watering/status"), 1);
    i.button("irrigation-zone-start", 1)->click(); // disabled zone: no effect
    i.button("irrigation-zone-start", 0)->click();
    i.button("irrigation-program-start")->click();
    i.button("irrigation-stop-all")->click();
    QTRY_COMPARE(i.f.gateway.requestCount("/api/watering/stop"), 1);
    QTRY_COMPARE(i.f.gateway.requestCount("/api/watering/start-schedule"), 1);
    // Only one start-zone post exists because the click on the disabled zone sent nothing.
    QCOMPARE(i.f.gateway.requests("/api/watering/start-zone").size(), 1);
    QCOMPARE(i.f.gateway.requests("/api/watering/start-zone").first().json(),
        (QJsonObject{{"zoneId", "front"}, {"zoneIndex", 0}}));
    QCOMPARE(i.f.gateway.requests("/api/watering/start-schedule").first().json(), (QJsonObject{{"scheduleId", "dawn"}}));
    QCOMPARE(i.f.gateway.requests("/api/watering/stop").first().json(), QJsonObject());

    // A 500 with an empty body carries no error text, so the panel falls back to its own generic
    // message.
    i.f.gateway.route("POST", "/api/watering/stop", FakeReply::json(500, QJsonObject{}));
    i.button("irrigation-stop-all")->click();
    QTRY_COMPARE(i.messages, (QStringList{"Watering command failed."}));
}

// 200 presses of plus overshoot the range, so the field must stop at 168; saving then posts that
// bound.
void TestIrrigationPanel::savesTheRainDelayWithinItsRange()
{
    IrrigationFixture i;
    auto *field = i.panel->findChild<PowerPanelText *>("irrigation-rain-delay");
    QCOMPARE(field->text(), QStringLiteral("12"));
    for (int n = 0; n < 200; ++n)
        i.button("irrigation-rain-plus")->click();
    QCOMPARE(field->text(), QStringLiteral("168"));
    i.button("irrigation-rain-save")->click();
    QTRY_COMPARE(i.handedBack.size(), 1);
    QCOMPARE(i.f.gateway.requests("/api/watering/settings").first().json(), (QJsonObject{{"rainDelayHours", 168}}));
    QCOMPARE(i.handedBack.first().rainDelayHours(), 168);

    // Typed text is read as the field's: junk saves 6.
    i.panel->controller().saveRainDelay("soon");
    QTRY_COMPARE(i.handedBack.size(), 2);
    QCOMPARE(i.handedBack.last().rainDelayHours(), 6);
    QTRY_COMPARE(field->text(), QStringLiteral("6"));
}

// The first click disables the existing "dawn" schedule; after all schedules are cleared the same
// button must create a new one.
void TestIrrigationPanel::togglesTheMainScheduleIntoExistence()
{
    IrrigationFixture i;
    i.button("irrigation-main-toggle")->click(); // Disable
    QTRY_COMPARE(i.handedBack.size(), 1);
    QVERIFY(!i.handedBack.first().schedules().first().enabled());
    QCOMPARE(i.button("irrigation-main-toggle")->text(), QStringLiteral("Enable"));

    // Saving an empty list leaves no schedule for the main toggle to act on.
    i.panel->controller().saveSchedules({});
    QTRY_COMPARE(i.handedBack.size(), 2);
    i.button("irrigation-main-toggle")->click();
    QTRY_COMPARE(i.handedBack.size(), 3);
    // The created schedule is enabled, starts at 09:30 and runs on every day.
    const WateringSchedule created = i.handedBack.last().schedules().first();
    QCOMPARE(created.name(), QStringLiteral("Main schedule"));
    QVERIFY(created.enabled());
    QCOMPARE(created.startTime(), QStringLiteral("09:30"));
    QCOMPARE(created.days(), WateringSchedule::allDays());
}

// Each edit in the editor is saved at once, so handedBack grows by one per step.
void TestIrrigationPanel::editsProgramsInTheEditor()
{
    IrrigationFixture i;
    i.button("irrigation-edit-schedule")->click();
    QCOMPARE(i.dialogs.size(), 1);
    auto *editor = qobject_cast<ScheduleEditorDialog *>(i.dialogs.first().data());
    QVERIFY(editor);
    // Adding Friday sends mon, wed and fri for the "dawn" schedule.
    editor->findChild<PowerPanelButton *>("schedule-day-fri")->click();
    QTRY_COMPARE(i.handedBack.size(), 1);
    QCOMPARE(i.f.gateway.requests("/api/watering/schedules").first().json(),
        (QJsonObject{{"schedules", QJsonArray{QJsonObject{{"id", "dawn"}, {"name", "Dawn"}, {"enabled", true},
                                       {"days", QJsonArray{"mon", "wed", "fri"}}, {"startTime", "04:45"}}}}}));
    QTRY_VERIFY(editor->findChild<PowerPanelButton *>("schedule-day-fri")->isChecked());

    // The start time is picked with the finger.
    editor->findChild<PowerPanelButton *>("schedule-start-time")->click();
    QCOMPARE(i.dialogs.size(), 2);
    // The picker opens at the schedule's 04:45; hour up and minute down give 05:44, saved on OK.
    auto *picker = qobject_cast<TimePickerDialog *>(i.dialogs.last().data());
    QCOMPARE(picker->hour(), 4);
    QCOMPARE(picker->minute(), 45);
    picker->findChild<PowerPanelButton *>("time-picker-hour-up")->click();
    picker->findChild<PowerPanelButton *>("time-picker-minute-down")->click();
    picker->findChild<PowerPanelButton *>("time-picker-ok")->click();
    QTRY_COMPARE(i.handedBack.size(), 2);
    QCOMPARE(i.handedBack.last().schedules().first().startTime(), QStringLiteral("05:44"));

    // Adding a schedule saves first; the editor then shows a second name field.
    editor->findChild<PowerPanelButton *>("schedule-editor-add")->click();
    QTRY_COMPARE(i.handedBack.size(), 3);
    QCOMPARE(editor->schedules().size(), 2);
    QTRY_COMPARE(editor->findChildren<QLineEdit *>("schedule-name").size(), 2);
    QLineEdit *name = editor->findChildren<QLineEdit *>("schedule-name").last();
    name->setText("Evening");
    // setText alone does not emit editingFinished, so the test emits it to trigger the save.
    Q_EMIT name->editingFinished();
    QTRY_COMPARE(i.handedBack.size(), 4);
    QCOMPARE(i.handedBack.last().schedules().last().name(), QStringLiteral("Evening"));
    QCOMPARE(i.panel->controller().config().schedules().size(), 2);
}

// With schedule saves refused, deleting the only schedule must leave the editor list, the
// controller config and the single name field in place.
void TestIrrigationPanel::editorKeepsItsListWhenTheSaveIsRefused()
{
    IrrigationFixture i;
    i.refuseSaves("/api/watering/schedules");
    ScheduleEditorDialog *editor = i.panel->openScheduleEditor();
    const QList<WateringSchedule> before = editor->schedules();
    editor->findChild<PowerPanelButton *>("schedule-delete")->click();
    QTRY_COMPARE(i.messages, (QStringList{"Zone is busy"}));
    QCOMPARE(editor->schedules(), before);
    QVERIFY(i.handedBack.isEmpty());
    QCOMPARE(i.panel->controller().config().schedules(), before);
    QTRY_COMPARE(editor->findChildren<QLineEdit *>("schedule-name").size(), 1);
}

// After one good read the status route drops the connection, which must show the error text; a
// later good reply hides it.
void TestIrrigationPanel::showsAFailedStatusRead()
{
    IrrigationFixture i;
    QTRY_COMPARE(i.f.gateway.requestCount("/api/watering/status"), 1);
    i.f.gateway.route("GET", "/api/watering/status", FakeReply::dropConnection());
    auto *error = i.panel->findChild<PowerPanelText *>("irrigation-status-error");
    QTRY_VERIFY(!error->isHidden());
    QVERIFY(error->text().startsWith(QStringLiteral("Live status unavailable: ")));
    // Polling goes on and recovers.
    i.f.gateway.route("GET", "/api/watering/status", FakeReply::json(200, QJsonObject{}));
    QTRY_VERIFY(error->isHidden());
}

// Builds the editor directly in an 800 x 480 widget instead of through the panel.
void TestIrrigationPanel::editorFitsASmallScreen()
{
    // Over the dashboard the editor covers the screen and centres its card,
    // shrunk to an 800 x 480 panel; a tap beside the card closes it.
    QWidget screen;
    screen.resize(800, 480);
    auto *editor = new ScheduleEditorDialog({}, 10, {}, {}, &screen);
    // Qt::Widget turns the dialog into a plain child, so its geometry is relative to the screen
    // widget.
    editor->setWindowFlags(Qt::Widget);
    editor->setGeometry(screen.rect());
    screen.show();
    editor->show();
    // 800 - 720 leaves 40 on each side and 480 - 448 leaves 16 above and below.
    QCOMPARE(editor->card()->geometry(), QRect(40, 16, 720, 448));
    QCOMPARE(editor->schedules().size(), 1); // the unsaved "Main schedule" to start from
    // x = 10 lies left of the card, which starts at x = 40.
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, 240));
    QVERIFY(editor->isHidden());
}

QTEST_MAIN(TestIrrigationPanel)
#include "tst_irrigation_panel.moc"
