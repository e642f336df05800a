/*
 * Drives SettingsScreen shown over a RootNavigator, with two FakeGateways for the local and cloud
 * modes and a GatewayTestContext that supplies the preferences and secrets stores. Each test first
 * writes a stored session through storeUser() or directly into the stores, then builds a
 * GatewayClient that loads its token, and only then opens the dialog. It looks up rows, tabs and
 * buttons by object name. The tests then check the rows shown, the screens left on the navigator,
 * which stored keys remain and which requests reached each gateway. init() builds everything
 * afresh for every test, and cleanup() tears it down again starting with the navigator.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "client_build.h"
#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/settings_screen.h"
#include "screens/widgets/connection_mode_selector.h"
#include "services/demo/demo_gateway_client.h"
#include "idle_call_manager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

using namespace tamsorel;
using namespace tamsorel::testing;

// Needed so that QTest data columns and QFETCH can hold an optional display name.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Each of these prefixes is completed by modeName(mode), so every mode keeps its own token and
// remembered sign-in.
const QString kTokenKey = QStringLiteral("gateway_auth_token_v1_");
const QString kRememberedUserKey = QStringLiteral("gateway_remembered_username_v1_");
const QString kRememberedPasswordKey = QStringLiteral("gateway_remembered_password_v1_");

// Who the stored session says is signed in.
struct StoredUser {
    QString username;
    std::optional<QString> displayName;
    QString sipExtension;
    QString sipPassword;
};

} // namespace

// The settings dialog over a navigator, against two fake gateways: one on
// the local network and a custom cloud relay (custom, so it is never raced).
namespace {

// A call manager whose SIP status the test changes.
class SipStatusCalls final : public CallManager {
public:
    // Every override returns an inert value or does nothing; only the status message changes.
    std::optional<IntercomCall> call() const override { return std::nullopt; }
    bool answering() const override { return false; }
    std::optional<bool> ringServiceOnline() const override { return std::nullopt; }
    bool availableInThisMode() const override { return true; }
    QString localSipStatusMessage() const override { return m_status; }
    bool ringMuted() const override { return false; }
    void setRingMuted(bool) override {}
    void setIntercomDevices(const QList<IntercomDeviceConfig> &) override {}
    void setDefaultRingtone(bool, const QString &) override {}
    void setOnRingNavigate(RingNavigateCallback) override {}
    void startRingPolling() override {}
    QCoro::Task<> answer() override { co_return; }
    QCoro::Task<> hangup() override { co_return; }
    void dispose() override {}

    // Emitting changed() is what makes an open dialog read localSipStatusMessage() again and
    // redraw its status row.
    void setStatus(const QString &status)
    {
        m_status = status;
        Q_EMIT changed();
    }

private:
    QString m_status = QStringLiteral("Registering...");
};

} // namespace

class TestSettingsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void accountShowsWhoIsSignedIn_data();
    void accountShowsWhoIsSignedIn();
    void gatewayAndIntercomFollowTheMode_data();
    void gatewayAndIntercomFollowTheMode();
    void offersNoDeviceTabWithoutDeviceServices();
    void aboutNamesThePlatformAndTheBuild();
    void panelStaysWithinTheScreen_data();
    void panelStaysWithinTheScreen();
    void panelKeepsItsPlaceAcrossTabs();
    void sipStatusFollowsTheCallManager();
    void closesWithoutTouchingTheScreens_data();
    void closesWithoutTouchingTheScreens();

    void switchingToAnExplicitModeChecksItsStoredSession_data();
    void switchingToAnExplicitModeChecksItsStoredSession();
    void pickingAutoOnlySavesItForTheNextStart();
    void signOutForgetsBothModesAndOpensTheSignIn();
    void tryDemoOpensOverTheSessionAndExitDemoReturns();
    void exitDemoWithoutASessionOpensTheSignIn();

private:
    ConnectionSettings settingsFor(ConnectionMode mode) const;
    void storeUser(ConnectionMode mode, const StoredUser &user);
    std::unique_ptr<GatewayClient> storedClient(ConnectionSettings settings);
    SettingsScreen *openSettings(GatewayClient &client);
    static QString rowValue(QWidget *dialog, const QString &row);
    static bool hasRow(QWidget *dialog, const QString &row);
    static void click(QWidget *dialog, const QString &objectName);

    // Holds the preferences and secrets stores that storeUser() and the assertions read and write.
    std::unique_ptr<GatewayTestContext> m_test;
    std::unique_ptr<FakeGateway> m_local;
    std::unique_ptr<FakeGateway> m_cloud;
    std::unique_ptr<IdleCallManager> m_calls;
    std::unique_ptr<RootNavigator> m_navigator;
    // QPointer turns null if the navigator deletes the base screen, which
    // exitDemoWithoutASessionOpensTheSignIn relies on.
    QPointer<QWidget> m_baseScreen;
};

void TestSettingsScreen::initTestCase()
{
    // Test mode sends anything stored under standard paths to test locations, for the whole test
    // case.
    QStandardPaths::setTestModeEnabled(true);
    initAppResources();
}

void TestSettingsScreen::init()
{
    m_test = std::make_unique<GatewayTestContext>();
    m_local = std::make_unique<FakeGateway>();
    m_cloud = std::make_unique<FakeGateway>();
    m_calls = std::make_unique<IdleCallManager>();
    m_navigator = std::make_unique<RootNavigator>();
    m_navigator->resize(1280, 800);
    // The navigator takes this widget as its first screen, so every test starts at depth 1 with it
    // on top.
    m_baseScreen = new QWidget;
    m_baseScreen->setObjectName(QStringLiteral("base-screen"));
    m_navigator->push(m_baseScreen);
    m_navigator->show();
}

void TestSettingsScreen::cleanup()
{
    // The navigator goes first, so its screens and dialogs are gone before the call manager, the
    // gateways and the stores they use.
    m_navigator.reset();
    m_calls.reset();
    m_cloud.reset();
    m_local.reset();
    m_test.reset();
}

ConnectionSettings TestSettingsScreen::settingsFor(ConnectionMode mode) const
{
    // Both base URLs point at the fake gateways, so any mode the test picks talks to one of them.
    ConnectionSettings settings;
    settings.mode = mode;
    settings.localBaseUrl = m_local->baseUrl();
    settings.cloudBaseUrl = m_cloud->baseUrl();
    return settings;
}

void TestSettingsScreen::storeUser(ConnectionMode mode, const StoredUser &user)
{
    // The keys end in "_" plus the mode name, the same form that
    // signOutForgetsBothModesAndOpensTheSignIn checks with the trailing underscore built into the
    // prefix.
    const QString suffix = QStringLiteral("_") + modeName(mode);
    m_test->preferences->setValue(QStringLiteral("gateway_current_username_v1") + suffix, user.username);
    if (user.displayName)
        m_test->preferences->setValue(QStringLiteral("gateway_current_display_name_v1") + suffix, *user.displayName);
    // An extension and its password are stored only together; the password goes to the secrets
    // store, not the preferences.
    if (!user.sipExtension.isEmpty()) {
        m_test->preferences->setValue(QStringLiteral("gateway_current_sip_extension_v1") + suffix, user.sipExtension);
        m_test->secrets->set(QStringLiteral("gateway_current_sip_password_v1") + suffix, user.sipPassword);
    }
}

std::unique_ptr<GatewayClient> TestSettingsScreen::storedClient(ConnectionSettings settings)
{
    auto client = std::make_unique<GatewayClient>(settings, m_test->context());
    // The token is read here, so stored secrets must be in place before this call for the client
    // to see them.
    run(client->loadStoredToken());
    return client;
}

SettingsScreen *TestSettingsScreen::openSettings(GatewayClient &client)
{
    // The dialog opens at once; the task resolves only when it closes.
    SettingsScreen::show(*m_navigator, *m_calls, client);
    return m_navigator->findChild<SettingsScreen *>();
}

QString TestSettingsScreen::rowValue(QWidget *dialog, const QString &row)
{
    // Returns an empty string both for a missing row and for a row without a value label; hasRow()
    // tells the two apart.
    auto *widget = dialog->findChild<QWidget *>(QStringLiteral("settings-row-") + row);
    auto *value = widget ? widget->findChild<QLabel *>(QStringLiteral("settings-row-value")) : nullptr;
    return value ? value->text() : QString();
}

bool TestSettingsScreen::hasRow(QWidget *dialog, const QString &row)
{
    return dialog->findChild<QWidget *>(QStringLiteral("settings-row-") + row) != nullptr;
}

void TestSettingsScreen::click(QWidget *dialog, const QString &objectName)
{
    auto *button = dialog->findChild<QAbstractButton *>(objectName);
    // A failed check here returns from this helper only, so the calling test carries on with the
    // failure recorded.
    QVERIFY2(button, qPrintable(objectName));
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(objectName));
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestSettingsScreen::accountShowsWhoIsSignedIn_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<std::optional<QString>>("displayName");
    QTest::addColumn<QString>("signedInAs");
    QTest::addColumn<QString>("usernameRow"); // empty: no row

    // A display name that equals the user name adds no user name row.
    QTest::newRow("display name equals user name")
        << QStringLiteral("alice") << std::optional<QString>(QStringLiteral("alice")) << QStringLiteral("alice")
        << QString();
    // Only a different display name adds a separate user name row.
    QTest::newRow("different display name")
        << QStringLiteral("alice") << std::optional<QString>(QStringLiteral("Alice Hart")) << QStringLiteral("Alice Hart")
        << QStringLiteral("alice");
    QTest::newRow("no display name") << QStringLiteral("bob") << std::optional<QString>() << QStringLiteral("bob")
                                     << QString();
    // An empty display name is treated like a missing one.
    QTest::newRow("empty display name")
        << QStringLiteral("bob") << std::optional<QString>(QString()) << QStringLiteral("bob") << QString();
    // With nothing stored, the account shows "Unknown".
    QTest::newRow("nobody stored") << QString() << std::optional<QString>() << QStringLiteral("Unknown") << QString();
}

void TestSettingsScreen::accountShowsWhoIsSignedIn()
{
    QFETCH(QString, username);
    QFETCH(std::optional<QString>, displayName);
    QFETCH(QString, signedInAs);
    QFETCH(QString, usernameRow);

    // Nothing is stored for the "nobody stored" row, not even an empty user name.
    if (!username.isEmpty())
        storeUser(ConnectionMode::Local, {username, displayName, {}, {}});
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    QCOMPARE(rowValue(dialog, QStringLiteral("signed-in-as")), signedInAs);
    QCOMPARE(hasRow(dialog, QStringLiteral("username")), !usernameRow.isEmpty());
    QCOMPARE(rowValue(dialog, QStringLiteral("username")), usernameRow);
}

void TestSettingsScreen::gatewayAndIntercomFollowTheMode_data()
{
    QTest::addColumn<ConnectionMode>("mode");
    QTest::addColumn<bool>("autoMode");
    QTest::addColumn<bool>("userHasSip");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("address"); // empty: no row
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("note");

    // The note about a missing SIP extension appears only in local mode and only when the user has
    // no extension.
    QTest::newRow("local, no SIP extension") << ConnectionMode::Local << false << false << QStringLiteral("mode-local")
                                             << QStringLiteral("127.0.0.1") << QStringLiteral("Not started") << true;
    QTest::newRow("local with SIP extension") << ConnectionMode::Local << false << true << QStringLiteral("mode-local")
                                              << QStringLiteral("127.0.0.1") << QStringLiteral("Not started") << false;
    // The cloud rows show no gateway address row, and their status reads as a cloud session.
    QTest::newRow("cloud") << ConnectionMode::Cloud << false << false << QStringLiteral("mode-cloud") << QString()
                           << QStringLiteral("Available (cloud session)") << false;
    // The stored session is a cloud one, but the client's Auto setting makes the selector show
    // Auto.
    QTest::newRow("auto, resolved to cloud") << ConnectionMode::Cloud << true << false << QStringLiteral("mode-auto")
                                             << QString() << QStringLiteral("Available (cloud session)") << false;
}

void TestSettingsScreen::gatewayAndIntercomFollowTheMode()
{
    QFETCH(ConnectionMode, mode);
    QFETCH(bool, autoMode);
    QFETCH(bool, userHasSip);
    QFETCH(QString, selected);
    QFETCH(QString, address);
    QFETCH(QString, status);
    QFETCH(bool, note);

    StoredUser user{QStringLiteral("alice"), std::nullopt, {}, {}};
    if (userHasSip) {
        user.sipExtension = QStringLiteral("201");
        user.sipPassword = QStringLiteral("sip-secret");
    }
    storeUser(mode, user);
    // The designated initializer changes only autoMode and keeps the rest of the mode's settings.
    const auto client = storedClient(settingsFor(mode).copyWith({.autoMode = autoMode}));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    auto *selector = dialog->findChild<ConnectionModeSelector *>();
    QVERIFY(selector);
    // The checked button is looked up by object name inside the selector, so a wrong name fails
    // here as a null dereference.
    QVERIFY(selector->findChild<QAbstractButton *>(selected)->isChecked());
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("settings-connection-mode-hint"))->text(),
             kConnectionModeHint);
    QCOMPARE(hasRow(dialog, QStringLiteral("gateway-address")), !address.isEmpty());
    QCOMPARE(rowValue(dialog, QStringLiteral("gateway-address")), address);
    QCOMPARE(rowValue(dialog, QStringLiteral("status")), status);
    QCOMPARE(hasRow(dialog, QStringLiteral("note")), note);
    if (note)
        QCOMPARE(rowValue(dialog, QStringLiteral("note")), QStringLiteral("No SIP extension assigned to this user"));

    // A real session offers sign-out and the demo, never "Exit Demo".
    QVERIFY(dialog->findChild<QAbstractButton *>(QStringLiteral("settings-sign-out")));
    QVERIFY(dialog->findChild<QAbstractButton *>(QStringLiteral("settings-try-demo")));
    QVERIFY(!dialog->findChild<QAbstractButton *>(QStringLiteral("settings-exit-demo")));
    // The mode row appears only for a demo session, as
    // tryDemoOpensOverTheSessionAndExitDemoReturns shows.
    QVERIFY(!hasRow(dialog, QStringLiteral("mode")));
}

void TestSettingsScreen::offersNoDeviceTabWithoutDeviceServices()
{
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    auto *bar = dialog->findChild<QWidget *>(QStringLiteral("settings-tab-bar"));
    QStringList tabs;
    for (auto *tab : bar->findChildren<QAbstractButton *>())
        tabs.append(tab->text());
    // Only two tabs appear, in this order; the test's title ties this to the absence of device
    // services.
    QCOMPARE(tabs, (QStringList{QStringLiteral("General"), QStringLiteral("About")}));
    QVERIFY(bar->findChild<QAbstractButton *>(QStringLiteral("settings-tab-general"))->isChecked());
    QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("settings-section-account")));
}

void TestSettingsScreen::aboutNamesThePlatformAndTheBuild()
{
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    click(dialog, QStringLiteral("settings-tab-about"));
    QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("settings-section-about")));
    // Switching tabs removes the other section from the widget tree, not just hides it.
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("settings-section-account")));
    QCOMPARE(rowValue(dialog, QStringLiteral("app")), QStringLiteral("Tamsorel"));
    QCOMPARE(rowValue(dialog, QStringLiteral("platform")), QStringLiteral("Linux"));
    QCOMPARE(rowValue(dialog, QStringLiteral("version")), clientBuildLabel());

    // Back to General: its rows are built again from the session.
    click(dialog, QStringLiteral("settings-tab-general"));
    QVERIFY(hasRow(dialog, QStringLiteral("signed-in-as")));
    // The version row belongs to About and is gone again on General.
    QVERIFY(!hasRow(dialog, QStringLiteral("version")));
}

void TestSettingsScreen::panelStaysWithinTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<bool>("scrolls");

    // On a large screen the panel keeps a fixed width of 640 and fits the General tab without
    // scrolling.
    QTest::newRow("wall panel") << QSize(1920, 1080) << 640 << 820 << false;
    // In a 500 by 400 window the centred panel is 470 wide, which leaves 15 pixels on each side,
    // and the General tab has to scroll.
    QTest::newRow("small window") << QSize(500, 400) << 470 << 360 << true;
}

void TestSettingsScreen::panelStaysWithinTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, width);
    QFETCH(int, maxHeight);
    QFETCH(bool, scrolls);

    m_navigator->resize(screen);
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    // The backdrop covers the whole navigator; the panel sits in its middle.
    QTRY_COMPARE(dialog->size(), screen);
    const QRect panel = dialog->findChild<QWidget *>(QStringLiteral("settings-panel"))->geometry();
    QCOMPARE(panel.width(), width);
    // The panel height is printed on failure, since only a range is checked.
    QVERIFY2(panel.height() > 100 && panel.height() <= maxHeight, qPrintable(QString::number(panel.height())));
    QCOMPARE(panel.center(), QRect(QPoint(), screen).center());
    // Where the General tab fits, the panel takes its height and no more.
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("settings-scroll"));
    // Polled because the scroll range is only set once the content has been laid out.
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
}

void TestSettingsScreen::panelKeepsItsPlaceAcrossTabs()
{
    m_navigator->resize(1920, 1080);
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->size(), m_navigator->size());
    // Drawn inside the main window, not as a window of its own.
    QVERIFY(!dialog->isWindow());
    auto *panel = dialog->findChild<QWidget *>(QStringLiteral("settings-panel"));
    const QRect general = panel->geometry();
    click(dialog, QStringLiteral("settings-tab-about"));
    QCOMPARE(panel->geometry(), general);
    click(dialog, QStringLiteral("settings-tab-general"));
    QCOMPARE(panel->geometry(), general);
}

void TestSettingsScreen::sipStatusFollowsTheCallManager()
{
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SipStatusCalls calls;
    // Uses its own call manager instead of m_calls so that the status can be changed.
    SettingsScreen::show(*m_navigator, calls, *client);
    auto *dialog = m_navigator->findChild<SettingsScreen *>();
    QVERIFY(dialog);
    QCOMPARE(rowValue(dialog, QStringLiteral("status")), QStringLiteral("Registering..."));
    calls.setStatus(QStringLiteral("Registered"));
    QCOMPARE(rowValue(dialog, QStringLiteral("status")), QStringLiteral("Registered"));
    // The dialog is closed and waited for before the local call manager goes out of scope at the
    // end of the function.
    dialog->reject();
    QTRY_VERIFY(!m_navigator->findChild<SettingsScreen *>());
}

void TestSettingsScreen::closesWithoutTouchingTheScreens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("back") << QStringLiteral("settings-back");
    QTest::newRow("close") << QStringLiteral("settings-close");
    // An empty entry means a tap on the backdrop at (4, 4), outside the centred panel.
    QTest::newRow("backdrop") << QString();
}

void TestSettingsScreen::closesWithoutTouchingTheScreens()
{
    QFETCH(QString, how);
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    QPointer<SettingsScreen> dialog = openSettings(*client);
    QVERIFY(dialog);
    QTRY_COMPARE(dialog->size(), m_navigator->size());

    if (how.isEmpty())
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
    else
        click(dialog, how);
    // QPointer clears once the dialog is deleted, and the screen under it is left as it was.
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_navigator->top(), m_baseScreen.data());
    QCOMPARE(m_navigator->depth(), 1);
}

void TestSettingsScreen::switchingToAnExplicitModeChecksItsStoredSession_data()
{
    QTest::addColumn<bool>("clientAuto");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("storedToken"); // on the chosen mode; empty: none
    QTest::addColumn<int>("checkStatus");
    QTest::addColumn<bool>("expectDashboard");

    // A valid stored cloud token (200) opens the dashboard for cloud mode.
    QTest::newRow("cloud session valid") << false << QStringLiteral("mode-cloud") << QStringLiteral("cloud-tok") << 200
                                         << true;
    // A 401 reply drops the stored cloud token and leads to the sign-in screen.
    QTest::newRow("cloud session rejected")
        << false << QStringLiteral("mode-cloud") << QStringLiteral("cloud-tok") << 401 << false;
    // No stored cloud token means no check is sent; the 200 status is never used.
    QTest::newRow("no cloud session") << false << QStringLiteral("mode-cloud") << QString() << 200 << false;
    // The target here is Local, so the stored "local-tok" replaces "running-session" and the
    // client itself starts with it. Picking Local then opens a dashboard whose settings are no
    // longer Auto.
    QTest::newRow("auto client pins its own mode")
        << true << QStringLiteral("mode-local") << QStringLiteral("local-tok") << 200 << true;
}

void TestSettingsScreen::switchingToAnExplicitModeChecksItsStoredSession()
{
    QFETCH(bool, clientAuto);
    QFETCH(QString, choice);
    QFETCH(QString, storedToken);
    QFETCH(int, checkStatus);
    QFETCH(bool, expectDashboard);

    const ConnectionMode target = choice == QLatin1String("mode-cloud") ? ConnectionMode::Cloud : ConnectionMode::Local;
    // Both gateways give the same answer, so whichever mode is chosen gets the row's status.
    const auto sessionCheck = [checkStatus](const FakeRequest &) { return FakeReply::json(checkStatus, QJsonObject()); };
    m_local->route("GET", "/api/auth/me", sessionCheck);
    m_cloud->route("GET", "/api/auth/me", sessionCheck);
    m_test->secrets->set(kTokenKey + modeName(ConnectionMode::Local), QStringLiteral("running-session"));
    if (!storedToken.isEmpty())
        m_test->secrets->set(kTokenKey + modeName(target), storedToken);

    const auto client = storedClient(settingsFor(ConnectionMode::Local).copyWith({.autoMode = clientAuto}));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);
    click(dialog, choice);

    FakeGateway &targetGateway = target == ConnectionMode::Cloud ? *m_cloud : *m_local;
    if (expectDashboard) {
        QTRY_VERIFY(qobject_cast<DashboardScreen *>(m_navigator->top()));
        const auto *dashboard = qobject_cast<DashboardScreen *>(m_navigator->top());
        // The new dashboard's client has the plain settings of the chosen mode, with autoMode off.
        QCOMPARE(dashboard->client().settings(), settingsFor(target));
        // The first session check sent to the chosen gateway carries the stored token as a bearer
        // token.
        QCOMPARE(targetGateway.requests("/api/auth/me").value(0).header("Authorization"),
                 QByteArray("Bearer ") + storedToken.toUtf8());
    } else {
        QTRY_VERIFY(qobject_cast<ConnectionScreen *>(m_navigator->top()));
        // A rejected session is forgotten; with none, nothing was asked.
        QVERIFY(!m_test->secrets->contains(kTokenKey + modeName(target)));
        // One check is sent when a token was stored, none otherwise.
        QCOMPARE(targetGateway.requestCount("/api/auth/me"), storedToken.isEmpty() ? 0 : 1);
    }
    // Either way the new screen replaces the base screen instead of going on top of it.
    QCOMPARE(m_navigator->depth(), 1);
    QTRY_VERIFY(!m_navigator->findChild<SettingsScreen *>());
    // The other mode's session stays, and only Connect saves settings.
    if (target == ConnectionMode::Cloud)
        QVERIFY(m_test->secrets->contains(kTokenKey + modeName(ConnectionMode::Local)));
    // Switching mode here writes no connection settings to the preferences.
    QVERIFY(!m_test->preferences->contains(kConnectionSettingsKey));
}

void TestSettingsScreen::pickingAutoOnlySavesItForTheNextStart()
{
    m_test->secrets->set(kTokenKey + modeName(ConnectionMode::Local), QStringLiteral("running-session"));
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    QPointer<SettingsScreen> dialog = openSettings(*client);
    QVERIFY(dialog);
    auto *selector = dialog->findChild<ConnectionModeSelector *>();

    // Auto is only saved for the next start: stored settings gain autoMode, while the client and
    // the screen stay as they are.
    click(dialog, QStringLiteral("mode-auto"));
    QCOMPARE(selector->choice(), ConnectionModeChoice::Auto);
    QCOMPARE(ConnectionSettings::load(*m_test->preferences), settingsFor(ConnectionMode::Local).copyWith({.autoMode = true}));
    // The running session is left alone.
    QCOMPARE(client->settings(), settingsFor(ConnectionMode::Local));
    QCOMPARE(client->token(), std::optional<QString>(QStringLiteral("running-session")));
    QVERIFY(m_test->secrets->contains(kTokenKey + modeName(ConnectionMode::Local)));
    QCOMPARE(m_navigator->top(), m_baseScreen.data());
    QVERIFY(dialog);

    // Going back to the session's own mode undoes the stored Auto.
    click(dialog, QStringLiteral("mode-local"));
    QCOMPARE(ConnectionSettings::load(*m_test->preferences), settingsFor(ConnectionMode::Local));
    QCOMPARE(m_local->requestCount("/api/auth/me"), 0);
    QCOMPARE(m_navigator->top(), m_baseScreen.data());
    QVERIFY(dialog);

    // Auto chosen again stays stored after the dialog is closed.
    click(dialog, QStringLiteral("mode-auto"));
    click(dialog, QStringLiteral("settings-close"));
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_navigator->top(), m_baseScreen.data());
    QVERIFY(ConnectionSettings::load(*m_test->preferences).autoMode);
}

void TestSettingsScreen::signOutForgetsBothModesAndOpensTheSignIn()
{
    for (const ConnectionMode mode : {ConnectionMode::Local, ConnectionMode::Cloud}) {
        // Every key that sign-out touches is set for both modes, so the later loop can check each
        // one.
        storeUser(mode, {QStringLiteral("alice"), std::nullopt, QStringLiteral("201"), QStringLiteral("sip")});
        m_test->secrets->set(kTokenKey + modeName(mode), QStringLiteral("tok"));
        m_test->preferences->setValue(kRememberedUserKey + modeName(mode), QStringLiteral("alice"));
        m_test->secrets->set(kRememberedPasswordKey + modeName(mode), QStringLiteral("pw"));
    }
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    click(dialog, QStringLiteral("settings-sign-out"));
    // The sign-in screen replaces everything, leaving depth 1.
    QTRY_VERIFY(qobject_cast<ConnectionScreen *>(m_navigator->top()));
    QCOMPARE(m_navigator->depth(), 1);
    for (const ConnectionMode mode : {ConnectionMode::Local, ConnectionMode::Cloud}) {
        QVERIFY(!m_test->secrets->contains(kTokenKey + modeName(mode)));
        QVERIFY(!m_test->secrets->contains(kRememberedPasswordKey + modeName(mode)));
        QVERIFY(!m_test->preferences->contains(QStringLiteral("gateway_current_username_v1_") + modeName(mode)));
        // The user name stays so the sign-in can offer it again.
        QVERIFY(m_test->preferences->contains(kRememberedUserKey + modeName(mode)));
    }
    // Signing out must not sign straight back in.
    QVERIFY(m_local->requests().isEmpty());
}

void TestSettingsScreen::tryDemoOpensOverTheSessionAndExitDemoReturns()
{
    const auto client = storedClient(settingsFor(ConnectionMode::Local));
    SettingsScreen *dialog = openSettings(*client);
    QVERIFY(dialog);

    // The demo dashboard is pushed on top of the running session, so the base screen stays beneath
    // it at depth 2.
    click(dialog, QStringLiteral("settings-try-demo"));
    QTRY_COMPARE(m_navigator->depth(), 2);
    auto *demoDashboard = qobject_cast<DashboardScreen *>(m_navigator->top());
    QVERIFY(demoDashboard);
    QVERIFY(dynamic_cast<DemoGatewayClient *>(&demoDashboard->client()));
    QTRY_VERIFY(!m_navigator->findChild<SettingsScreen *>());

    // Settings inside the demo: no gateway, and the way back.
    IdleCallManager demoCalls;
    SettingsScreen::show(*m_navigator, demoCalls, demoDashboard->client());
    QPointer<SettingsScreen> demoSettings = m_navigator->findChild<SettingsScreen *>();
    QVERIFY(demoSettings);
    // For a demo client the mode row stands in for the mode selector and the gateway rows.
    QCOMPARE(rowValue(demoSettings, QStringLiteral("mode")), QStringLiteral("Demo - not connected to a gateway"));
    QVERIFY(!demoSettings->findChild<ConnectionModeSelector *>());
    QVERIFY(!hasRow(demoSettings, QStringLiteral("gateway-address")));
    QVERIFY(!demoSettings->findChild<QAbstractButton *>(QStringLiteral("settings-sign-out")));
    QVERIFY(!demoSettings->findChild<QAbstractButton *>(QStringLiteral("settings-try-demo")));

    // Exit Demo pops the demo dashboard and shows the base screen again.
    click(demoSettings, QStringLiteral("settings-exit-demo"));
    QTRY_COMPARE(m_navigator->depth(), 1);
    QCOMPARE(m_navigator->top(), m_baseScreen.data());
    QTRY_VERIFY(!demoSettings);
}

void TestSettingsScreen::exitDemoWithoutASessionOpensTheSignIn()
{
    // run() waits for the demo client to open before the dialog is shown for it.
    std::unique_ptr<DemoGatewayClient> demo =
        run(DemoGatewayClient::open(m_test->context(), DemoGatewayTiming{std::chrono::hours(1)}));
    SettingsScreen *dialog = openSettings(*demo);
    QVERIFY(dialog);

    // With no real session under the demo, exiting it replaces the whole stack with the sign-in
    // screen.
    click(dialog, QStringLiteral("settings-exit-demo"));
    QTRY_VERIFY(qobject_cast<ConnectionScreen *>(m_navigator->top()));
    QCOMPARE(m_navigator->depth(), 1);
    // The base screen is deleted when the sign-in screen replaces it, so the QPointer turns null.
    QTRY_VERIFY(!m_baseScreen);
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
