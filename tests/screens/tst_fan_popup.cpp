/*
 * Checks how FanPopup maps a speed to a preset level and which KNX writes it sends for four-speed,
 * custom and triac fans, using the same PopupFixture recorder as the dimmer tests. A four-speed
 * fan shows preset level buttons and writes to the converted speed address. The custom fan here
 * shows a slider and uses the value address. The group address, when given, carries the on/off
 * switch; without it, on and off travel as speed writes.
 */
#include "popup_fixture.h"

#include "screens/popups/fan_popup.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_slider.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// A null controller leaves fanControllerType out entirely. extra is pasted before the closing
// brace and must begin with a comma.
QByteArray fan(const char *controller, const char *extra)
{
    QByteArray json = R"({"id": "f", "type": "ceiling-fan", "protocol": "KNX", "label": "Fan", "valueAddress": "3/2/21",
                         "convertedSpeedAddress": "3/2/121")";
    if (controller)
        json += QByteArray(R"(, "fanControllerType": ")") + controller + "\"";
    return json + extra + "}";
}

PopupButton *button(const QWidget &popup, const char *name)
{
    return popup.findChild<PopupButton *>(QString::fromLatin1(name));
}

// Dereferences the found label directly, so the popup must have a fan-readout child.
QString readout(const QWidget &popup)
{
    return popup.findChild<QLabel *>(QStringLiteral("fan-readout"))->text();
}
} // namespace

class TestFanPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void levelsFollowTheSpeed_data();
    void levelsFollowTheSpeed();
    void fourSpeedRunsInLevels();
    void customFanShowsItsPresets();
    void withoutGroupAddressSpeedCarriesOnAndOff();
    void refusedSpeedGoesBack();
    void missingSpeedAddressIsNamed();
};

void TestFanPopup::levelsFollowTheSpeed_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<int>("level");
    // The level boundaries lie between 25.2 and 25.3 and between 75.4 and 75.5, and a speed of 0
    // gives level 0.
    QTest::newRow("off") << 0.0 << 0;
    QTest::newRow("first") << 25.2 << 1;
    QTest::newRow("second") << 25.3 << 2;
    QTest::newRow("third") << 75.4 << 3;
    QTest::newRow("fourth") << 75.5 << 4;
}

void TestFanPopup::levelsFollowTheSpeed()
{
    QFETCH(double, speed);
    QFETCH(int, level);
    QCOMPARE(FanPopup::levelOf(speed), level);
}

void TestFanPopup::fourSpeedRunsInLevels()
{
    PopupFixture f;
    FanPopup popup(PopupFixture::object(fan("four-speed", R"(, "groupAddress": "3/2/20", "displayValue": 60)")), f.client,
                   f.recorder());
    popup.show();
    // A four-speed fan gets no slider, and a displayed 60 selects preset 3.
    QVERIFY(!popup.findChild<PopupSlider *>());
    QVERIFY(button(popup, "preset-3")->isSelected());
    QCOMPARE(readout(popup), QStringLiteral("Level 3"));
    QTest::mouseClick(button(popup, "preset-2"), Qt::LeftButton);
    // Preset 2 switches on through the group address and writes 50 to the converted speed address,
    // not the value address.
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 3/2/20 1", "5.001 3/2/121 50"}));
    QCOMPARE(f.reported, QList<double>{50});
    QTest::mouseClick(button(popup, "preset-off"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().size(), 3);
    // Off writes only the switch, as the third write overall, and the readout changes to Off.
    QCOMPARE(f.writes().last(), QStringLiteral("1.001 3/2/20 0"));
    QCOMPARE(readout(popup), QStringLiteral("Off"));
}

void TestFanPopup::customFanShowsItsPresets()
{
    PopupFixture f;
    FanPopup popup(PopupFixture::object(fan(nullptr, R"(, "displayValue": 40)")), f.client, f.recorder());
    // Without fanControllerType the controller reads as custom, which brings the slider. A speed
    // of 40 selects the low preset and not the medium one.
    QCOMPARE(popup.controller(), QStringLiteral("custom"));
    QVERIFY(popup.findChild<PopupSlider *>());
    QVERIFY(button(popup, "preset-low")->isSelected());
    QVERIFY(!button(popup, "preset-medium")->isSelected());
    QCOMPARE(readout(popup), QStringLiteral("40%"));
    // Other than four-speed, the value address comes first.
    QCOMPARE(popup.speedAddress(), QStringLiteral("3/2/21"));
}

void TestFanPopup::withoutGroupAddressSpeedCarriesOnAndOff()
{
    PopupFixture f;
    FanPopup popup(PopupFixture::object(fan("triac", R"(, "displayValue": 30)")), f.client, f.recorder());
    popup.show();
    QTest::mouseClick(button(popup, "state-off"), Qt::LeftButton);
    // With no group address, off and on go as speed writes of 0 and 100 to the value address, and
    // both values are reported.
    QTRY_COMPARE(f.writes(), QStringList{"5.001 3/2/21 0"});
    QTest::mouseClick(button(popup, "state-on"), Qt::LeftButton);
    QTRY_COMPARE(f.writes(), (QStringList{"5.001 3/2/21 0", "5.001 3/2/21 100"}));
    QCOMPARE(f.reported, (QList<double>{0, 100}));
}

void TestFanPopup::refusedSpeedGoesBack()
{
    PopupFixture f;
    // The refusal is set up before the popup exists, so the very first write is refused with a
    // bare 500.
    f.answerWrites(FakeReply::json(500, QJsonObject()));
    FanPopup popup(PopupFixture::object(fan("triac", R"(, "groupAddress": "3/2/20", "displayValue": 50)")), f.client,
                   f.recorder());
    popup.show();
    QTest::mouseClick(button(popup, "level-plus"), Qt::LeftButton);
    // Plus raises 50 to 60 at once. After the refusal the draft and the reports return to 50, and
    // preset 2 is selected again, since 50 falls in level 2.
    QCOMPARE(popup.draftValue(), 60.0);
    QTRY_COMPARE(popup.errorText(), QStringLiteral("Write was not accepted by the gateway."));
    QCOMPARE(popup.draftValue(), 50.0);
    QCOMPARE(f.reported, (QList<double>{60, 50}));
    QVERIFY(button(popup, "preset-2")->isSelected());
}

void TestFanPopup::missingSpeedAddressIsNamed()
{
    PopupFixture f;
    FanPopup popup(PopupFixture::object(R"({"id": "f", "type": "ceiling-fan", "fanControllerType": "four-speed",
                                            "displayValue": 0})"),
                   f.client, f.recorder());
    popup.show();
    QTest::mouseClick(button(popup, "preset-1"), Qt::LeftButton);
    // The error is set at once, before any network round trip.
    QCOMPARE(popup.errorText(), QStringLiteral("Set a Speed address for this fan."));
    // Nothing reached the fan, so the popup shows it as it was.
    QCOMPARE(popup.draftValue(), 0.0);
    // Waiting 50 ms confirms that no write was queued later either.
    pump(50ms);
    QVERIFY(f.writes().isEmpty());
}

QTEST_MAIN(TestFanPopup)
#include "tst_fan_popup.moc"
