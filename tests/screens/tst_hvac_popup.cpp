/*
 * Checks HvacPopup against a KNX unit whose state is read from a telegram snapshot once the popup
 * is shown. f.snapshot supplies the values keyed by feedback address, each wrapped as {"value":
 * ...}. While the read is pending, isLoading() is true and the actual temperature reads as an
 * ellipsis. After that, each control writes with its own KNX type: 1.001 for on/off, 5.010 for
 * mode and fan speed, 9.001 for the setpoint. A refused write puts the shown state back to what it
 * was.
 */
#include "popup_fixture.h"

#include "screens/popups/hvac_popup.h"
#include "screens/popups/popup_button.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// Mode buttons exist only for modes given a value, here cool as 3 and heat as 1. The fan speed
// runs from 1 to 3.
const QByteArray kUnit = R"({"id": "h", "type": "hvac", "protocol": "KNX", "label": "Living AC",
    "groupAddress": "3/2/1", "feedbackAddress": "3/2/101", "actualTempFeedbackAddress": "3/2/2",
    "setpointAddress": "3/2/3", "setpointFeedbackAddress": "3/2/103", "modeAddress": "3/2/4",
    "modeFeedbackAddress": "3/2/104", "fanSpeedAddress": "3/2/5", "modeValueCool": 3, "modeValueHeat": 1,
    "fanValueMin": 1, "fanValueMax": 3})";

QString text(const QWidget &popup, const char *name)
{
    return popup.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

PopupButton *button(const QWidget &popup, const char *name)
{
    return popup.findChild<PopupButton *>(QString::fromLatin1(name));
}

// Wraps a value in the {"value": ...} object that each snapshot entry uses.
QJsonObject entry(const QJsonValue &value)
{
    return QJsonObject{{"value", value}};
}
} // namespace

class TestHvacPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromTheSnapshot_data();
    void startsFromTheSnapshot();
    void failedSnapshotShowsDefaultsAndSaysSo();
    void offersOnlyConfiguredModes();
    void writesEachControlInItsType();
    void stepsAreClampedBeforeTheWrite();
    void refusedWritesGoBack();
};

void TestHvacPopup::startsFromTheSnapshot_data()
{
    QTest::addColumn<QJsonObject>("knxValues");
    QTest::addColumn<QString>("setpoint");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<bool>("on");
    // A setpoint of 31.2 is clamped to 30.0, and the actual 21.44 shows with one decimal. A
    // boolean true on the feedback address means on.
    QTest::newRow("above the range") << QJsonObject{{"3/2/103", entry(31.2)}, {"3/2/2", entry(21.44)},
                                                    {"3/2/101", entry(true)}}
                                     << "30.0°" << "21.4°" << true;
    // 21.26 rounds to the nearest half, 21.5, and a numeric 1 also counts as on. An absent actual
    // temperature shows as --°.
    QTest::newRow("to the nearest half") << QJsonObject{{"3/2/103", entry(21.26)}, {"3/2/101", entry(1)}} << "21.5°"
                                         << "--°" << true;
    QTest::newRow("nothing known") << QJsonObject() << "24.0°" << "--°" << false;
    // Values of the wrong JSON type are ignored, leaving the 24.0° default setpoint and the unit
    // off.
    QTest::newRow("wrong types") << QJsonObject{{"3/2/103", entry("22")}, {"3/2/2", entry(false)},
                                                {"3/2/101", entry("on")}}
                                 << "24.0°" << "--°" << false;
}

void TestHvacPopup::startsFromTheSnapshot()
{
    QFETCH(QJsonObject, knxValues);
    QFETCH(QString, setpoint);
    QFETCH(QString, actual);
    QFETCH(bool, on);
    PopupFixture f;
    f.snapshot(knxValues);
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    // Right after show the snapshot has not been answered yet.
    QCOMPARE(text(popup, "hvac-actual"), QStringLiteral("…"));
    QTRY_VERIFY(!popup.isLoading());
    QCOMPARE(text(popup, "hvac-setpoint"), setpoint);
    QCOMPARE(text(popup, "hvac-actual"), actual);
    QCOMPARE(popup.isOn(), on);
    QCOMPARE(button(popup, "state-on")->isSelected(), on);
    QVERIFY(popup.errorText().isEmpty());
}

void TestHvacPopup::failedSnapshotShowsDefaultsAndSaysSo()
{
    PopupFixture f;
    // A dropped connection on the telegram read still ends loading, leaves the defaults and gives
    // an error with a fixed prefix.
    f.gateway.route("GET", "/api/telegrams", FakeReply::dropConnection());
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QCOMPARE(text(popup, "hvac-setpoint"), QStringLiteral("24.0°"));
    QVERIFY(!popup.isOn());
    QVERIFY(popup.errorText().startsWith(QStringLiteral("Could not read the current values: ")));
}

void TestHvacPopup::offersOnlyConfiguredModes()
{
    PopupFixture f;
    f.snapshot(QJsonObject{{"3/2/104", entry(3)}});
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QVERIFY(button(popup, "choice-mode-cool")->isSelected());
    QVERIFY(!button(popup, "choice-mode-heat")->isSelected());
    // Auto and dry have no configured value, so their buttons are not created, and the same holds
    // for the automatic fan speed.
    QVERIFY(!button(popup, "choice-mode-auto"));
    QVERIFY(!button(popup, "choice-mode-dry"));
    QVERIFY(button(popup, "choice-fanspeed-min"));
    QVERIFY(!button(popup, "choice-fanspeed-auto"));

    HvacPopup plain(PopupFixture::object(R"({"id": "h", "type": "hvac"})"), f.client);
    // An object with no addresses or mode values gets only the five fixed buttons.
    QVERIFY(plain.findChildren<PopupButton *>().size() == 5); // close, minus, plus, ON, OFF
}

void TestHvacPopup::writesEachControlInItsType()
{
    PopupFixture f;
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QTest::mouseClick(button(popup, "state-on"), Qt::LeftButton);
    QTRY_COMPARE(f.writes(), QStringList{"1.001 3/2/1 true"});
    QTest::mouseClick(button(popup, "choice-mode-heat"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().size(), 2);
    QTest::mouseClick(button(popup, "choice-fanspeed-max"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().size(), 3);
    QTest::mouseClick(button(popup, "level-plus"), Qt::LeftButton);
    // From the default 24.0, one plus step writes 24.5. Heat writes its configured 1, and the max
    // fan speed writes 3.
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 3/2/1 true", "5.010 3/2/4 1", "5.010 3/2/5 3", "9.001 3/2/3 24.5"}));
    QVERIFY(button(popup, "choice-mode-heat")->isSelected());
}

void TestHvacPopup::stepsAreClampedBeforeTheWrite()
{
    QCOMPARE(HvacPopup::clampSetpoint(31.2), 30.0);
    QCOMPARE(HvacPopup::clampSetpoint(21.26), 21.5);
    // Clamping keeps the setpoint between 16 and 30 and rounds it to the nearest half degree.
    QCOMPARE(HvacPopup::clampSetpoint(15), 16.0);
    PopupFixture f;
    f.snapshot(QJsonObject{{"3/2/103", entry(30)}});
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QTest::mouseClick(button(popup, "level-plus"), Qt::LeftButton);
    // At the top of the range plus still writes, but the clamped 30 rather than 30.5.
    QTRY_COMPARE(f.writes(), QStringList{"9.001 3/2/3 30"});
}

void TestHvacPopup::refusedWritesGoBack()
{
    PopupFixture f;
    f.snapshot(QJsonObject{{"3/2/103", entry(22)}, {"3/2/104", entry(3)}});
    // A 200 reply with success false still counts as a refusal.
    f.answerWrites(FakeReply::json(200, QJsonObject{{"success", false}}));
    HvacPopup popup(PopupFixture::object(kUnit), f.client);
    popup.show();
    QTRY_VERIFY(!popup.isLoading());
    QTest::mouseClick(button(popup, "level-minus"), Qt::LeftButton);
    // 21.5 is shown before the reply arrives, and the refusal puts 22.0 back.
    QCOMPARE(text(popup, "hvac-setpoint"), QStringLiteral("21.5°"));
    QTRY_COMPARE(text(popup, "hvac-setpoint"), QStringLiteral("22.0°"));
    QCOMPARE(popup.errorText(), QStringLiteral("Write was not accepted by the gateway."));
    QTest::mouseClick(button(popup, "choice-mode-heat"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().size(), 2);
    // The heat click is refused, so the mode returns to the snapshot's 3.
    QTRY_COMPARE(popup.mode(), std::optional<double>(3));
    QTest::mouseClick(button(popup, "state-on"), Qt::LeftButton);
    QTRY_COMPARE(f.writes().size(), 3);
    // The refused on leaves the unit shown as off.
    QTRY_VERIFY(!popup.isOn());
}

QTEST_MAIN(TestHvacPopup)
#include "tst_hvac_popup.moc"
