/*
 * Tests ConnectionScreen: its static helpers that turn a typed address into a local base URL, take
 * the host from a URL and recognise the demo login, and the sign-in form driven through its named
 * child widgets against fake gateways. SignInRig pushes one screen into a navigator; its
 * GatewayClient starts from the given settings, or from the fake gateway's local URL when none are
 * given, and openQuietly turns off the automatic resume so only the test's own actions reach the
 * gateway. Approval polls run every 20 ms, but the approval deadline is reached by advancing the
 * context's fake clock. Results are read from the navigator's top screen, the screen's message and
 * busy and waiting state, the saved settings and secrets, and the requests the fake gateway
 * recorded.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "services/demo/demo_gateway_client.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// The fake gateways route these paths and count requests by them.
const QByteArray kLoginPath = "/api/auth/login";
const QByteArray kSessionPath = "/api/auth/me";

QJsonObject pendingApproval()
{
    // The body of a 202 reply that keeps the screen waiting for approval.
    return QJsonObject{{QStringLiteral("pendingApproval"), true}, {QStringLiteral("requestSecret"), QStringLiteral("enrol-1")}};
}

QJsonObject refusal(const QString &text)
{
    return QJsonObject{{QStringLiteral("error"), text}};
}

// Polls quickly; the deadline stays the real one and is reached by moving
// the fake clock.
ConnectionScreenTiming quickPolls()
{
    // Everything but the poll interval keeps the screen's defaults.
    ConnectionScreenTiming timing;
    timing.approvalPollInterval = 20ms;
    return timing;
}

// One sign-in screen in a navigator, signing in to a fake gateway on loopback.
struct SignInRig {
    GatewayTestContext test;
    FakeGateway gateway;
    RootNavigator navigator;
    // A QPointer becomes null when the screen is deleted, so tests can wait for the dashboard to
    // replace it.
    QPointer<ConnectionScreen> screen;

    void open(ConnectionScreenOptions options = {}, ConnectionScreenTiming timing = quickPolls(),
              std::optional<ConnectionSettings> clientSettings = std::nullopt)
    {
        // Without explicit settings the client points at this rig's fake gateway in local mode.
        const ConnectionSettings settings = clientSettings.value_or(localSettings(gateway.baseUrl()));
        screen = new ConnectionScreen(std::make_unique<GatewayClient>(settings, test.context()), std::move(options),
                                      timing);
        navigator.push(screen);
        // Sized after the push, so the screen is laid out at a touch-panel size.
        navigator.resize(1280, 800);
    }

    void openQuietly(std::optional<ConnectionSettings> clientSettings = std::nullopt)
    {
        // With the resume suppressed, no stored token or remembered login is tried when the screen
        // opens.
        open(ConnectionScreenOptions{.suppressAutoResume = true}, quickPolls(), std::move(clientSettings));
    }

    template<typename Widget = QLineEdit>
    Widget *find(const char *name) const
    {
        // Looks up by object name; null if no child has that name and type, so a renamed widget
        // makes the test fail.
        return screen->findChild<Widget *>(QLatin1String(name));
    }

    void type(const QString &username, const QString &password) const
    {
        find("connection-username")->setText(username);
        find("connection-password")->setText(password);
    }

    void pressConnect() const { find<QPushButton>("connection-connect")->click(); }

    DashboardScreen *dashboard() const { return qobject_cast<DashboardScreen *>(navigator.top()); }

    void rememberCredentials(const QString &mode, const QString &username, const QString &password) const
    {
        // Keys end in the mode, so credentials remembered for "cloud" are stored apart from
        // "local" ones.
        test.preferences->setValue(QStringLiteral("gateway_remembered_username_v1_") + mode, username);
        test.secrets->set(QStringLiteral("gateway_remembered_password_v1_") + mode, password);
    }

    void storeToken(const QString &token) const
    {
        test.secrets->set(kTokenLocal, token);
    }

    // Lets the screen's start run and the network settle without asking for
    // anything in particular.
    void settle() const { pump(150ms); }
};

} // namespace

class TestConnectionScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void hostToLocalBaseUrl_data();
    void hostToLocalBaseUrl();
    void hostOnly_data();
    void hostOnly();
    void isDemoLogin_data();
    void isDemoLogin();

    void formIsTouchFriendlyAndStartsFromTheSettings();
    void returnKeyWalksDownTheFormAndSubmits();
    void connectSuccessOpensTheDashboard();
    void autoModeSignsInOnTheLocalGateway();
    void cloudModeSignsInAtTheRankedRelay();
    void aSecondRedirectIsShownAsAnUnresolvedRegion();
    void aRedirectedSessionIsRememberedWhereItLives();
    void connectFailuresAreShownRed_data();
    void connectFailuresAreShownRed();
    void busyWhileSigningIn();
    void pendingApprovalPollsUntilApproved();
    void approvalDeadlineLeavesConnectUsable();
    void secondConnectWhileWaitingStartsNoSecondLoop();
    void closingTheScreenEndsTheWait();
    void demoCredentialsOpenTheDemo_data();
    void demoCredentialsOpenTheDemo();
    void tryDemoOpensTheDemo();
    void cloudModeKeepsTheLocalAddress_data();
    void cloudModeKeepsTheLocalAddress();
    void choosingASegmentSavesNothing();
    void resumeOnOpening_data();
    void resumeOnOpening();
    void borrowedCredentialsThatFailAskForThisServersLogin();
    void initialMessageIsShownRedAndNothingIsTried();
    void suppressedResumeTriesNothing();
};

void TestConnectionScreen::initTestCase()
{
    // Standard paths point at test locations, so the test does not touch the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    initAppResources();
}

void TestConnectionScreen::hostToLocalBaseUrl_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // A bare address gets the http scheme and port 3127.
    QTest::newRow("bare address") << "192.168.1.20" << "http://192.168.1.20:3127";
    QTest::newRow("spaces around") << "  192.168.1.20 " << "http://192.168.1.20:3127";
    // The scheme becomes http and the path is dropped, but a typed port is kept.
    QTest::newRow("https, port and path") << "https://10.0.0.2:8080/x" << "http://10.0.0.2:8080";
    QTest::newRow("port typed without scheme") << "10.0.0.2:8443" << "http://10.0.0.2:8443";
    QTest::newRow("host name") << "gateway.local" << "http://gateway.local:3127";
    // IPv6 hosts keep their brackets so the port stays separate.
    QTest::newRow("ipv6 keeps its brackets") << "[fd00::1]:9000" << "http://[fd00::1]:9000";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank") << "   " << "";
    // Input that does not parse as a host comes back trimmed and otherwise unchanged.
    QTest::newRow("garbage is kept as typed") << " not a host! " << "not a host!";
    QTest::newRow("scheme without host") << "http://" << "http://";
    // An out-of-range port also makes the input come back as typed.
    QTest::newRow("port out of range") << "10.0.0.2:99999" << "10.0.0.2:99999";
}

void TestConnectionScreen::hostToLocalBaseUrl()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(ConnectionScreen::hostToLocalBaseUrl(typed), expected);
}

void TestConnectionScreen::hostOnly_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("base url") << "http://192.168.1.10:3127" << "192.168.1.10";
    QTest::newRow("with path") << "https://gw.example.test/api" << "gw.example.test";
    // Without a scheme no host is parsed, and the input comes back as given.
    QTest::newRow("no host") << "192.168.1.10" << "192.168.1.10";
    QTest::newRow("empty") << "" << "";
}

void TestConnectionScreen::hostOnly()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(ConnectionScreen::hostOnly(url), expected);
}

void TestConnectionScreen::isDemoLogin_data()
{
    // The phrase is taken from the screen so the test does not spell it out.
    const QString phrase = ConnectionScreen::demoPassphrase();
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("demo");
    QTest::newRow("exact") << "demo" << phrase << true;
    // The user name is trimmed and compared without case; the password has to match exactly.
    QTest::newRow("name in any case, spaced") << " Demo " << phrase << true;
    QTest::newRow("name in capitals") << "DEMO" << phrase << true;
    QTest::newRow("phrase lower-cased") << "demo" << phrase.toLower() << false;
    QTest::newRow("phrase upper-cased") << "demo" << phrase.toUpper() << false;
    QTest::newRow("phrase with a space") << "demo" << phrase + QLatin1Char(' ') << false;
    QTest::newRow("other name") << "demo1" << phrase << false;
    // An empty password never counts as the demo login.
    QTest::newRow("empty password") << "demo" << "" << false;
    QTest::newRow("nothing") << "" << "" << false;
}

void TestConnectionScreen::isDemoLogin()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, demo);
    QCOMPARE(ConnectionScreen::isDemoLogin(username, password), demo);
}

void TestConnectionScreen::formIsTouchFriendlyAndStartsFromTheSettings()
{
    SignInRig rig;
    // Quiet opening on saved settings whose address has the usual port.
    rig.openQuietly(localSettings(QStringLiteral("http://192.168.1.10:3127")));
    rig.navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));

    QLineEdit *address = rig.find("connection-address");
    // The field shows the host only, without the scheme or port of the saved base URL.
    QCOMPARE(address->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(address->placeholderText(), QStringLiteral("192.168.1.10"));
    QVERIFY(address->isVisible());
    QCOMPARE(rig.find("connection-password")->echoMode(), QLineEdit::Password);
    // Every field and button is at least 48 px high, for fingers.
    for (const char *name : {"connection-address", "connection-username", "connection-password"})
        QVERIFY2(rig.find(name)->height() >= 48, name);
    for (const char *name : {"connection-connect", "connection-demo"})
        QVERIFY2(rig.find<QPushButton>(name)->height() >= 48, name);
    // The form column stays at most 420 px wide even in a 1280 px window.
    QVERIFY(rig.find<QWidget>("connection-column")->width() <= 420);
    QVERIFY(!rig.find<QLabel>("connection-logo")->pixmap().isNull());
    // The message label stays hidden until there is something to say.
    QVERIFY(!rig.find<QLabel>("connection-message")->isVisible());
}

void TestConnectionScreen::returnKeyWalksDownTheFormAndSubmits()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(401, refusal(QStringLiteral("Invalid username or password."))));
    rig.openQuietly();
    rig.navigator.show();
    // Key focus only moves in an active window, so exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&rig.navigator));

    rig.find("connection-address")->setFocus();
    // Return in the address field moves to the user name, and Enter (the keypad key) in the user
    // name moves to the password.
    QTest::keyClick(rig.find("connection-address"), Qt::Key_Return);
    QVERIFY(rig.find("connection-username")->hasFocus());
    QTest::keyClick(rig.find("connection-username"), Qt::Key_Enter);
    QVERIFY(rig.find("connection-password")->hasFocus());

    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    // Return in the password field submits; the screen is busy before the reply arrives.
    QTest::keyClick(rig.find("connection-password"), Qt::Key_Return);
    QVERIFY(rig.screen->isBusy());
    // A second Enter while the first sign-in runs sends nothing more.
    QTest::keyClick(rig.find("connection-password"), Qt::Key_Return);
    QTRY_COMPARE(rig.screen->message(), QStringLiteral("Invalid username or password."));
    // One request only: the second Return came while the first sign-in was still running.
    QCOMPARE(rig.gateway.requestCount(kLoginPath), 1);
}

void TestConnectionScreen::connectSuccessOpensTheDashboard()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-1"))));
    rig.openQuietly();
    // Spaces around both values test which of the two is trimmed.
    rig.type(QStringLiteral("  maya "), QStringLiteral(" pw with spaces "));
    rig.pressConnect();

    QTRY_VERIFY(rig.dashboard());
    QCOMPARE(rig.dashboard()->client().token(), std::optional<QString>(QStringLiteral("tok-1")));
    // The screen is deleted some time after the dashboard takes its place, so this is polled.
    QTRY_VERIFY(!rig.screen);

    // The user name is trimmed, the password goes as typed.
    const QJsonObject body = rig.gateway.requests(kLoginPath).value(0).json();
    QCOMPARE(body.value(QStringLiteral("username")).toString(), QStringLiteral("maya"));
    QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" pw with spaces "));
    // The address shown carried the fake gateway's port, so the saved
    // settings still point at it.
    const ConnectionSettings saved = ConnectionSettings::load(*rig.test.preferences, rig.test.relays);
    // The shown address hides the port, but the saved URL keeps the fake gateway's own one.
    QCOMPARE(saved.localBaseUrl, rig.gateway.baseUrl());
    QCOMPARE(saved.mode, ConnectionMode::Local);
}

void TestConnectionScreen::autoModeSignsInOnTheLocalGateway()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-auto"))));
    ConnectionSettings settings = localSettings(rig.gateway.baseUrl());
    settings.autoMode = true;
    rig.openQuietly(settings);
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    QTRY_VERIFY(rig.dashboard());
    // Auto mode resolves to the local gateway here, with a single login request.
    QCOMPARE(rig.dashboard()->client().settings().mode, ConnectionMode::Local);
    QCOMPARE(rig.dashboard()->client().token(), std::optional<QString>(QStringLiteral("tok-auto")));
    QCOMPARE(rig.gateway.requestCount(kLoginPath), 1);
}

void TestConnectionScreen::cloudModeSignsInAtTheRankedRelay()
{
    SignInRig rig;
    FakeGateway relay;
    // The relay answers the health check, which lets it be chosen as the cloud endpoint.
    relay.route("GET", "/health", FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}}));
    relay.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-cloud"))));
    // The context ranks only this relay.
    rig.test.useRelays({relay.baseUrl()});
    ConnectionSettings settings = localSettings(rig.gateway.baseUrl());
    settings.mode = ConnectionMode::Cloud;
    settings.cloudBaseUrl = relay.baseUrl();
    rig.openQuietly(settings);
    // Cloud mode asks for no address.
    QVERIFY(!rig.find("connection-address")->isVisibleTo(rig.screen));
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    QTRY_VERIFY(rig.dashboard());
    QCOMPARE(rig.dashboard()->client().settings().mode, ConnectionMode::Cloud);
    QCOMPARE(rig.dashboard()->client().settings().cloudBaseUrl, relay.baseUrl());
    // The login goes to the relay, and none to the local gateway.
    QCOMPARE(relay.requestCount(kLoginPath), 1);
    QCOMPARE(rig.gateway.requestCount(kLoginPath), 0);
}

void TestConnectionScreen::aSecondRedirectIsShownAsAnUnresolvedRegion()
{
    SignInRig rig;
    FakeGateway region;
    // The entry gateway sends the login to the region, and the region sends it back again.
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), region.baseUrl()}}));
    region.route("POST", kLoginPath, FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), rig.gateway.baseUrl()}}));
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    QTRY_VERIFY(!rig.screen->isBusy());
    QCOMPARE(rig.screen->message(), ConnectionScreen::kRegionUnresolvedText);
    QVERIFY(rig.screen->messageIsError());
    // The region is asked once: a second redirect is not followed, and the screen stays on top
    // with a red message.
    QCOMPARE(region.requestCount(kLoginPath), 1);
    QCOMPARE(rig.navigator.top(), rig.screen.data());
}

void TestConnectionScreen::aRedirectedSessionIsRememberedWhereItLives()
{
    SignInRig rig;
    FakeGateway region;
    // One redirect, then a successful sign-in at the region.
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, QJsonObject{{QStringLiteral("redirect"), region.baseUrl()}}));
    region.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-region"))));
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();
    QTRY_VERIFY(rig.dashboard());

    // The token went to the cloud mode at the region's address: a restart
    // must look there, not at the entry address the form was sent to.
    const ConnectionSettings saved = ConnectionSettings::load(*rig.test.preferences, rig.test.relays);
    // The session is saved in cloud mode at the region, while the local address is kept as it was.
    QCOMPARE(saved.mode, ConnectionMode::Cloud);
    QCOMPARE(saved.cloudBaseUrl, region.baseUrl());
    QCOMPARE(saved.localBaseUrl, rig.gateway.baseUrl());
    QVERIFY(rig.test.secrets->contains(kTokenCloud));
}

void TestConnectionScreen::connectFailuresAreShownRed_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("expected");
    // The gateway's own error text is shown when there is one.
    QTest::newRow("refused") << FakeReply::json(401, refusal(QStringLiteral("Invalid username or password.")))
                             << "Invalid username or password.";
    // With no text the status code goes into the message.
    QTest::newRow("refused without text") << FakeReply::json(500, QJsonObject()) << "Login failed (500).";
    // Only the start is compared, because the rest is the network error text.
    QTest::newRow("unreachable") << FakeReply::dropConnection() << "Could not reach the gateway: ";
}

void TestConnectionScreen::connectFailuresAreShownRed()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, expected);
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, reply);
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    QPushButton *connect = rig.find<QPushButton>("connection-connect");
    // The Connect button's top, in screen coordinates, is measured before any message is shown.
    const auto connectTop = [&] { return connect->mapTo(rig.screen, QPoint()).y(); };
    const int topWithoutMessage = connectTop();
    rig.pressConnect();

    QTRY_VERIFY(!rig.screen->isBusy());
    QVERIFY2(rig.screen->message().startsWith(expected), qPrintable(rig.screen->message()));
    // The message has its room already: the form does not move under the finger.
    QApplication::processEvents();
    QCOMPARE(connectTop(), topWithoutMessage);
    QVERIFY(rig.screen->messageIsError());
    QVERIFY(rig.find<QLabel>("connection-message")->isVisibleTo(rig.screen));
    // After a failure Connect is usable again and no approval wait has started.
    QVERIFY(rig.find<QPushButton>("connection-connect")->isEnabled());
    QCOMPARE(rig.navigator.top(), rig.screen.data());
    QVERIFY(!rig.screen->isWaitingForApproval());
}

void TestConnectionScreen::busyWhileSigningIn()
{
    SignInRig rig;
    // A 300 ms login time-out against a gateway that never answers, so the busy state lasts long
    // enough to look at and then ends.
    rig.test.timings.loginTimeout = 300ms;
    rig.gateway.route("POST", kLoginPath, FakeReply::noAnswer());
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    auto *connectButton = rig.find<QPushButton>("connection-connect");
    QVERIFY(rig.screen->isBusy());
    QVERIFY(!connectButton->isEnabled());
    // While busy both buttons are disabled, and Connect swaps its label for a progress ring.
    QVERIFY(!rig.find<QPushButton>("connection-demo")->isEnabled());
    QVERIFY(connectButton->text().isEmpty());
    QVERIFY(connectButton->findChild<QWidget *>(QStringLiteral("progress-ring"))->isVisibleTo(connectButton));

    QTRY_VERIFY(!rig.screen->isBusy());
    // After the time-out the label and message come back and the ring is hidden.
    QCOMPARE(rig.screen->message(), QStringLiteral("Gateway did not respond in time."));
    QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
    QVERIFY(!connectButton->findChild<QWidget *>(QStringLiteral("progress-ring"))->isVisibleTo(connectButton));
}

void TestConnectionScreen::pendingApprovalPollsUntilApproved()
{
    SignInRig rig;
    // Two 202 replies, then a 200, in that order, one for each login request.
    rig.gateway.routeSequence("POST", kLoginPath,
                              {FakeReply::json(202, pendingApproval()), FakeReply::json(202, pendingApproval()),
                               FakeReply::json(200, signedIn(QStringLiteral("tok-approved")))});
    // Slow enough polls that the waiting screen is still there to look at on
    // a loaded machine.
    ConnectionScreenTiming timing = quickPolls();
    timing.approvalPollInterval = 400ms;
    rig.open(ConnectionScreenOptions{.suppressAutoResume = true}, timing);
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    // The screen pointer is checked too, because a fast approval can already have replaced it.
    QTRY_VERIFY(rig.screen && rig.screen->isWaitingForApproval());
    QCOMPARE(rig.screen->message(), ConnectionScreen::kPendingApprovalText);
    QVERIFY(!rig.screen->messageIsError());
    // Waiting for approval is a calm, non-error state, not a busy one.
    QVERIFY(!rig.screen->isBusy());

    QTRY_VERIFY(rig.dashboard());
    QCOMPARE(rig.dashboard()->client().token(), std::optional<QString>(QStringLiteral("tok-approved")));
    const QList<FakeRequest> logins = rig.gateway.requests(kLoginPath);
    // The first login plus two polls; each poll sends the same credentials again.
    QCOMPARE(logins.size(), 3);
    for (const FakeRequest &login : logins)
        QCOMPARE(login.json().value(QStringLiteral("password")).toString(), QStringLiteral("pw"));
}

void TestConnectionScreen::approvalDeadlineLeavesConnectUsable()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(202, pendingApproval()));
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();

    // At least three requests show the polling is running.
    QTRY_VERIFY(rig.gateway.requestCount(kLoginPath) >= 3);
    QVERIFY(rig.screen->isWaitingForApproval());
    // Moves the fake clock past the approval deadline without waiting for real.
    rig.test.clock->advance(std::chrono::seconds(601));

    QTRY_VERIFY(!rig.screen->isWaitingForApproval());
    QCOMPARE(rig.screen->message(), ConnectionScreen::kStillWaitingText);
    QVERIFY(!rig.screen->messageIsError());
    const int polled = rig.gateway.requestCount(kLoginPath);
    rig.settle();
    // After the deadline no more polls go out, even after settling.
    QCOMPARE(rig.gateway.requestCount(kLoginPath), polled);

    // The administrator approves after all; Connect signs in.
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-late"))));
    // Connect is still enabled, so the user can try again by hand.
    QVERIFY(rig.find<QPushButton>("connection-connect")->isEnabled());
    rig.pressConnect();
    QTRY_VERIFY(rig.dashboard());
}

void TestConnectionScreen::secondConnectWhileWaitingStartsNoSecondLoop()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(202, pendingApproval()));
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("first-pw"));
    rig.pressConnect();
    QTRY_VERIFY(rig.screen->isWaitingForApproval());

    // Half-way through the wait the user presses Connect again with another
    // password: that one sign-in goes out, and the polls go on with the
    // credentials of the wait that is already running.
    rig.test.clock->advance(std::chrono::seconds(300));
    rig.type(QStringLiteral("maya"), QStringLiteral("second-pw"));
    rig.pressConnect();
    // The second Connect ends without ending the wait already running.
    QTRY_VERIFY(!rig.screen->isBusy());
    QVERIFY(rig.screen->isWaitingForApproval());
    // Counts the logins that carried a given password.
    const auto sentWith = [&rig](const QString &password) {
        int count = 0;
        for (const FakeRequest &login : rig.gateway.requests(kLoginPath))
            count += login.json().value(QStringLiteral("password")).toString() == password ? 1 : 0;
        return count;
    };
    const int firstPolls = sentWith(QStringLiteral("first-pw"));
    // The polls keep using the first password: at least three more of them go out.
    QTRY_VERIFY(sentWith(QStringLiteral("first-pw")) >= firstPolls + 3);
    // The second password is sent exactly once, by the press itself.
    QCOMPARE(sentWith(QStringLiteral("second-pw")), 1);

    // The one loop ends at the first Connect's deadline.
    rig.test.clock->advance(std::chrono::seconds(301));
    // 300 plus 301 seconds after the first press: the deadline of the first wait, not a fresh one
    // from the second press, ends the loop.
    QTRY_COMPARE(rig.screen->message(), ConnectionScreen::kStillWaitingText);
    QVERIFY(!rig.screen->isWaitingForApproval());
    const int polled = rig.gateway.requestCount(kLoginPath);
    rig.settle();
    QCOMPARE(rig.gateway.requestCount(kLoginPath), polled);
}

void TestConnectionScreen::closingTheScreenEndsTheWait()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(202, pendingApproval()));
    rig.openQuietly();
    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();
    QTRY_VERIFY(rig.screen->isWaitingForApproval());
    QTRY_VERIFY(rig.gateway.requestCount(kLoginPath) >= 2);

    // Replacing the top screen deletes the sign-in screen.
    rig.navigator.replace(new QWidget);
    QTRY_VERIFY(!rig.screen);
    // The first settle lets any request already on its way arrive before the count is taken.
    rig.settle();
    const int polled = rig.gateway.requestCount(kLoginPath);
    rig.settle();
    QCOMPARE(rig.gateway.requestCount(kLoginPath), polled);
}

void TestConnectionScreen::demoCredentialsOpenTheDemo_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("demo");
    QTest::newRow("demo account") << " Demo " << ConnectionScreen::demoPassphrase() << true;
    QTest::newRow("phrase in other case signs in normally")
        << "demo" << ConnectionScreen::demoPassphrase().toUpper() << false;
}

void TestConnectionScreen::demoCredentialsOpenTheDemo()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(bool, demo);
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(401, refusal(QStringLiteral("Invalid username or password."))));
    rig.openQuietly();
    rig.type(username, password);
    rig.pressConnect();

    if (demo) {
        QTRY_VERIFY(rig.dashboard());
        // The dashboard runs on the demo client, and the gateway is never asked.
        QVERIFY(dynamic_cast<DemoGatewayClient *>(&rig.dashboard()->client()));
        QCOMPARE(rig.gateway.requestCount(kLoginPath), 0);
    } else {
        QTRY_COMPARE(rig.screen->message(), QStringLiteral("Invalid username or password."));
        QCOMPARE(rig.gateway.requestCount(kLoginPath), 1);
    }
}

void TestConnectionScreen::tryDemoOpensTheDemo()
{
    SignInRig rig;
    rig.openQuietly();
    rig.find<QPushButton>("connection-demo")->click();
    // The demo button makes the screen busy before the demo opens.
    QVERIFY(rig.screen->isBusy());
    QTRY_VERIFY(rig.dashboard());
    QVERIFY(dynamic_cast<DemoGatewayClient *>(&rig.dashboard()->client()));
    QVERIFY(rig.dashboard()->hasProject());
    // The demo dashboard has its project without any request to the gateway.
    QVERIFY(rig.gateway.requests().isEmpty());
}

void TestConnectionScreen::cloudModeKeepsTheLocalAddress_data()
{
    QTest::addColumn<QString>("localBaseUrl");
    QTest::newRow("usual port") << "http://192.168.1.77:3127";
    // A non-standard local port has to survive a cloud sign-in unchanged.
    QTest::newRow("port of its own") << "http://192.168.1.77:8080";
}

void TestConnectionScreen::cloudModeKeepsTheLocalAddress()
{
    QFETCH(QString, localBaseUrl);
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-cloud"))));
    ConnectionSettings settings = localSettings(localBaseUrl);
    settings.mode = ConnectionMode::Cloud;
    settings.cloudBaseUrl = rig.gateway.baseUrl();
    rig.openQuietly(settings);
    QVERIFY(!rig.find("connection-address")->isVisibleTo(rig.screen));

    rig.type(QStringLiteral("maya"), QStringLiteral("pw"));
    rig.pressConnect();
    QTRY_VERIFY(rig.dashboard());

    const ConnectionSettings saved = ConnectionSettings::load(*rig.test.preferences, rig.test.relays);
    QCOMPARE(saved.mode, ConnectionMode::Cloud);
    QCOMPARE(saved.localBaseUrl, localBaseUrl);
    // The cloud sign-in keeps the mode and relay, and leaves the stored local URL as it was.
    QCOMPARE(saved.cloudBaseUrl, rig.gateway.baseUrl());
}

void TestConnectionScreen::choosingASegmentSavesNothing()
{
    SignInRig rig;
    ConnectionSettings settings = localSettings(rig.gateway.baseUrl());
    settings.mode = ConnectionMode::Cloud;
    settings.cloudBaseUrl = rig.gateway.baseUrl();
    rig.openQuietly(settings);

    // Switching to auto mode shows the address field again.
    rig.find<QPushButton>("mode-auto")->click();
    QVERIFY(rig.screen->settings().autoMode);
    QVERIFY(rig.find("connection-address")->isVisibleTo(rig.screen));
    // Waits until any resume started by the switch has ended before switching again.
    QTRY_VERIFY(!rig.screen->isResuming());
    rig.find<QPushButton>("mode-local")->click();
    QCOMPARE(rig.screen->settings().mode, ConnectionMode::Local);
    QVERIFY(!rig.screen->settings().autoMode);
    QTRY_VERIFY(!rig.screen->isResuming());
    // Choosing a segment changes the screen's settings only; nothing is written to preferences.
    QVERIFY(!rig.test.preferences->contains(kConnectionSettingsKey));
}

void TestConnectionScreen::resumeOnOpening_data()
{
    QTest::addColumn<bool>("storedToken");
    QTest::addColumn<int>("sessionStatus");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<FakeReply>("loginReply");
    QTest::addColumn<bool>("dashboard");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logins");

    const FakeReply refused = FakeReply::json(401, refusal(QStringLiteral("Invalid username or password.")));
    const FakeReply success = FakeReply::json(200, signedIn(QStringLiteral("tok-new")));
    // A valid stored token opens the dashboard with no login.
    QTest::newRow("stored session still valid") << true << 200 << true << refused << true << "" << 0;
    // A refused token with nothing remembered leaves the screen quiet and sends no login.
    QTest::newRow("stored session refused, nothing remembered") << true << 401 << false << success << false << "" << 0;
    // A refused token is followed by one login with the remembered credentials, which opens the
    // dashboard.
    QTest::newRow("stored session refused, remembered login works") << true << 403 << true << success << true << "" << 1;
    // Without a token, a refused remembered login shows no message.
    QTest::newRow("remembered login refused stays quiet") << false << 200 << true << refused << false << "" << 1;
    // A pending remembered login shows the pending text and starts the wait.
    QTest::newRow("remembered login pending")
        << false << 200 << true << FakeReply::json(202, pendingApproval()) << false
        << ConnectionScreen::kPendingApprovalText << 1;
}

void TestConnectionScreen::resumeOnOpening()
{
    QFETCH(bool, storedToken);
    QFETCH(int, sessionStatus);
    QFETCH(bool, remembered);
    QFETCH(FakeReply, loginReply);
    QFETCH(bool, dashboard);
    QFETCH(QString, message);
    QFETCH(int, logins);

    SignInRig rig;
    // The session reply's status decides whether the stored token is accepted.
    rig.gateway.route("GET", kSessionPath, FakeReply::json(sessionStatus, QJsonObject{{QStringLiteral("success"), true}}));
    rig.gateway.route("POST", kLoginPath, loginReply);
    if (storedToken)
        rig.storeToken(QStringLiteral("tok-old"));
    if (remembered)
        rig.rememberCredentials(QStringLiteral("local"), QStringLiteral("maya"), QStringLiteral("pw"));
    // Default options and timing, so the screen tries to resume when it opens.
    rig.open(ConnectionScreenOptions{}, ConnectionScreenTiming{});

    // Waits for a dashboard, or for a resume that has finished after sending at least one request.
    QTRY_VERIFY(rig.dashboard() || (rig.screen && !rig.screen->isResuming() && rig.gateway.requests().size() > 0));
    QCOMPARE(rig.dashboard() != nullptr, dashboard);
    QCOMPARE(rig.gateway.requestCount(kLoginPath), logins);
    // The session is only checked when a token was stored.
    QCOMPARE(rig.gateway.requestCount(kSessionPath) > 0, storedToken);
    // A refused session is forgotten; only a new sign-in stores a token again.
    if (storedToken && sessionStatus != 200)
        QVERIFY(rig.test.secrets->value(kTokenLocal) != QLatin1String("tok-old"));
    // In the rows that stay on the sign-in screen, any message is calm, and a non-empty one means
    // waiting for approval.
    if (!dashboard) {
        QCOMPARE(rig.screen->message(), message);
        QVERIFY(!rig.screen->messageIsError());
        QCOMPARE(rig.screen->isWaitingForApproval(), !message.isEmpty());
        // The remembered user name is not put into the form in these rows.
        QVERIFY(rig.find("connection-username")->text().isEmpty());
    }
}

void TestConnectionScreen::borrowedCredentialsThatFailAskForThisServersLogin()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(401, refusal(QStringLiteral("Invalid username or password."))));
    // Only credentials for cloud mode are remembered, but the screen is in local mode and tries
    // them there.
    rig.rememberCredentials(QStringLiteral("cloud"), QStringLiteral("cloud-maya"), QStringLiteral("cloud-pw"));
    rig.open();

    // The refusal is shown as a calm request for this server's login; the borrowed user name stays
    // filled in and the password is left empty.
    QTRY_COMPARE(rig.screen->message(), ConnectionScreen::kBorrowedCredentialsText);
    QVERIFY(!rig.screen->messageIsError());
    QVERIFY(!rig.screen->isResuming());
    QCOMPARE(rig.find("connection-username")->text(), QStringLiteral("cloud-maya"));
    QVERIFY(rig.find("connection-password")->text().isEmpty());
    QCOMPARE(rig.gateway.requests(kLoginPath).value(0).json().value(QStringLiteral("username")).toString(),
             QStringLiteral("cloud-maya"));
}

void TestConnectionScreen::initialMessageIsShownRedAndNothingIsTried()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-new"))));
    rig.storeToken(QStringLiteral("tok-old"));
    rig.rememberCredentials(QStringLiteral("local"), QStringLiteral("maya"), QStringLiteral("pw"));
    const QString text = QStringLiteral("Couldn't sign in automatically. Please sign in again.");
    // An opening message stops every resume attempt and is shown as an error.
    rig.open(ConnectionScreenOptions{.initialMessage = text});

    rig.settle();
    QCOMPARE(rig.screen->message(), text);
    QVERIFY(rig.screen->messageIsError());
    QVERIFY(!rig.screen->isResuming());
    // Neither the stored token nor the remembered login reached the gateway.
    QVERIFY(rig.gateway.requests().isEmpty());
    QCOMPARE(rig.navigator.top(), rig.screen.data());
}

void TestConnectionScreen::suppressedResumeTriesNothing()
{
    SignInRig rig;
    rig.gateway.route("POST", kLoginPath, FakeReply::json(200, signedIn(QStringLiteral("tok-new"))));
    rig.storeToken(QStringLiteral("tok-old"));
    rig.rememberCredentials(QStringLiteral("local"), QStringLiteral("maya"), QStringLiteral("pw"));
    // Suppressed resume: the stored token and remembered login are present but nothing is sent and
    // no message is shown.
    rig.openQuietly();

    rig.settle();
    QVERIFY(rig.screen->message().isEmpty());
    QVERIFY(!rig.screen->isResuming());
    QVERIFY(rig.gateway.requests().isEmpty());
    QCOMPARE(rig.navigator.top(), rig.screen.data());
}

QTEST_MAIN(TestConnectionScreen)
#include "tst_connection_screen.moc"
