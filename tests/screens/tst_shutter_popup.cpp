/*
 * Tests for ShutterPopup, each run against a fresh PopupFixture whose fake gateway answers
 * position snapshots and records every write as a "datapoint-type address value" string. Each test
 * builds the popup from a JSON object and the fixture's client, then shows it. Showing it starts a
 * snapshot read, and the tests wait for it with QTRY_* polling before touching the picture. They
 * then drive the named child buttons or the ShutterPicture and compare the recorded writes, the
 * readout label and errorText(). Move writes go to groupAddress, stop writes to
 * shutterStopAddress, and position writes to valueAddress, while the readout is fed from
 * valueFeedbackAddress.
 */
#include "popup_fixture.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/shutter_picture.h"
#include "screens/popups/shutter_popup.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// A roller with every address set; its feedback address 2/2/121 is the key the snapshot rows below
// must use.
const QByteArray kRoller = R"({"id": "s", "type": "roller-shutter", "protocol": "KNX", "label": "West",
    "groupAddress": "2/2/1", "shutterStopAddress": "2/2/11", "valueAddress": "2/2/21", "valueFeedbackAddress": "2/2/121"})";
// A curtain with no feedback address and no label, so its position can only come from a drag and
// its title from the visual type.
const QByteArray kCurtain = R"({"id": "s", "type": "roller-shutter", "protocol": "KNX", "shutterVisualType": "curtain",
    "groupAddress": "2/2/2", "shutterStopAddress": "2/2/12", "valueAddress": "2/2/22"})";

// Looks the readout label up by object name, so renaming it in the popup breaks every test that
// reads the position.
QString readout(const QWidget &popup)
{
    return popup.findChild<QLabel *>(QStringLiteral("shutter-readout"))->text();
}

// Gives the picture a press, two motion events and a release, so the picture sees real movement
// rather than a bare press and release at the same spot.
void drag(QWidget *picture, QPoint from, QPoint to)
{
    QTest::mousePress(picture, Qt::LeftButton, {}, from);
    QTest::mouseMove(picture, (from + to) / 2);
    QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, to);
}
} // namespace

class TestShutterPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromTheSnapshotPosition_data();
    void startsFromTheSnapshotPosition();
    void failedSnapshotLeavesNoPosition();
    void moveAndStopWriteTheirValues();
    void moveButtonsWaitForTheMoveButStopDoesNot();
    void dragSetsThePosition_data();
    void dragSetsThePosition();
    void refusedPositionGoesBack();
    void withoutPositionAddressOnlyMoves();
    void missingAddressesAreNamed();
    void curtainPanelsMeetWhenClosed();
};

void TestShutterPopup::startsFromTheSnapshotPosition_data()
{
    QTest::addColumn<QJsonValue>("knxValues");
    QTest::addColumn<QString>("readout");
    QTest::newRow("feedback value") << QJsonValue(QJsonObject{{"2/2/121", QJsonObject{{"value", 30.4}}}}) << "30";
    QTest::newRow("beyond the range is clamped") << QJsonValue(QJsonObject{{"2/2/121", QJsonObject{{"value", 140}}}})
                                                 << "100";
    QTest::newRow("number as text is no value") << QJsonValue(QJsonObject{{"2/2/121", QJsonObject{{"value", "30"}}}})
                                                << "--";
    QTest::newRow("entry not a map") << QJsonValue(QJsonObject{{"2/2/121", 30}}) << "--";
    QTest::newRow("values not a map") << QJsonValue(QJsonArray{1, 2}) << "--";
    QTest::newRow("no entry") << QJsonValue(QJsonObject()) << "--";
}

void TestShutterPopup::startsFromTheSnapshotPosition()
{
    QFETCH(QJsonValue, knxValues);
    QFETCH(QString, readout);
    PopupFixture f;
    f.snapshot(knxValues);
    ShutterPopup popup(PopupFixture::object(kRoller), f.client);
    popup.show();
    // The snapshot is asked for on show and answered through the event loop, so the popup must
    // still be loading right after show().
    QVERIFY(popup.isLoading());
    QTRY_VERIFY(!popup.isLoading());
    QCOMPARE(::readout(popup), readout);
    QVERIFY(popup.errorText().isEmpty());
}

void TestShutterPopup::failedSnapshotLeavesNoPosition()
{
    PopupFixture f;
    // A 500 on the snapshot request must end loading, leave no position and put the reason after a
    // fixed prefix in errorText().
    f.gateway.route("GET", "/api/telegrams", FakeReply::text(500, "oops"));
    ShutterPopup popup(PopupFixture::object(kRoller), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QCOMPARE(::readout(popup), QStringLiteral("--"));
    QVERIFY(!popup.position());
    QVERIFY(popup.errorText().startsWith(QStringLiteral("Could not read the current position: ")));
}

void TestShutterPopup::moveAndStopWriteTheirValues()
{
    PopupFixture f;
    ShutterPopup popup(PopupFixture::object(kRoller), f.client);
    popup.show();
    // Down writes true on the move address with type 1.008; up writes false on the same address.
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-down")), Qt::LeftButton);
    QTRY_COMPARE(f.writes(), QStringList{"1.008 2/2/1 true"});
    // Move buttons are disabled while a move write is in flight, so the next click would be lost
    // without this wait.
    QTRY_VERIFY(!popup.isMoving());
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-up")), Qt::LeftButton);
    // Waiting for the second write pins the order, so the stop write is recorded last.
    QTRY_COMPARE(f.writes().size(), 2);
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-stop")), Qt::LeftButton);
    QTRY_COMPARE(f.writes(), (QStringList{"1.008 2/2/1 true", "1.008 2/2/1 false", "1.010 2/2/11 true"}));
}

void TestShutterPopup::moveButtonsWaitForTheMoveButStopDoesNot()
{
    PopupFixture f;
    // Every write is answered only after 200 ms, which keeps the down move in flight for the
    // checks that follow.
    f.answerWrites(FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(200ms));
    ShutterPopup popup(PopupFixture::object(kRoller), f.client);
    popup.show();
    auto *down = popup.findChild<PopupButton *>(QStringLiteral("shutter-down"));
    auto *up = popup.findChild<PopupButton *>(QStringLiteral("shutter-up"));
    auto *stop = popup.findChild<PopupButton *>(QStringLiteral("shutter-stop"));
    QTest::mouseClick(down, Qt::LeftButton);
    QVERIFY(popup.isMoving());
    QVERIFY(!down->isEnabled());
    QVERIFY(!up->isEnabled());
    // Stop stays enabled during a move, so it can be sent while the move write is still
    // unanswered.
    QVERIFY(stop->isEnabled());
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY(!popup.isMoving());
    QVERIFY(down->isEnabled());
    QTRY_COMPARE(f.writes().size(), 2);
}

void TestShutterPopup::dragSetsThePosition_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("write");
    // The end point sets the percentage: y = 100 expects 50, and elsewhere y = 180 expects 90. A
    // drag ending at y = 260, past the picture, expects the clamped value 100.
    QTest::newRow("roller half way") << kRoller << QPoint(140, 10) << QPoint(140, 100) << "5.001 2/2/21 50";
    QTest::newRow("roller below the picture closes") << kRoller << QPoint(140, 10) << QPoint(140, 260)
                                                     << "5.001 2/2/21 100";
    // A curtain reads the horizontal end point instead, and a drag from x = 10 to x = 70 expects
    // 25.
    QTest::newRow("curtain by width") << kCurtain << QPoint(10, 100) << QPoint(70, 100) << "5.001 2/2/22 25";
}

void TestShutterPopup::dragSetsThePosition()
{
    QFETCH(QByteArray, object);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, write);
    PopupFixture f;
    ShutterPopup popup(PopupFixture::object(object), f.client);
    popup.show();
    // The drag is only made after loading ends, when the picture holds a starting position.
    QTRY_VERIFY(!popup.isLoading());
    drag(popup.findChild<ShutterPicture *>(), from, to);
    QTRY_COMPARE(f.writes(), QStringList{write});
}

void TestShutterPopup::refusedPositionGoesBack()
{
    PopupFixture f;
    f.snapshot(QJsonObject{{"2/2/121", QJsonObject{{"value", 30}}}});
    // The snapshot gives 30 and the gateway answers the position write with success false.
    f.answerWrites(FakeReply::json(200, QJsonObject{{"success", false}}));
    ShutterPopup popup(PopupFixture::object(kRoller), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    drag(popup.findChild<ShutterPicture *>(), QPoint(140, 10), QPoint(140, 180));
    QTRY_COMPARE(popup.errorText(), QStringLiteral("Write was not accepted by the gateway."));
    // The drag still writes 90 once; the refusal then shows in errorText() and the readout returns
    // to the snapshot's 30.
    QCOMPARE(f.writes(), QStringList{"5.001 2/2/21 90"});
    QCOMPARE(::readout(popup), QStringLiteral("30"));
}

void TestShutterPopup::withoutPositionAddressOnlyMoves()
{
    PopupFixture f;
    // Without valueAddress or a feedback address there is no position: the readout stays "--", a
    // hint names the missing address and drags write nothing, but the move buttons still work.
    ShutterPopup popup(PopupFixture::object(R"({"id": "s", "type": "roller-shutter", "label": "Awning",
                                                "groupAddress": "2/9/1"})"),
                       f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QVERIFY(!popup.hasPosition());
    QCOMPARE(::readout(popup), QStringLiteral("--"));
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("shutter-hint"))->text(),
             QStringLiteral("Set a Value Group address to enable position control"));
    drag(popup.findChild<ShutterPicture *>(), QPoint(140, 10), QPoint(140, 180));
    QCOMPARE(::readout(popup), QStringLiteral("--"));
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-down")), Qt::LeftButton);
    QTRY_COMPARE(f.writes(), QStringList{"1.008 2/9/1 true"});
}

void TestShutterPopup::missingAddressesAreNamed()
{
    PopupFixture f;
    // With no label the title falls back to "Shutter". Up and stop each name their own missing
    // address in errorText() instead of writing.
    ShutterPopup popup(PopupFixture::object(R"({"id": "s", "type": "roller-shutter"})"), f.client);
    popup.show();
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("popup-title"))->text(), QStringLiteral("Shutter"));
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-up")), Qt::LeftButton);
    QCOMPARE(popup.errorText(), QStringLiteral("Set a Move Up/Down group address for this shutter."));
    QTest::mouseClick(popup.findChild<PopupButton *>(QStringLiteral("shutter-stop")), Qt::LeftButton);
    QCOMPARE(popup.errorText(), QStringLiteral("Set a Stop/Step group address for this shutter."));
    // pump lets any queued request reach the fake gateway before the check that nothing was
    // written.
    pump(50ms);
    QVERIFY(f.writes().isEmpty());
}

void TestShutterPopup::curtainPanelsMeetWhenClosed()
{
    // The panel share runs from 0.07 at 0 % up to 0.5 at 100 %, where two panels of half the width
    // meet.
    QCOMPARE(ShutterPicture::curtainPanelShare(100), 0.5);
    QCOMPARE(ShutterPicture::curtainPanelShare(0), 0.07);
    PopupFixture f;
    ShutterPopup popup(PopupFixture::object(kCurtain), f.client);
    // The curtain is chosen by shutterVisualType, although the type is still roller-shutter.
    QVERIFY(popup.isCurtain());
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("popup-title"))->text(), QStringLiteral("Curtain"));
}

QTEST_MAIN(TestShutterPopup)
#include "tst_shutter_popup.moc"
