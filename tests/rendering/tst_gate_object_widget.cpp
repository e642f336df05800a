/*
 * Checks the gate widget, which turns gate:drive:* system values into text lines, action buttons,
 * a countdown and, in the image style, captions hung on the page. The Gate fixture builds the
 * widget on a page with the test clock, and it collects messages and dialogs instead of showing
 * them. report() merges new values into the shared value map, so earlier keys persist until a
 * later report overwrites them. Commands go out as POSTs to the fake gateway. The tests check what
 * was sent, how further presses are blocked while one command is out, and how refusals and choices
 * surface.
 */
#include "panel_fixture.h"

#include "rendering/objects/gate_action_button.h"
#include "rendering/objects/gate_choice_dialog.h"
#include "rendering/objects/gate_object_widget.h"
#include "rendering/widgets/hanging_caption.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture that builds one gate widget on a page and records what the widget would show through the
// services.
struct Gate {
    PanelFixture f;
    QWidget page;
    QStringList messages;
    QList<QDialog *> dialogs;
    GateObjectWidget *widget = nullptr;

    explicit Gate(const QByteArray &extra = {})
    {
        // The page carries HangingCaption's layer property, and the image-style test later finds
        // the captions among the page's children.
        page.setProperty(HangingCaption::kLayerProperty, true);
        CanvasServices services = f.services();
        // The widget gets the test clock, so countdown text and ticking follow advance() and set
        // values rather than real time.
        services.clock = f.test.clock;
        // Messages and dialogs are captured instead of shown, so tests can read the messages and
        // inspect or count the dialogs.
        services.showMessage = [this](const QString &text) { messages.append(text); };
        services.showDialog = [this](QDialog *dialog) { dialogs.append(dialog); };
        // The extra bytes go in before the closing brace and must start with a comma. The object's
        // gateId "drive" is what report() prefixes keys with.
        const QByteArray json = R"({"id": "gate-1", "type": "gate", "label": "Driveway", "gateId": "drive")" + extra + "}";
        widget = new GateObjectWidget(PanelFixture::object(json), services, 1.0, &page);
        widget->setGeometry(10, 10, 420, 120);
        page.resize(460, 320);
        page.show();
    }
    // The fixture takes every dialog it was handed and deletes them with itself.
    ~Gate() { qDeleteAll(dialogs); }

    // Merges into the current value map rather than replacing it, so keys from earlier reports
    // stay. Each given key is stored under the gate:drive: prefix.
    void report(const SystemValueMap &values)
    {
        SystemValueMap all = f.values->map();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            all.insert("gate:drive:" + it.key(), it.value());
        f.values->set(all);
    }
    // Whole seconds on the test clock, the unit in which countdownEnds is reported.
    qint64 now() const { return f.test.clock->now().toSecsSinceEpoch(); }
    // Collects just the text of each widget line, in display order.
    QStringList texts() const
    {
        QStringList result;
        for (const GateObjectWidget::Line &line : widget->lines())
            result.append(line.text);
        return result;
    }
};

} // namespace

class TestGateObjectWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsThreeButtonsWithOpenDimmed();
    void showsTheCountdown_data();
    void showsTheCountdown();
    void showsAPendingAutoClose();
    void ticksOnlyWhileACountdownRuns();
    void sendsTheButtonsCommand();
    void showsARefusalAsAMessage();
    void asksWhichActionOnATapWithSeveral();
    void sendsTheOnlyActionOnATap();
    void hangsItsLinesUnderThePicture();
};

void TestGateObjectWidget::showsThreeButtonsWithOpenDimmed()
{
    Gate g;
    // open-stop-close gives three buttons. With the gate already open, the Open button is drawn
    // dimmed.
    g.report({{"state", "open"}, {"controls", "open-stop-close"}});
    const QList<GateActionButton *> buttons = g.widget->actionButtons();
    QCOMPARE(buttons.size(), 3);
    QCOMPARE(buttons.at(0)->toolTip(), u"Open"_s);
    QVERIFY(buttons.at(0)->button().dimmed);
    QVERIFY(buttons.at(0)->isEnabled()); // dimmed, still usable
    QVERIFY(!buttons.at(1)->button().dimmed);
    QCOMPARE(buttons.at(2)->toolTip(), u"Close"_s);
    // The lines are the label, then the state text; the state line carries its own colour.
    QCOMPARE(g.texts(), (QStringList{"Driveway", "Open"}));
    QCOMPARE(g.widget->lines().at(1).color, QColor(0xFFF39C12));
    // The diameter follows the text size (15 × 2.4); on a small screen the
    // circle shrinks but the touch area stays a fingertip wide.
    QCOMPARE(buttons.at(0)->width(), 36);
    // The same object at half scale keeps each button 36 pixels wide, and neighbouring buttons
    // still do not overlap.
    g.widget->setObject(g.widget->object(), 0.5);
    QCOMPARE(g.widget->actionButtons().at(0)->width(), 36);
    QVERIFY(g.widget->actionButtons().at(0)->geometry().right() < g.widget->actionButtons().at(1)->geometry().left());
    // Switched off: no buttons.
    Gate hidden(R"(, "gateShowButtons": false)");
    // With gateShowButtons false, no buttons are made even when controls are reported.
    hidden.report({{"state", "open"}, {"controls", "open-stop-close"}});
    QVERIFY(hidden.widget->actionButtons().isEmpty());
}

void TestGateObjectWidget::showsTheCountdown_data()
{
    QTest::addColumn<qint64>("ahead");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QStringList>("lines");
    // 90 s shows as 1:30. 3700 s is one hour plus 100 s, so it shows as 1:01:40 with an hour
    // field. A moment already 5 s past shows no countdown line at all.
    QTest::newRow("90 s") << qint64(90) << false << QStringList{"Driveway", "Open", "Closes in 1:30"};
    QTest::newRow("3700 s") << qint64(3700) << true << QStringList{"Driveway", "Open", "Closes in 1:01:40"};
    QTest::newRow("past") << qint64(-5) << false << QStringList{"Driveway", "Open"};
}

void TestGateObjectWidget::showsTheCountdown()
{
    QFETCH(qint64, ahead);
    QFETCH(bool, warning);
    QFETCH(QStringList, lines);
    Gate g;
    // countdownEnds is an absolute time in seconds, built from the test clock's now plus the row's
    // offset.
    g.report({{"state", "open"}, {"countdownEnds", double(g.now() + ahead)}, {"warning", warning}});
    QCOMPARE(g.texts(), lines);
    if (lines.size() == 3) {
        // Only a running countdown has a third line, and both its colour and its bold weight
        // follow the warning flag.
        QCOMPARE(g.widget->lines().last().color == QColor(0xFFE74C3C), warning);
        QCOMPARE(g.widget->lines().last().bold, warning);
    }
    // Switched off, nothing counts down.
    Gate off(R"(, "gateShowCountdown": false)");
    // With the countdown display off, a future countdownEnds adds no line and starts no tick.
    off.report({{"state", "open"}, {"countdownEnds", double(off.now() + ahead)}});
    QCOMPARE(off.texts(), (QStringList{"Driveway", "Open"}));
    QVERIFY(!off.widget->isTicking());
}

void TestGateObjectWidget::showsAPendingAutoClose()
{
    Gate g;
    // A pending movement replaces the state text, a pendingBy of auto-close reads as automatic
    // close, and the fault comes last.
    g.report({{"state", "open"}, {"pending", "opening"}, {"pendingBy", "auto-close"}, {"fault", "Photo cell blocked"}});
    QCOMPARE(g.texts(), (QStringList{"Driveway", "Opening...", "automatic close", "Photo cell blocked"}));
    QCOMPARE(g.widget->lines().at(1).color, QColor(0xFF36C5FF));
    // The fault line may wrap onto two lines.
    QCOMPARE(g.widget->lines().at(3).maxLines, 2);
    // state "open" persists from the earlier report. An empty fault drops its line, and any other
    // pendingBy is shown as pressed by that name.
    g.report({{"pending", "closing"}, {"pendingBy", "ana"}, {"fault", ""}});
    QCOMPARE(g.texts(), (QStringList{"Driveway", "Closing...", "pressed by ana"}));
}

void TestGateObjectWidget::ticksOnlyWhileACountdownRuns()
{
    Gate g;
    QVERIFY(!g.widget->isTicking());
    // Three seconds ahead starts the tick and reads 0:03.
    g.report({{"state", "open"}, {"countdownEnds", double(g.now() + 3)}});
    QVERIFY(g.widget->isTicking());
    QCOMPARE(g.texts().last(), u"Closes in 0:03"_s);
    // Moving the test clock changes nothing by itself; only the widget's own next tick notices.
    g.f.test.clock->advance(3s);
    // The next tick finds the moment passed and stops.
    QTRY_VERIFY_WITH_TIMEOUT(!g.widget->isTicking(), 2500);
    // Once the moment has passed, the countdown line is gone and only label and state remain.
    QCOMPARE(g.texts(), (QStringList{"Driveway", "Open"}));
    // A fresh future countdownEnds restarts ticking, and 0, meaning no countdown, stops it.
    g.report({{"countdownEnds", double(g.now() + 60)}});
    QVERIFY(g.widget->isTicking());
    g.report({{"countdownEnds", 0}});
    QVERIFY(!g.widget->isTicking());
}

void TestGateObjectWidget::sendsTheButtonsCommand()
{
    Gate g;
    // The 200 ms delay keeps the command out long enough to observe the busy state.
    g.f.gateway.route("POST", "/api/gate/command",
        FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(200ms));
    // Closed with open-close gives two buttons, Open first.
    g.report({{"state", "closed"}, {"controls", "open-close"}});
    GateActionButton *open = g.widget->actionButtons().first();
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(open->isBusy());
    // While one command is out, the other button is disabled, so the click on it below sends
    // nothing.
    QVERIFY(!g.widget->actionButtons().last()->isEnabled());
    QTest::mouseClick(g.widget->actionButtons().last(), Qt::LeftButton); // blocked meanwhile
    QTRY_VERIFY(!open->isBusy());
    const QList<FakeRequest> sent = g.f.gateway.requests("/api/gate/command");
    QCOMPARE(sent.size(), 1);
    // Exactly one request was sent, naming the gate, the action and the widget's object id.
    QCOMPARE(sent.first().json(), (QJsonObject{{"gateId", "drive"}, {"action", "open"}, {"objectId", "gate-1"}}));
    // A successful command shows no message.
    QVERIFY(g.messages.isEmpty());
}

void TestGateObjectWidget::showsARefusalAsAMessage()
{
    Gate g;
    g.f.gateway.route("POST", "/api/gate/command", FakeReply::json(403, QJsonObject{{"error", "Gate is locked"}}));
    g.report({{"state", "closed"}, {"controls", "toggle"}});
    // press() sends an action without a tap. The 403's error text becomes the message, and the
    // busy state ends.
    g.widget->press(u"toggle"_s);
    QTRY_COMPARE(g.messages, QStringList{u"Gate is locked"_s});
    QVERIFY(!g.widget->isBusy());
}

void TestGateObjectWidget::asksWhichActionOnATapWithSeveral()
{
    // The round style draws the gate as a circle that takes the tap itself.
    Gate g(R"(, "gateStyle": "round")");
    g.f.gateway.route("POST", "/api/gate/command", FakeReply::json(200, QJsonObject{{"success", true}}));
    g.report({{"state", "stopped"}, {"controls", "open-stop-close"}});
    QVERIFY(g.widget->actionButtons().isEmpty()); // the circle is the button
    // Three controls mean a choice, so a tap on the circle hands a GateChoiceDialog to showDialog.
    // A second tap while it is pending adds none.
    QTest::mouseClick(g.widget, Qt::LeftButton, {}, g.widget->rect().center());
    QTest::mouseClick(g.widget, Qt::LeftButton, {}, g.widget->rect().center()); // one dialog at a time
    QCOMPARE(g.dialogs.size(), 1);
    auto *dialog = qobject_cast<GateChoiceDialog *>(g.dialogs.first());
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"Driveway"_s);
    // Each choice in the dialog is a button named gate-choice- followed by the action.
    auto *stop = dialog->findChild<QPushButton *>(u"gate-choice-stop"_s);
    QVERIFY(stop);
    QCOMPARE(stop->text(), u"Stop"_s);
    stop->click();
    QTRY_COMPARE(g.f.gateway.requestCount("/api/gate/command"), 1);
    // The choice's action is what the command carries.
    QCOMPARE(g.f.gateway.requests("/api/gate/command").first().json().value("action").toString(), u"stop"_s);
    // A tap in the corner, outside the circle, does nothing.
    QTest::mouseClick(g.widget, Qt::LeftButton, {}, QPoint(2, 2));
    // The dialog count is unchanged after the corner tap.
    QCOMPARE(g.dialogs.size(), 1);
}

void TestGateObjectWidget::sendsTheOnlyActionOnATap()
{
    Gate g(R"(, "gateStyle": "image")");
    g.f.gateway.route("POST", "/api/gate/command", FakeReply::json(200, QJsonObject{{"success", true}}));
    // A single toggle control needs no choice, so a tap anywhere on the picture sends it at once.
    g.report({{"state", "closed"}, {"controls", "toggle"}});
    QTest::mouseClick(g.widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(g.f.gateway.requestCount("/api/gate/command"), 1);
    QVERIFY(g.dialogs.isEmpty());
    // Without buttons a tap does nothing.
    Gate quiet(R"(, "gateStyle": "image", "gateShowButtons": false)");
    // The quiet widget has the same single control but gateShowButtons false.
    quiet.report({{"state", "closed"}, {"controls", "toggle"}});
    QTest::mouseClick(quiet.widget, Qt::LeftButton, {}, QPoint(5, 5));
    // pump gives a request time to appear before counting none.
    pump(100ms);
    QCOMPARE(quiet.f.gateway.requestCount("/api/gate/command"), 0);
}

void TestGateObjectWidget::hangsItsLinesUnderThePicture()
{
    Gate g(R"(, "gateStyle": "image")");
    // In the image style with a running countdown, the label, the state and the countdown each
    // hang as a caption on the page.
    g.report({{"state", "closed"}, {"countdownEnds", double(g.now() + 90)}});
    const QList<HangingCaption *> captions = g.page.findChildren<HangingCaption *>();
    QCOMPARE(captions.size(), 3);
    QStringList texts;
    for (HangingCaption *caption : captions)
        texts.append(caption->caption().text());
    // The texts are sorted because the order from findChildren is not part of the check.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Closed", "Closes in 1:30", "Driveway"}));
    // Nothing to say: no caption.
    Gate bare(R"(, "gateStyle": "image", "showLabel": false, "gateShowState": false)");
    // With label and state switched off and no countdown reported, there is nothing to hang.
    QVERIFY(bare.page.findChildren<HangingCaption *>().isEmpty());
    // Deleting the widget also removes its captions from the page.
    delete g.widget;
    QVERIFY(g.page.findChildren<HangingCaption *>().isEmpty());
}

QTEST_MAIN(TestGateObjectWidget)
#include "tst_gate_object_widget.moc"
