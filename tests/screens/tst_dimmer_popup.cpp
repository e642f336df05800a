/*
 * Drives DimmerPopup through a PopupFixture and checks the KNX writes it queues, each read back
 * from f.writes() as "type address value": a 1.001 switch write to the group address and a 5.001
 * level write to the value address. Each test builds the popup from JSON and clicks or drags its
 * child widgets, found by object name. It then waits with QTRY_* or pump, because writes leave
 * asynchronously. f.reported collects the levels the popup passes to the recorder, so a test can
 * check both the level shown at once and any roll-back after a refusal.
 */
#include "popup_fixture.h"

#include "screens/popups/dimmer_popup.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_slider.h"

#include <QLabel>
#include <QTest>

#include <cmath>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// The extra text is pasted just before the closing brace, so it must begin with a comma. The
// default empty string yields the bare object, with group address 1/2/1 and value address 1/2/21.
QByteArray lamp(const char *extra = "")
{
    return QByteArray(R"({"id": "d", "type": "dimmer-light", "protocol": "KNX", "label": "Lamp", "groupAddress": "1/2/1",
                         "valueAddress": "1/2/21")") + extra + "}";
}

// Any child widget with that object name will do. If none is found, QVERIFY fails the test and
// returns from this helper before the click. The click lands on the widget's centre.
void press(QWidget &popup, const char *name)
{
    auto *button = popup.findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The x at which the slider shows `percent`.
int sliderX(const PopupSlider &slider, double percent)
{
    // Assumes a 10-pixel margin on each side. At width 220 and 50 %: 10 + 200 * 0.5 + 0.5 = 110.5,
    // truncated to 110. The added 0.5 rounds non-negative positions to the nearest pixel.
    return int(10 + (slider.width() - 20) * percent / 100.0 + 0.5);
}
} // namespace

class TestDimmerPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromTheShownLevel_data();
    void startsFromTheShownLevel();
    void onFromZeroSwitchesAndSetsFullLevel();
    void offOnlySwitches();
    void stepsByFive();
    void dragIsPacedAndReleaseSendsTheFinalLevel();
    void refusedWritePutsTheLastAcceptedLevelBack_data();
    void refusedWritePutsTheLastAcceptedLevelBack();
    void withoutValueAddressTheSliderStillMoves();
};

void TestDimmerPopup::startsFromTheShownLevel_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<double>("draft");
    QTest::addColumn<QString>("readout");
    // 42.4 stays unrounded in the draft but reads as 42%. A missing displayValue starts at full,
    // and out-of-range values are clamped to 100 or 0.
    QTest::newRow("shown level") << QByteArray(R"(, "displayValue": 42.4)") << 42.4 << "42%";
    QTest::newRow("no value yet") << QByteArray() << 100.0 << "100%";
    QTest::newRow("above the range") << QByteArray(R"(, "displayValue": 250)") << 100.0 << "100%";
    QTest::newRow("below the range") << QByteArray(R"(, "displayValue": -3)") << 0.0 << "0%";
}

void TestDimmerPopup::startsFromTheShownLevel()
{
    QFETCH(QByteArray, extra);
    QFETCH(double, draft);
    QFETCH(QString, readout);
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(extra.constData())), f.client, f.recorder());
    QCOMPARE(popup.draftValue(), draft);
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("level-value"))->text(), readout);
    // The ON button is selected exactly when the starting level is above zero, so it is selected
    // in three rows and not in the last.
    QCOMPARE(popup.findChild<PopupButton *>(QStringLiteral("state-on"))->isSelected(), draft > 0);
}

void TestDimmerPopup::onFromZeroSwitchesAndSetsFullLevel()
{
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(R"(, "displayValue": 0)")), f.client, f.recorder());
    popup.show();
    press(popup, "state-on");
    QCOMPARE(popup.draftValue(), 100.0);
    // Switching on from 0 sends the switch first, then the level write at 100, and reports 100
    // once.
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 1/2/1 1", "5.001 1/2/21 100"}));
    QCOMPARE(f.reported, QList<double>{100});
}

void TestDimmerPopup::offOnlySwitches()
{
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(R"(, "displayValue": 60)")), f.client, f.recorder());
    popup.show();
    press(popup, "state-off");
    QCOMPARE(popup.draftValue(), 0.0);
    QTRY_COMPARE(f.writes(), QStringList{"1.001 1/2/1 0"});
    // Waiting 50 ms after the first write shows that no level write follows the switch-off, while
    // the slider still drops to 0.
    pump(50ms);
    QCOMPARE(f.writes().size(), 1);
    QCOMPARE(popup.findChild<PopupSlider *>(QStringLiteral("level-slider"))->value(), 0.0);
}

void TestDimmerPopup::stepsByFive()
{
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(R"(, "displayValue": 3)")), f.client, f.recorder());
    popup.show();
    press(popup, "level-minus");
    // From 3, minus clamps at 0 instead of going to -2, and a zero level also sends the switch
    // off.
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 1/2/1 0", "5.001 1/2/21 0"}));
    // Clearing the recorded requests lets the next QTRY_COMPARE see only the writes caused by the
    // plus press.
    f.gateway.clearRequests();
    press(popup, "level-plus");
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 1/2/1 1", "5.001 1/2/21 5"}));
    QCOMPARE(popup.draftValue(), 5.0);
}

void TestDimmerPopup::dragIsPacedAndReleaseSendsTheFinalLevel()
{
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(R"(, "displayValue": 0)")), f.client, f.recorder());
    // A wide popup keeps each percent on its own pixel, so every move from 11 to 60 reaches a
    // distinct level.
    popup.resize(800, 480);
    popup.show();
    auto *slider = popup.findChild<PopupSlider *>(QStringLiteral("level-slider"));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(sliderX(*slider, 10), y));
    // A quick drag: the first position goes at once, the rest waits for
    // the pace, and the release carries the final level.
    for (int percent = 11; percent <= 60; ++percent)
        QTest::mouseMove(slider, QPoint(sliderX(*slider, percent), y));
    QCOMPARE(popup.draftValue(), slider->value());
    // The expected last level is read from where the moves left the slider, before release, rather
    // than assumed to be 60.
    const int finalLevel = int(std::lround(slider->value()));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(sliderX(*slider, 60), y));
    QTRY_COMPARE(f.writes().size(), 3);
    // After a further 200 ms there are still exactly three writes: the pressed level 10 at once,
    // then on release the switch and the final level. The paced moves in between add no write of
    // their own.
    pump(200ms);
    const QStringList writes = f.writes();
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes[0], QStringLiteral("5.001 1/2/21 10"));
    QCOMPARE(writes[1], QStringLiteral("1.001 1/2/1 1"));
    QCOMPARE(writes[2], QStringLiteral("5.001 1/2/21 %1").arg(finalLevel));
    QCOMPARE(f.reported.last(), slider->value());
}

void TestDimmerPopup::refusedWritePutsTheLastAcceptedLevelBack_data()
{
    // The rows come from the fixture and give the refusing reply, the expected message and whether
    // the refusal counts as a session expiry.
    addRefusalRows();
}

void TestDimmerPopup::refusedWritePutsTheLastAcceptedLevelBack()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, expired);
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(lamp(R"(, "displayValue": 40)")), f.client, f.recorder());
    popup.setSessionExpiredHandler(f.expiryCounter());
    popup.show();
    press(popup, "level-plus");
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 1/2/1 1", "5.001 1/2/21 45"}));
    QCOMPARE(popup.draftValue(), 45.0);

    // From here on, every write is answered with the row's refusing reply.
    f.answerWrites(reply);
    f.gateway.clearRequests();
    press(popup, "level-plus");
    QTRY_COMPARE(popup.errorText(), message);
    QCOMPARE(f.writes().first(), QStringLiteral("1.001 1/2/1 1"));
    QCOMPARE(popup.draftValue(), 45.0);
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("level-value"))->text(), QStringLiteral("45%"));
    // 45 was reported on the accepted press, 50 at once on the refused one, then 45 again when the
    // popup rolled back.
    QCOMPARE(f.reported, (QList<double>{45, 50, 45}));
    QCOMPARE(f.sessionExpiries, expired ? 1 : 0);
}

void TestDimmerPopup::withoutValueAddressTheSliderStillMoves()
{
    PopupFixture f;
    DimmerPopup popup(PopupFixture::object(R"({"id": "d", "type": "dimmer-light", "label": "Lamp", "groupAddress": "1/2/1",
                                               "displayValue": 0})"),
                      f.client, f.recorder());
    popup.show();
    auto *slider = popup.findChild<PopupSlider *>(QStringLiteral("level-slider"));
    const int y = slider->height() / 2;
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(sliderX(*slider, 20), y));
    QTest::mouseMove(slider, QPoint(sliderX(*slider, 70), y));
    QVERIFY(slider->value() > 60);
    // With no value address the slider still follows the drag, and the error names the object's
    // label.
    QCOMPARE(popup.errorText(), QStringLiteral("Set a value group address for Lamp."));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(sliderX(*slider, 70), y));
    // Release can only send the switch write, and the error stays afterwards.
    QTRY_COMPARE(f.writes(), QStringList{"1.001 1/2/1 1"});
    QCOMPARE(popup.errorText(), QStringLiteral("Set a value group address for Lamp."));
    QVERIFY(popup.draftValue() > 60);
}

QTEST_MAIN(TestDimmerPopup)
#include "tst_dimmer_popup.moc"
