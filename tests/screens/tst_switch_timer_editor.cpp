/*
 * Tests for SwitchTimerEditorDialog, the editor a popup's configure-time button opens, and for its
 * TimePicker. The dialog keeps a draft list of timers and a selected day, starting on Sunday.
 * Edits change only the draft until a save posts the whole list with the object id to the gateway.
 * A successful save hands the list to the callback and accepts the dialog, while a failed one
 * keeps the dialog and every edit. Live timer events from a LiveValueStore replace the draft only
 * while it is unedited.
 */
#include "popup_fixture.h"

#include "models/project_config.h"
#include "screens/popups/configure_time_button.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/shutter_popup.h"
#include "screens/popups/switch_popup.h"
#include "screens/popups/switch_timer_editor_dialog.h"
#include "screens/popups/switch_timer_row.h"
#include "screens/popups/time_picker.h"
#include "services/live/live_value_store.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {
// Path of the POST that saves an object's whole timer list.
const QByteArray kSavePath = "/api/switch-schedule/timers";

// Timer t1 runs Monday and Tuesday from 06:00 to 07:30 and starts enabled.
SwitchScheduleTimer monday()
{
    return SwitchScheduleTimer(QStringLiteral("t1"), QStringLiteral("Morning"), true, {"mon", "tue"},
                               QStringLiteral("06:00"), QStringLiteral("07:30"));
}

// Fails with the object name when the button is missing or disabled, so a test cannot silently
// click a greyed-out control.
void press(QWidget &widget, const QString &name)
{
    auto *button = widget.findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Builds the same JSON array form the gateway receives, to compare request bodies and feed store
// events.
QJsonArray json(const QList<SwitchScheduleTimer> &timers)
{
    QJsonArray list;
    for (const SwitchScheduleTimer &timer : timers)
        list.append(timer.toJson());
    return list;
}

// The gateway answers a save with the list it keeps.
void acceptSaves(PopupFixture &f)
{
    // Echoes the posted timers back under "timers" with success true.
    f.gateway.route("POST", kSavePath, [](const FakeRequest &request) {
        return FakeReply::json(200, QJsonObject{{"success", true},
                                                {"timers", request.json().value("timers")}});
    });
}

// Owns a dialog whose save callback appends each saved list to saved.
struct Editor {
    // saved is declared before dialog, so it is built before the callback can reach it and
    // destroyed after the dialog.
    QList<QList<SwitchScheduleTimer>> saved;
    SwitchTimerEditorDialog dialog;

    // The dialog opens for object "sw" labelled "Porch". Shutter mode and the live store are
    // optional, and nullptr means no live updates.
    Editor(PopupFixture &f, QList<SwitchScheduleTimer> timers, bool shutter = false,
           const LiveValueStore *live = nullptr)
        : dialog({QStringLiteral("sw"), QStringLiteral("Porch"), std::move(timers), shutter, live,
                  [this](const QList<SwitchScheduleTimer> &list) { saved << list; }},
                 f.client)
    {
        dialog.show();
    }
};
} // namespace

class TestSwitchTimerEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsAreSavedAsOneList();
    void refusedSaveKeepsEveryEdit_data();
    void refusedSaveKeepsEveryEdit();
    void shutterSidesChooseTimeOrSunEvent();
    void timersArrivingWhileOpen();
    void configureTimeOpensTheEditorOverItsPopup();
    void timePickerWrapsAndRolls();
};

void TestSwitchTimerEditor::editsAreSavedAsOneList()
{
    PopupFixture f;
    acceptSaves(f);
    Editor editor(f, {monday()});
    // The title joins "Configure Time" and the object's label.
    QCOMPARE(editor.dialog.findChild<QLabel *>("popup-title")->text(), QStringLiteral("Configure Time - Porch"));
    // Sunday first, and it is empty.
    QCOMPARE(editor.dialog.findChild<QLabel *>("timer-empty")->text(), QStringLiteral("No timers for Sun yet."));
    // On an empty day there is nothing to copy, and nothing has been copied yet to paste.
    QVERIFY(!editor.dialog.findChild<PopupButton *>("timer-copy-day")->isEnabled());
    QVERIFY(!editor.dialog.findChild<PopupButton *>("timer-paste-day")->isEnabled());

    press(editor.dialog, "day-mon");
    // Toggles t1 from enabled to disabled.
    press(editor.dialog, "switch-timer-t1-enabled");
    auto *from = editor.dialog.findChild<TimePicker *>("switch-timer-t1-from");
    QVERIFY(from);
    // The arrows above the minutes, twice; the hour's below, once.
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(TimePicker::kWidth - 20, 8));
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(TimePicker::kWidth - 20, 8));
    QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(20, TimePicker::kHeight - 8));
    // 06:00 with two minute steps up gives 06:02, and one hour step down gives 05:02.
    QCOMPARE(from->time(), QStringLiteral("05:02"));
    press(editor.dialog, "timer-add");
    const SwitchScheduleTimer added = editor.dialog.draft().timers().last();
    // A new timer is named after its place in the list, so the second one is "Period 2".
    QCOMPARE(added.name(), QStringLiteral("Period 2"));

    const QList<SwitchScheduleTimer> expected{monday().copyWith({.enabled = false, .fromTime = "05:02"}), added};
    press(editor.dialog, "timer-save");
    // isSaving is already true once the click returns, before the gateway answers.
    QVERIFY(editor.dialog.isSaving());
    QTRY_COMPARE(editor.saved.size(), 1);
    const QJsonObject body = f.gateway.requests(kSavePath).first().json();
    QCOMPARE(body, (QJsonObject{{"objectId", "sw"}, {"timers", json(expected)}}));
    QCOMPARE(editor.saved.first(), expected);
    // A successful save closes the dialog with Accepted.
    QVERIFY(!editor.dialog.isVisible());
    QCOMPARE(editor.dialog.result(), int(QDialog::Accepted));
}

void TestSwitchTimerEditor::refusedSaveKeepsEveryEdit_data()
{
    QTest::addColumn<FakeReply>("reply");
    // A false success flag, a 500 status despite success true, and a body that is not JSON each
    // count as a failed save.
    QTest::newRow("not saved") << FakeReply::json(200, QJsonObject{{"success", false}});
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"success", true}});
    QTest::newRow("not json") << FakeReply::text(200, "<html>");
}

void TestSwitchTimerEditor::refusedSaveKeepsEveryEdit()
{
    QFETCH(FakeReply, reply);
    PopupFixture f;
    f.gateway.route("POST", kSavePath, reply);
    Editor editor(f, {monday()});
    press(editor.dialog, "day-tue");
    press(editor.dialog, "timer-delete-all");
    press(editor.dialog, "timer-add");
    press(editor.dialog, "timer-add");
    const QList<SwitchScheduleTimer> edited = editor.dialog.draft().timers();
    // Clearing Tuesday removed t1 from the list, so only the two new timers remain.
    QCOMPARE(edited.size(), 2);
    press(editor.dialog, "timer-save");
    QTRY_COMPARE(editor.dialog.errorText(), QStringLiteral("Could not save - check the connection and try again."));
    QVERIFY(editor.dialog.isVisible());
    QVERIFY(!editor.dialog.isSaving());
    // After a failed save the timers, the selected day and the rows on screen are all as they
    // were.
    QCOMPARE(editor.dialog.draft().timers(), edited);
    QCOMPARE(editor.dialog.draft().selectedDay(), QStringLiteral("tue"));
    QCOMPARE(editor.dialog.findChildren<SwitchTimerRow *>().size(), 2);
    QVERIFY(editor.saved.isEmpty());
    // A tap beside the card must not throw the edits away either.
    QTest::mouseClick(&editor.dialog, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(editor.dialog.isVisible());

    // The route is replaced to accept, and the same draft then saves unchanged.
    acceptSaves(f);
    press(editor.dialog, "timer-save");
    QTRY_COMPARE(editor.saved.size(), 1);
    QCOMPARE(editor.saved.first(), edited);
}

void TestSwitchTimerEditor::shutterSidesChooseTimeOrSunEvent()
{
    PopupFixture f;
    acceptSaves(f);
    // Shutter mode gives each timer an open side and a close side, each either a time or a sun
    // event.
    Editor editor(f, {}, true);
    press(editor.dialog, "day-wed");
    press(editor.dialog, "timer-add");
    const QString id = editor.dialog.draft().timers().first().id();
    // A new shutter timer opens at 07:00.
    QCOMPARE(editor.dialog.findChild<TimePicker *>("switch-timer-" + id + "-open")->time(), QStringLiteral("07:00"));
    auto *closeMode = editor.dialog.findChild<QComboBox *>("switch-timer-" + id + "-close-mode");
    QVERIFY(closeMode);
    // Index 3 picks Sunset, which swaps the close time picker for an offset control.
    closeMode->setCurrentIndex(3); // Sunset
    auto *offset = editor.dialog.findChild<QWidget *>("shutter-timer-" + id + "-close-offset");
    // New rows are shown by the next turn of the event loop.
    QTRY_VERIFY(offset->isVisible());
    QVERIFY(!editor.dialog.findChild<TimePicker *>("switch-timer-" + id + "-close")->isVisible());
    QVERIFY(editor.dialog.findChild<TimePicker *>("switch-timer-" + id + "-open")->isVisible());
    press(editor.dialog, "shutter-timer-" + id + "-close-offset-minus");
    press(editor.dialog, "shutter-timer-" + id + "-close-offset-minus");
    // Two presses on minus take the new timer's offset to -10.
    QCOMPARE(editor.dialog.findChild<QLabel *>("shutter-timer-" + id + "-close-offset-value")->text(),
             QStringLiteral("-10"));
    const SwitchScheduleTimer timer = editor.dialog.draft().timers().first();
    // The close side is stored as the "to" fields and the open side as the "from" fields.
    QCOMPARE(timer.toMode(), QStringLiteral("sunset"));
    QCOMPARE(timer.toOffset(), -10);
    QCOMPARE(timer.fromMode(), QStringLiteral("time"));
}

void TestSwitchTimerEditor::timersArrivingWhileOpen()
{
    PopupFixture f;
    LiveValueStore store;
    // The store knows object "sw" as a scheduled switch, so timer events for it can be applied.
    store.seed(ProjectConfig::fromJson(QJsonDocument::fromJson(R"({"project": {
        "navigationPages": [{"id": "home", "name": "Home"}],
        "smartObjects": [{"id": "sw", "pageId": "home", "type": "switch", "protocol": "KNX",
                          "timeSchedule": true, "groupAddress": "1/1/1"}]}})")
                                           .object()),
               false, false);
    Editor editor(f, {}, false, &store);
    press(editor.dialog, "day-mon");

    // Nothing edited yet: the new list is shown.
    store.applySwitchScheduleTimersEvent("sw", json({monday()}));
    // An unedited draft takes the arriving list as it is, and a notice tells the user.
    QCOMPARE(editor.dialog.draft().timers(), QList<SwitchScheduleTimer>{monday()});
    QVERIFY(editor.dialog.findChild<SwitchTimerRow *>("switch-timer-t1"));
    QVERIFY(!editor.dialog.noticeText().isEmpty());

    // After an edit, a newer list elsewhere never replaces it.
    press(editor.dialog, "switch-timer-t1-remove");
    // The removal counts as an edit.
    QTRY_VERIFY(editor.dialog.draft().timers().isEmpty());
    const SwitchScheduleTimer other(QStringLiteral("t9"), QStringLiteral("Late"), true, {"mon"},
                                    QStringLiteral("22:00"), QStringLiteral("23:00"));
    store.applySwitchScheduleTimersEvent("sw", json({monday(), other}));
    // Once edited, the draft keeps its own list and the notice says so.
    QVERIFY(editor.dialog.draft().timers().isEmpty());
    QVERIFY(editor.dialog.noticeText().contains("Your edits are kept"));
    // Another object's timers are none of its business.
    store.applySwitchScheduleTimersEvent("elsewhere", json({other}));
    QVERIFY(editor.dialog.draft().timers().isEmpty());
}

void TestSwitchTimerEditor::configureTimeOpensTheEditorOverItsPopup()
{
    PopupFixture f;
    acceptSaves(f);
    QList<QList<SwitchScheduleTimer>> saved;
    // The link has no store, and its callback collects each saved list.
    TimerScheduleLink link{nullptr, [&saved](const QList<SwitchScheduleTimer> &list) { saved << list; }};
    SmartObject object = PopupFixture::object(R"({"id": "sw", "type": "switch", "protocol": "KNX",
        "label": "Porch", "groupAddress": "1/1/1", "timeSchedule": true})");
    object = object.withSwitchScheduleTimers({monday()});
    SwitchPopup popup(object, f.client, f.recorder(), link);
    popup.resize(800, 480);
    popup.show();
    auto *configure = popup.findChild<ConfigureTimeButton *>("configure-time");
    QVERIFY(configure);
    QTest::mouseClick(configure, Qt::LeftButton);
    auto *editor = popup.findChild<SwitchTimerEditorDialog *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The editor is a child sized to cover the whole popup.
    QCOMPARE(editor->geometry(), popup.rect());
    QCOMPARE(editor->draft().timers(), QList<SwitchScheduleTimer>{monday()});
    press(*editor, "day-mon");
    press(*editor, "timer-copy-day");
    press(*editor, "day-fri");
    // Pasting Monday's copy onto Friday adds a second timer, so the saved list has two.
    press(*editor, "timer-paste-day");
    press(*editor, "timer-save");
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(saved.first().size(), 2);
    QCOMPARE(configure->timers(), saved.first());
    // After saving, the editor child goes away while the popup stays open, and the button already
    // holds the saved timers.
    QTRY_VERIFY(!popup.findChild<SwitchTimerEditorDialog *>());
    QVERIFY(popup.isVisible());

    // Without the flag there is nothing to configure; a shutter's editor
    // edits events.
    SwitchPopup plain(PopupFixture::object(R"({"id": "p", "type": "switch", "groupAddress": "1/1/1"})"), f.client,
                      {});
    // Without timeSchedule no configure-time button is created.
    QVERIFY(!plain.findChild<ConfigureTimeButton *>());
    ShutterPopup shutter(PopupFixture::object(R"({"id": "s", "type": "roller-shutter", "timeSchedule": true})"),
                         f.client);
    shutter.show();
    QTest::mouseClick(shutter.findChild<ConfigureTimeButton *>(), Qt::LeftButton);
    // A shutter popup opens its editor in shutter mode.
    QVERIFY(shutter.findChild<SwitchTimerEditorDialog *>()->draft().isShutterMode());
}

void TestSwitchTimerEditor::timePickerWrapsAndRolls()
{
    TimePicker picker(QStringLiteral("23:59"));
    QStringList reported;
    connect(&picker, &TimePicker::timeChanged, [&reported](const QString &time) { reported << time; });
    // 23:59 with one hour step gives 00:59.
    picker.step(TimePicker::Part::Hour, 1);
    picker.step(TimePicker::Part::Minute, 1);
    // A minute step from 59 wraps to 00 without carrying into the hour, so the result is 00:00 and
    // not 01:00.
    QCOMPARE(picker.time(), QStringLiteral("00:00"));
    // Text that is not a time is ignored: the time stays and no change is reported.
    picker.setTime(QStringLiteral("not a time"));
    QCOMPARE(picker.time(), QStringLiteral("00:00"));
    // A finger dragging the minutes up by three steps, then back down by five.
    picker.show();
    const QPoint digits(TimePicker::kWidth - 20, TimePicker::kHeight / 2);
    QTest::mousePress(&picker, Qt::LeftButton, {}, digits);
    // Going up 45 px counts as three minute steps (00:03), and going down to 30 px below the start
    // counts as five steps back, giving 00:58 because minutes wrap.
    QTest::mouseMove(&picker, digits - QPoint(0, 45));
    QTest::mouseMove(&picker, digits + QPoint(0, 30));
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, digits + QPoint(0, 30));
    QCOMPARE(picker.time(), QStringLiteral("00:58"));
    // One change is reported per mouse move with its net result, not one per step.
    QCOMPARE(reported, (QStringList{"00:59", "00:00", "00:03", "00:58"}));
}

QTEST_MAIN(TestSwitchTimerEditor)
#include "tst_switch_timer_editor.moc"
