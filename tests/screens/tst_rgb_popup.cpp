/*
 * Drives RgbPopup against a PopupFixture that records every gateway write as a string of type,
 * group address and value. Each test builds a popup from a JSON lamp object and waits for its
 * loading to finish. It then uses the wheel, the buttons or a direct call, and checks both the
 * popup's state and the writes the fixture saw. Several tests sort the writes, because the three
 * colour channels are sent together and may arrive in any order.
 */
#include "popup_fixture.h"

#include "screens/popups/color_wheel.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_slider.h"
#include "screens/popups/rgb_popup.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// An RGBW lamp that has a switching group address, a white channel with its own feedback address,
// and a starting level of 80.
const QByteArray kStrip = R"({"id": "r", "type": "rgb-lamp", "protocol": "KNX", "label": "Strip", "rgbType": "RGBW",
    "groupAddress": "1/4/3", "redAddress": "1/4/43", "greenAddress": "1/4/44", "blueAddress": "1/4/45",
    "whiteAddress": "1/4/46", "whiteFeedbackAddress": "1/4/146", "displayValue": 80})";
// Only the three colour addresses: no group address, no white channel, no label and no level.
const QByteArray kBare = R"({"id": "r", "type": "rgb-lamp", "protocol": "KNX", "redAddress": "1/4/43",
    "greenAddress": "1/4/44", "blueAddress": "1/4/45"})";

// Looks the button up by object name and returns null if the popup has none, which the tests then
// dereference.
PopupButton *button(const QWidget &popup, const char *name)
{
    return popup.findChild<PopupButton *>(QString::fromLatin1(name));
}

// The channels go out side by side, so their order is not fixed.
QStringList sortedWrites(const PopupFixture &f)
{
    QStringList writes = f.writes();
    writes.sort();
    return writes;
}
} // namespace

class TestRgbPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromTheLevelAndTheSnapshot_data();
    void startsFromTheLevelAndTheSnapshot();
    void wheelSendsTheColourWhenLifted();
    void powerWithGroupAddressSwitches();
    void powerOffWithoutGroupAddressDarkensEachChannel();
    void refusedColourGoesBack();
    void missingAddressesAreNamed();
};

void TestRgbPopup::startsFromTheLevelAndTheSnapshot_data()
{
    QTest::addColumn<QJsonValue>("knxValues");
    QTest::addColumn<double>("white");
    // The white level comes only from a numeric value at the white feedback address. A numeric
    // string or a snapshot that is not an object leaves it at 0.
    QTest::newRow("white feedback") << QJsonValue(QJsonObject{{"1/4/146", QJsonObject{{"value", 30}}}}) << 30.0;
    QTest::newRow("white as text") << QJsonValue(QJsonObject{{"1/4/146", QJsonObject{{"value", "30"}}}}) << 0.0;
    QTest::newRow("values not a map") << QJsonValue("none") << 0.0;
}

void TestRgbPopup::startsFromTheLevelAndTheSnapshot()
{
    QFETCH(QJsonValue, knxValues);
    QFETCH(double, white);
    PopupFixture f;
    // The snapshot must be set before the popup is built, because the load that starts on show
    // reads it.
    f.snapshot(knxValues);
    RgbPopup popup(PopupFixture::object(kStrip), f.client);
    popup.show();
    // Loading is still under way straight after show(), and QTRY_VERIFY then waits for it to end.
    QVERIFY(popup.isLoading());
    QTRY_VERIFY(!popup.isLoading());
    QCOMPARE(popup.brightness(), 80.0);
    QCOMPARE(popup.white(), white);
    // No colour is given, so the popup starts at hue 0 with full saturation.
    QCOMPARE(popup.hue(), 0.0);
    QCOMPARE(popup.saturation(), 100.0);
    QVERIFY(popup.findChild<PopupSlider *>(QStringLiteral("white-slider")));
    // Any level above zero counts as on.
    QCOMPARE(button(popup, "rgb-power")->text(), QStringLiteral("ON"));
}

void TestRgbPopup::wheelSendsTheColourWhenLifted()
{
    PopupFixture f;
    RgbPopup popup(PopupFixture::object(kStrip), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    auto *wheel = popup.findChild<ColorWheel *>();
    // In the wheel's own coordinates, past the knob's margin.
    const QPoint origin(ColorWheel::kMargin, ColorWheel::kMargin);
    // A press and two drags end straight below the press point.
    QTest::mousePress(wheel, Qt::LeftButton, {}, origin + QPoint(100, 100));
    QTest::mouseMove(wheel, origin + QPoint(150, 150));
    QTest::mouseMove(wheel, origin + QPoint(100, 200)); // a quarter turn: hue 90, full saturation
    // Nothing may be written while the finger is still down.
    pump(30ms);
    QVERIFY(f.writes().isEmpty());
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, origin + QPoint(100, 200));
    QCOMPARE(popup.hue(), 90.0);
    QCOMPARE(popup.saturation(), 100.0);
    // hsv(90, 100, 80) = (40, 80, 0) percent.
    QTRY_COMPARE(sortedWrites(f), (QStringList{"5.001 1/4/43 40", "5.001 1/4/44 80", "5.001 1/4/45 0"}));
    QVERIFY(popup.errorText().isEmpty());
}

void TestRgbPopup::powerWithGroupAddressSwitches()
{
    PopupFixture f;
    RgbPopup popup(PopupFixture::object(kStrip), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QTest::mouseClick(button(popup, "rgb-power"), Qt::LeftButton);
    // The level and the label change at once, before the write to the group address is answered.
    QCOMPARE(popup.brightness(), 0.0);
    QCOMPARE(button(popup, "rgb-power")->text(), QStringLiteral("OFF"));
    QTRY_COMPARE(f.writes(), QStringList{"1.001 1/4/3 false"});
    QTest::mouseClick(button(popup, "rgb-power"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().last(), QStringLiteral("1.001 1/4/3 true"));
    // Switching back on sets the level to 1, not to the 80 it had before.
    QCOMPARE(popup.brightness(), 1.0);
}

void TestRgbPopup::powerOffWithoutGroupAddressDarkensEachChannel()
{
    PopupFixture f;
    RgbPopup popup(PopupFixture::object(kBare), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QVERIFY(!popup.findChild<PopupSlider *>(QStringLiteral("white-slider")));
    // Without a group address, power off writes 0 to each colour channel instead of one switch
    // command.
    QTest::mouseClick(button(popup, "rgb-power"), Qt::LeftButton);
    QTRY_COMPARE(sortedWrites(f), (QStringList{"5.001 1/4/43 0", "5.001 1/4/44 0", "5.001 1/4/45 0"}));
}

void TestRgbPopup::refusedColourGoesBack()
{
    PopupFixture f;
    RgbPopup popup(PopupFixture::object(kStrip), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    // This route replaces the fixture's reply for later writes only; the load has already
    // finished.
    f.gateway.route("POST", "/knx/write", [](const FakeRequest &request) {
        // Only the green channel is refused: one refusal is enough.
        const bool green = request.json().value("groupAddress").toString() == QStringLiteral("1/4/44");
        return FakeReply::json(200, QJsonObject{{"success", !green}});
    });
    // The minus button lowers the level by 5, from 80 to 75, before any reply arrives.
    QTest::mouseClick(button(popup, "level-minus"), Qt::LeftButton);
    QCOMPARE(popup.brightness(), 75.0);
    QTRY_COMPARE(popup.errorText(), QStringLiteral("Write was not accepted by the gateway."));
    QCOMPARE(popup.brightness(), 80.0);
    // All three channels are still written even though only green is refused, and the level goes
    // back to 80.
    QCOMPARE(f.writes().size(), 3);
}

void TestRgbPopup::missingAddressesAreNamed()
{
    PopupFixture f;
    RgbPopup popup(PopupFixture::object(R"({"id": "r", "type": "rgb-lamp", "label": "Strip", "rgbType": "RGBW"})"),
                   f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    // Apply stops at the check for colour addresses and names the lamp by its label.
    QTest::mouseClick(button(popup, "rgb-apply"), Qt::LeftButton);
    QCOMPARE(popup.errorText(), QStringLiteral("Set RGB group addresses for Strip."));
    popup.sendWhite(40);
    QCOMPARE(popup.errorText(), QStringLiteral("Set a white group address for Strip."));
    // The pump gives any write that had been sent time to reach the fixture, and none does.
    pump(50ms);
    QVERIFY(f.writes().isEmpty());
}

QTEST_MAIN(TestRgbPopup)
#include "tst_rgb_popup.moc"
