/*
 * Tests for SwitchPopup against PopupFixture's fake gateway. Each press on the ON or OFF button
 * shows the new state at once and passes the value to the fixture's recorder. It then writes the
 * value with type 1.001 to the group address and keeps the popup busy until the answer comes. A
 * refused write puts the state and the reported value back. A missing group address is reported
 * without any write, and the PIN path is tested through the application's own retrying client.
 */
#include "popup_fixture.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/switch_popup.h"
#include "services/gateway/network_http_client.h"
#include "services/gateway/pin_retry_client.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// displayValue 0 makes the pump start OFF.
const QByteArray kPump = R"({"id": "p", "type": "switch", "protocol": "KNX", "label": "Pump", "groupAddress": "1/1/1",
                             "usePopup": true, "displayValue": 0})";

// Finds a PopupButton by object name and clicks it, failing the check when no button has that
// name.
void press(QWidget &popup, const char *name)
{
    auto *button = popup.findChild<PopupButton *>(QString::fromLatin1(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString status(const QWidget &popup)
{
    return popup.findChild<QLabel *>(QStringLiteral("switch-status"))->text();
}
} // namespace

class TestSwitchPopup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onAndOffWriteTheSwitchingValue();
    void refusedWriteIsPutBack_data();
    void refusedWriteIsPutBack();
    void cancelledPinIsARefusal();
    void secondPressWhileInFlightIsIgnored();
    void withoutGroupAddressItSaysSo();
    void titleFallsBackWhenUnlabelled();
};

void TestSwitchPopup::onAndOffWriteTheSwitchingValue()
{
    PopupFixture f;
    // f.recorder() appends each value the popup reports to f.reported, which the tests compare in
    // order.
    SwitchPopup popup(PopupFixture::object(kPump), f.client, f.recorder());
    popup.show();
    QCOMPARE(status(popup), QStringLiteral("OFF"));
    press(popup, "state-off"); // already off: nothing to send
    press(popup, "state-on");
    // Status and the reported value change before the write is answered.
    QCOMPARE(status(popup), QStringLiteral("ON"));
    QCOMPARE(f.reported, QList<double>{1});
    QTRY_COMPARE(f.writes(), QStringList{"1.001 1/1/1 1"});
    // While busy the popup ignores presses, so the next two presses wait for the first write to
    // finish.
    QTRY_VERIFY(!popup.isBusy());
    // Already ON, so this press writes nothing, and only the OFF press adds a write.
    press(popup, "state-on");
    press(popup, "state-off");
    QTRY_COMPARE(f.writes(), (QStringList{"1.001 1/1/1 1", "1.001 1/1/1 0"}));
    QCOMPARE(f.reported, (QList<double>{1, 0}));
    QVERIFY(popup.errorText().isEmpty());
}

void TestSwitchPopup::refusedWriteIsPutBack_data()
{
    // The rows come from the fixture, each with a refusing reply, the message it should produce
    // and whether it counts as an expired session.
    addRefusalRows();
}

void TestSwitchPopup::refusedWriteIsPutBack()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, expired);
    PopupFixture f;
    f.answerWrites(reply);
    SwitchPopup popup(PopupFixture::object(kPump), f.client, f.recorder());
    popup.show();
    // The counter raises f.sessionExpiries once for each time the popup calls the handler.
    popup.setSessionExpiredHandler(f.expiryCounter());
    press(popup, "state-on");
    QTRY_VERIFY(!popup.isBusy());
    QCOMPARE(f.writes(), QStringList{"1.001 1/1/1 1"});
    QVERIFY(!popup.isOn());
    QCOMPARE(status(popup), QStringLiteral("OFF"));
    QCOMPARE(popup.errorText(), message);
    // The page showed the new state at once and is put back.
    QCOMPARE(f.reported, (QList<double>{1, 0}));
    // Only rows marked expired may call the session-expired handler, and they call it exactly
    // once.
    QCOMPARE(f.sessionExpiries, expired ? 1 : 0);
}

void TestSwitchPopup::cancelledPinIsARefusal()
{
    PopupFixture f;
    // The application's client: a PIN refusal asks for the PIN; here the
    // user cancels.
    struct Restore {
        // HttpClientFactory::install returns the maker it replaces; the destructor puts that one
        // back when the test leaves scope, even after a failed check.
        HttpClientFactory::Maker previous;
        ~Restore() { HttpClientFactory::install(previous); }
    } restore{HttpClientFactory::install([] {
        // The maker wraps a real network client in a PinRetryClient whose PIN prompt yields no
        // PIN, which is how a cancel looks to the client.
        return std::make_unique<PinRetryClient>(
            std::make_unique<NetworkHttpClient>(),
            [](const QString &) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
            [](const QString &) {});
    })};
    // A 403 refusal carrying the code "pin-required" is what starts the PIN prompt.
    f.answerWrites(FakeReply::refusal(403, QStringLiteral("pin-required"), QStringLiteral("PIN needed")));
    SwitchPopup popup(PopupFixture::object(kPump), f.client, f.recorder());
    popup.show();
    press(popup, "state-on");
    QTRY_VERIFY(!popup.isBusy());
    QCOMPARE(popup.errorText(), QStringLiteral("PIN required - action cancelled."));
    QVERIFY(!popup.isOn());
    QCOMPARE(f.reported, (QList<double>{1, 0}));
}

void TestSwitchPopup::secondPressWhileInFlightIsIgnored()
{
    PopupFixture f;
    // Writes are answered after 150 ms, so the OFF press lands while ON is still in flight.
    f.answerWrites(FakeReply::json(200, QJsonObject{{"success", true}}).afterDelay(150ms));
    SwitchPopup popup(PopupFixture::object(kPump), f.client, f.recorder());
    popup.show();
    press(popup, "state-on");
    press(popup, "state-off");
    QTRY_VERIFY(!popup.isBusy());
    QCOMPARE(f.writes(), QStringList{"1.001 1/1/1 1"});
    // The ignored OFF press neither wrote nor changed the state.
    QVERIFY(popup.isOn());
}

void TestSwitchPopup::withoutGroupAddressItSaysSo()
{
    PopupFixture f;
    SwitchPopup popup(PopupFixture::object(R"({"id": "p", "type": "switch", "label": "Pump"})"), f.client,
                      f.recorder());
    popup.show();
    press(popup, "state-on");
    QCOMPARE(popup.errorText(), QStringLiteral("Set a group address for Pump."));
    QVERIFY(!popup.isOn());
    QVERIFY(f.reported.isEmpty());
    // pump gives any stray request time to arrive before the check that none was sent.
    pump(50ms);
    QVERIFY(f.writes().isEmpty());

    // Without a label the message says "this switch" instead of a name.
    SwitchPopup unlabelled(PopupFixture::object(R"({"id": "p", "type": "switch"})"), f.client, f.recorder());
    unlabelled.show();
    press(unlabelled, "state-on");
    QCOMPARE(unlabelled.errorText(), QStringLiteral("Set a group address for this switch."));
}

void TestSwitchPopup::titleFallsBackWhenUnlabelled()
{
    PopupFixture f;
    // A label of spaces counts as missing, and an empty recorder is accepted.
    SwitchPopup popup(PopupFixture::object(R"({"id": "p", "type": "switch", "label": "  "})"), f.client, {});
    popup.show();
    QCOMPARE(popup.findChild<QLabel *>(QStringLiteral("popup-title"))->text(), QStringLiteral("Switch"));
}

QTEST_MAIN(TestSwitchPopup)
#include "tst_switch_popup.moc"
