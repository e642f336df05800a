/*
 * Tests how the dashboard screen handles its session against a fake gateway: project loading and
 * retries, session renewal and the fall back to sign-in, failover to the other connection mode,
 * the inactivity return, ring navigation, the connection banner and teardown. Each test builds a
 * Site, which routes every endpoint the dashboard calls on start, stores a local token, shortens
 * the timings and injects a scripted call manager. The test then changes routes or timings before
 * calling open, which loads the stored token into a new client and pushes a DashboardScreen onto
 * the navigator. After that, tests swap routes mid-run and watch request counts, screen state and
 * the navigator's top to see how the dashboard reacts.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/connection_lost_banner.h"
#include "services/gateway/gateway_client.h"
#include "services/live/live_value_store.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// The root page "home" has three children, and the tests expect the dashboard to land on "home-a",
// the first of them, after a load. "door" holds the only intercom object, which is why a ring with
// no page given ends there.
const QByteArray kProject = R"({"project":{
  "navigationPages":[
    {"id":"home","name":"Home"},
    {"id":"home-a","name":"A","parentPageId":"home"},
    {"id":"home-b","name":"B","parentPageId":"home"},
    {"id":"door","name":"Door","parentPageId":"home"}],
  "smartObjects":[
    {"id":"station","pageId":"door","type":"intercom","label":"Front door","x":0,"y":0,"objectWidth":100,"objectHeight":100}]
}})";

// Builds the /api/auth/me reply. With inactivity on, the user returns to "home-b" after 7
// inactivity units. Tests scale the unit through timings.inactivitySecond, so 60 ms gives 7 × 60 =
// 420 ms; the default gives the 7000 ms that inactivityWaitsWhileACallRingsOrIsAnswered checks.
QJsonObject meAnswer(bool inactivity = false)
{
    QJsonObject user{{QStringLiteral("username"), QStringLiteral("maya")}};
    if (inactivity) {
        user.insert(QStringLiteral("inactivityEnabled"), true);
        user.insert(QStringLiteral("inactivityTimeoutSeconds"), 7);
        user.insert(QStringLiteral("inactivityPageId"), QStringLiteral("home-b"));
    }
    return QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), user}};
}

// A call manager whose call the test sets.
class ScriptedCallManager final : public CallManager {
public:
    std::optional<IntercomCall> call() const override { return m_call; }
    bool answering() const override { return false; }
    std::optional<bool> ringServiceOnline() const override { return true; }
    bool availableInThisMode() const override { return true; }
    QString localSipStatusMessage() const override { return QStringLiteral("Registered"); }
    bool ringMuted() const override { return false; }
    void setRingMuted(bool) override {}
    void setIntercomDevices(const QList<IntercomDeviceConfig> &) override {}
    void setDefaultRingtone(bool, const QString &) override {}
    // Keeps the dashboard's ring handler so a test can call it directly, as a ring would.
    void setOnRingNavigate(RingNavigateCallback callback) override { onRingNavigate = std::move(callback); }
    // inactivityWaitsWhileACallRingsOrIsAnswered expects exactly one start after the project
    // loads.
    void startRingPolling() override { ++pollingStarts; }
    QCoro::Task<> answer() override { co_return; }
    QCoro::Task<> hangup() override { co_return; }
    void dispose() override { ++disposals; }

    // Replaces the current call with one of the given status under a fixed id, or clears it when
    // given nullopt, then emits changed. The inactivity test reads the timer right after this call
    // with no wait, so the dashboard's reaction to changed must finish within the emit.
    void setStatus(std::optional<IntercomCallStatus> status)
    {
        if (status) {
            IntercomCall call;
            call.callId = QStringLiteral("call-1");
            call.status = *status;
            m_call = call;
        } else {
            m_call.reset();
        }
        Q_EMIT changed();
    }

    RingNavigateCallback onRingNavigate;
    int pollingStarts = 0;
    int disposals = 0;

private:
    std::optional<IntercomCall> m_call;
};

// A gateway reached locally with a stored session, and a navigator to show
// the dashboard in.
struct Site {
    FakeGateway gateway;
    GatewayTestContext test;
    RootNavigator navigator;
    // Shared stream that feeds the events route. Tests push text into it, drop it, or check
    // whether a request is attached to it.
    std::shared_ptr<FakeStream> events = std::make_shared<FakeStream>();
    DashboardEnvironment environment;
    // A QPointer, so it turns null once the dashboard destroys the manager;
    // disposeLeavesNothingRunning relies on this.
    QPointer<ScriptedCallManager> calls;

    // Routes every GET the dashboard makes on start with a successful answer. A test overrides any
    // of them before or after open.
    explicit Site(bool inactivity = false)
    {
        gateway.route("GET", "/api/project", FakeReply::text(200, kProject));
        gateway.route("GET", "/api/auth/me", FakeReply::json(200, meAnswer(inactivity)));
        gateway.route("GET", "/api/telegrams", FakeReply::json(200, QJsonObject{}));
        gateway.route("GET", "/api/client/system-values", FakeReply::json(200, QJsonObject{}));
        gateway.route("GET", "/api/client/events",
                      FakeReply(200).withHeader("Content-Type", "text/event-stream").streamFrom(events));
        // Without this token, loadStoredToken in open would find no session.
        test.secrets->set(kTokenLocal, QStringLiteral("tok"));
        // Short settle and retry steps keep the project-update retry tests within their timeouts;
        // the failover session check is left long.
        environment.timings.projectUpdateSettle = 10ms;
        environment.timings.projectUpdateRetryStep = 40ms;
        environment.timings.failoverSessionCheck = 2s;
        // The factory records a raw pointer in calls while ownership passes, as a unique_ptr, to
        // the dashboard.
        environment.createCallManager = [this](GatewayClient &, ChannelRegistry &) {
            auto manager = std::make_unique<ScriptedCallManager>();
            calls = manager.get();
            return manager;
        };
        navigator.resize(1024, 700);
    }

    ConnectionSettings settings() const { return localSettings(gateway.baseUrl()); }

    // The stored token is loaded to completion through run before the screen exists, so the first
    // requests already carry a bearer token. Any change to environment must come before this call,
    // because the screen is built from it here.
    DashboardScreen *open(ConnectionSettings settings)
    {
        auto client = std::make_unique<GatewayClient>(settings, test.context());
        run(client->loadStoredToken());
        auto *screen = new DashboardScreen(std::move(client), std::nullopt, std::nullopt, environment);
        navigator.push(screen);
        return screen;
    }
    DashboardScreen *open() { return open(settings()); }
};

// True once the project is shown and no load is running. It gives up after 5 s.
bool waitForProject(DashboardScreen *screen)
{
    return QTest::qWaitFor([screen] { return screen->hasProject() && !screen->isLoading(); }, 5000);
}

} // namespace

class TestDashboardSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Loads the app resources once, before any test.
    void initTestCase() { initAppResources(); }
    void aFailedReloadKeepsThePagesAndKeepsTrying();
    void withoutPagesTheErrorPageRetriesByItself();
    void projectUpdateStopsAtTheFirstSuccess();
    void renewsAnExpiredSession();
    void signsInAgainWhenRenewalFails();
    void failsOverToTheOtherModesStoredSession();
    void failoverWithNothingStoredChangesNothing();
    void inactivityWaitsWhileACallRingsOrIsAnswered();
    void inactivityReturnsToTheUsersPage();
    void aRingingCallShowsTheIntercomPage();
    void disposeLeavesNothingRunning();
    void periodicRefreshAppliesTheSnapshot();
    void aFailedFirstSnapshotIsLoggedAndTheStreamStillOpens();
    void retryLoadsAgainAfterAFailure();
    void theBannerLiesOverThePage();
    void aReloadKeepsTheShownPage();
    void aCoveredDashboardLeavesTheScreenAboveAlone();
    void aRefreshThatSucceedsReconnectsTheStreamAtOnce();
};

// With a 150 ms refresh and nothing else prompting it, a changed system-values answer must still
// reach the live value store.
void TestDashboardSession::periodicRefreshAppliesTheSnapshot()
{
    Site site;
    site.environment.timings.refreshInterval = 150ms;
    const QJsonObject later{{QStringLiteral("values"),
                             QJsonArray{QJsonObject{{QStringLiteral("valueId"), QStringLiteral("outdoor-temp")},
                                                    {QStringLiteral("value"), 21.5}}}}};
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QVERIFY(!screen->liveValues().systemValues().contains(QStringLiteral("outdoor-temp")));
    // Counted after the first load, so only refresh requests can raise it.
    const int before = site.gateway.requestCount("/api/client/system-values");

    site.gateway.route("GET", "/api/client/system-values", FakeReply::json(200, later));
    QTRY_VERIFY(site.gateway.requestCount("/api/client/system-values") > before);
    QTRY_COMPARE(screen->liveValues().systemValues().value(QStringLiteral("outdoor-temp")).toDouble(), 21.5);
}

// A failing telegrams snapshot must be logged as a warning, yet must block neither the pages nor
// the event stream.
void TestDashboardSession::aFailedFirstSnapshotIsLoggedAndTheStreamStillOpens()
{
    Site site;
    site.gateway.route("GET", "/api/telegrams", FakeReply::text(500, "broken"));
    // Registered before open because the warning is logged during the first load. QTest also fails
    // the test if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Initial snapshot fetch failed: ")));
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    // The pages are up, and the live values still come from the stream.
    QVERIFY(!screen->errorMessage());
    // Exactly one stream request: the snapshot failure triggers no extra attempt.
    QTRY_COMPARE(site.gateway.requestCount("/api/client/events"), 1);
}

// A failed first load shows an error page whose button loads the project again.
void TestDashboardSession::retryLoadsAgainAfterAFailure()
{
    Site site;
    site.gateway.route("GET", "/api/project", FakeReply::text(503, "down"));
    // Only the button brings the project within this test.
    site.environment.timings.projectUpdateRetryStep = 20s;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    // The button exists only once the error page is up.
    QTRY_VERIFY(screen->errorMessage().has_value());
    auto *retry = screen->findChild<QPushButton *>(QStringLiteral("dashboard-retry"));
    QVERIFY(retry);

    site.gateway.route("GET", "/api/project", FakeReply::text(200, kProject));
    retry->click();
    QVERIFY(waitForProject(screen));
    QVERIFY(!screen->errorMessage());
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));
}

// A project update reloads the project yet stays on the page the user chose.
void TestDashboardSession::aReloadKeepsTheShownPage()
{
    Site site;
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    screen->navigateToPage(QStringLiteral("home-b"));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-b"));
    const int loads = site.gateway.requestCount("/api/project");

    // The spy is created before the emit so that no application is missed.
    QSignalSpy applied(screen, &DashboardScreen::projectApplied);
    Q_EMIT screen->liveValueFeed().projectUpdated();
    QTRY_VERIFY(applied.size() >= 1);
    // Shows that a download really happened, so the unchanged page is not just the absence of a
    // reload.
    QVERIFY(site.gateway.requestCount("/api/project") > loads);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-b"));
}

// Inactivity must not navigate while another screen covers the dashboard. Here a unit is 20 ms, so
// the timeout is 140 ms, far below the 400 ms wait.
void TestDashboardSession::aCoveredDashboardLeavesTheScreenAboveAlone()
{
    Site site(true);
    site.environment.timings.inactivitySecond = 20ms;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    // As the settings' "Try Demo" does: a screen pushed over the dashboard.
    QPointer<QWidget> above = new QWidget;
    site.navigator.push(above);
    QTest::qWait(400); // well past seven "seconds"
    QCOMPARE(site.navigator.top(), above.data());
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));

    // Back on top, it counts again.
    site.navigator.pop();
    QTRY_COMPARE_WITH_TIMEOUT(screen->currentPageId(), QStringLiteral("home-b"), 3000);
}

// The connection banner overlays the page instead of shrinking it. The 10 s reconnect delay keeps
// the banner up for the whole check.
void TestDashboardSession::theBannerLiesOverThePage()
{
    Site site;
    site.environment.timings.feed.firstReconnectDelay = 10s;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QVERIFY(QTest::qWaitForWindowExposed(&site.navigator));
    // Measured only after the window is exposed, so that the size comes from a real layout.
    const QSize pageSize = screen->canvasArea()->size();

    site.gateway.route("GET", "/api/client/events", FakeReply::text(503, "down"));
    // Subscribes again so that the 503 route is hit and the connection counts as lost.
    screen->liveValueFeed().subscribe();
    QTRY_VERIFY(screen->connectionBanner()->isVisible());
    // Flushes any pending layout work before the sizes are compared.
    QApplication::processEvents();
    QCOMPARE(screen->canvasArea()->size(), pageSize);
    QCOMPARE(screen->connectionBanner()->width(), pageSize.width());
}

// The stream fails from the start and would only reconnect after 30 s. The 200 ms refresh is
// therefore the only thing that can bring a new events request within the 3 s timeout.
void TestDashboardSession::aRefreshThatSucceedsReconnectsTheStreamAtOnce()
{
    Site site;
    site.gateway.route("GET", "/api/client/events", FakeReply::text(503, "down"));
    // Far longer than the test: only the refresh can bring the stream back.
    site.environment.timings.feed.firstReconnectDelay = 30s;
    site.environment.timings.refreshInterval = 200ms;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QTRY_VERIFY(screen->liveValueFeed().connectionLost());
    // Counted after the loss, so a higher count means a new attempt.
    const int tries = site.gateway.requestCount("/api/client/events");

    site.gateway.route("GET", "/api/client/events",
                       FakeReply(200).withHeader("Content-Type", "text/event-stream").streamFrom(site.events));
    QTRY_VERIFY_WITH_TIMEOUT(site.gateway.requestCount("/api/client/events") > tries, 3000);
    QTRY_VERIFY(site.events->isAttached());
    site.events->send(": keep-alive\n");
    // A keep-alive is enough: the banner goes without waiting for a value.
    QTRY_VERIFY(!screen->liveValueFeed().connectionLost());
    QTRY_VERIFY(!screen->connectionBanner()->isVisible());
}

// After a failed project update, the old pages stay usable and loading is retried until it
// succeeds. longestLoadRetry caps the gap between tries at 150 ms.
void TestDashboardSession::aFailedReloadKeepsThePagesAndKeepsTrying()
{
    Site site;
    site.environment.timings.longestLoadRetry = 150ms;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    const int before = site.gateway.requestCount("/api/project");

    site.gateway.route("GET", "/api/project", FakeReply::text(503, "down"));
    Q_EMIT screen->liveValueFeed().projectUpdated();
    // The navigator shows this message as soon as the update starts.
    QCOMPARE(site.navigator.currentMessage(), QStringLiteral("Gateway project changed. Updating..."));
    // A second notice while the first is handled starts nothing new.
    Q_EMIT screen->liveValueFeed().projectUpdated();

    // Past the four tries of old, and the pages are still there.
    QTRY_VERIFY_WITH_TIMEOUT(site.gateway.requestCount("/api/project") >= before + 6, 5000);
    // Between two tries (a try in flight has no error yet).
    QTRY_VERIFY(screen->errorMessage().has_value());
    // The old project, its content and the first page stay in place. The banner shows the
    // stale-project text, not the connection-lost one.
    QVERIFY(screen->hasProject());
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dashboard-content"))->isVisible());
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));
    QVERIFY(screen->connectionBanner()->isVisible());
    QCOMPARE(screen->connectionBanner()->text(), ConnectionLostBanner::kStaleProjectText);

    // The gateway recovers: nobody has to touch the panel.
    site.gateway.route("GET", "/api/project", FakeReply::text(200, kProject));
    // Needs no user action: the next retry succeeds and clears both the error and the banner.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->errorMessage().has_value(), 5000);
    QTRY_VERIFY(!screen->connectionBanner()->isVisible());
}

// A 404 on the project shows the "nothing deployed" message with a settings button, and the error
// page keeps loading every 50 ms without being asked.
void TestDashboardSession::withoutPagesTheErrorPageRetriesByItself()
{
    Site site;
    site.gateway.route("GET", "/api/project", FakeReply::text(404, ""));
    site.environment.timings.projectUpdateRetryStep = 50ms;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QTRY_COMPARE(screen->errorMessage(), std::optional<QString>(QStringLiteral("No project has been deployed to this gateway yet.")));
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("dashboard-error-settings")));

    site.gateway.route("GET", "/api/project", FakeReply::text(200, kProject));
    QVERIFY(waitForProject(screen));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));
}

// Retries end at the first success. Two 503 answers followed by a 200 give exactly three requests.
void TestDashboardSession::projectUpdateStopsAtTheFirstSuccess()
{
    Site site;
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    const int before = site.gateway.requestCount("/api/project");

    site.gateway.routeSequence("GET", "/api/project",
                               {FakeReply::text(503, "down"), FakeReply::text(503, "down"), FakeReply::text(200, kProject)});
    Q_EMIT screen->liveValueFeed().projectUpdated();
    QTRY_COMPARE_WITH_TIMEOUT(site.gateway.requestCount("/api/project"), before + 3, 5000);
    QTRY_VERIFY(!screen->errorMessage() && screen->hasProject() && !screen->isLoading());
    // With the 40 ms retry step set in Site, retries that went on would add requests during this
    // 400 ms wait.
    QTest::qWait(400);
    QCOMPARE(site.gateway.requestCount("/api/project"), before + 3);
}

// A 401 on the project renews the session with the stored enrolment secret, saves the new token
// and repeats the request with it. The dashboard stays on top throughout.
void TestDashboardSession::renewsAnExpiredSession()
{
    Site site;
    site.test.secrets->set(kSecretLocal, QStringLiteral("enrol-1"));
    site.gateway.routeSequence("GET", "/api/project", {FakeReply::json(401, QJsonObject{}), FakeReply::text(200, kProject)});
    site.gateway.route("POST", "/api/clients/renew-session",
                       FakeReply::json(200, signedIn(QStringLiteral("tok-renewed"), meAnswer().value("user").toObject())));
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QCOMPARE(site.navigator.top(), screen);
    QCOMPARE(site.test.secrets->value(kTokenLocal), QStringLiteral("tok-renewed"));
    QCOMPARE(site.gateway.requests("/api/project").last().header("Authorization"), QByteArray("Bearer tok-renewed"));
}

// When renewal is refused as well, the dashboard is replaced by the connection screen, which is
// then the only entry on the navigator.
void TestDashboardSession::signsInAgainWhenRenewalFails()
{
    Site site;
    site.test.secrets->set(kSecretLocal, QStringLiteral("enrol-1"));
    site.gateway.route("GET", "/api/project", FakeReply::json(401, QJsonObject{}));
    site.gateway.route("POST", "/api/clients/renew-session", FakeReply::json(401, QJsonObject{}));
    site.open();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ConnectionScreen *>(site.navigator.top()), 5000);
    QCOMPARE(site.navigator.depth(), 1);
}

// In auto mode, a local stream that keeps failing hands over to the cloud route when a cloud token
// is stored. The 20 ms reconnect delay makes the repeated failures come quickly.
void TestDashboardSession::failsOverToTheOtherModesStoredSession()
{
    Site site;
    FakeGateway cloud;
    cloud.route("GET", "/api/auth/me", FakeReply::json(200, meAnswer()));
    cloud.route("GET", "/api/project", FakeReply::text(200, kProject));
    site.test.secrets->set(kTokenCloud, QStringLiteral("cloud-tok"));
    // The local gateway's stream keeps failing: the second failure in a row
    // is the feed's cue to look for the other route.
    site.gateway.route("GET", "/api/client/events", FakeReply::text(503, "down"));
    site.environment.timings.feed.firstReconnectDelay = 20ms;
    ConnectionSettings settings = site.settings();
    settings.cloudBaseUrl = cloud.baseUrl();
    settings.autoMode = true;
    DashboardScreen *screen = site.open(settings);
    QVERIFY(waitForProject(screen));

    // The dashboard is replaced, not covered: depth stays 1, and the new screen uses cloud mode
    // and loads the project from the cloud gateway.
    QTRY_VERIFY_WITH_TIMEOUT(site.navigator.top() != screen, 5000);
    auto *replacement = qobject_cast<DashboardScreen *>(site.navigator.top());
    QVERIFY(replacement);
    QCOMPARE(site.navigator.depth(), 1);
    QCOMPARE(replacement->client().settings().mode, ConnectionMode::Cloud);
    QCOMPARE(replacement->client().baseUrl(), cloud.baseUrl());
    QVERIFY(waitForProject(replacement));
    QVERIFY(cloud.requestCount("/api/project") >= 1);
}

// Failover with no stored cloud token keeps the current screen and sends nothing to the cloud
// gateway. The request is emitted directly rather than waiting for stream failures.
void TestDashboardSession::failoverWithNothingStoredChangesNothing()
{
    Site site;
    FakeGateway cloud;
    ConnectionSettings settings = site.settings();
    settings.cloudBaseUrl = cloud.baseUrl();
    settings.autoMode = true;
    DashboardScreen *screen = site.open(settings);
    QVERIFY(waitForProject(screen));
    Q_EMIT screen->liveValueFeed().failoverRequested();
    QTest::qWait(300);
    QCOMPARE(site.navigator.top(), screen);
    QVERIFY(cloud.requests().isEmpty());
}

// A ringing or answered call pauses the inactivity timer, a touch does not restart it, and the
// call's end restarts it at its full interval.
void TestDashboardSession::inactivityWaitsWhileACallRingsOrIsAnswered()
{
    Site site(true);
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QVERIFY(site.calls);
    QCOMPARE(site.calls->pollingStarts, 1);
    QTRY_VERIFY(screen->isInactivityTimerActive());
    QCOMPARE(screen->inactivityInterval(), std::chrono::milliseconds(7000));

    site.calls->setStatus(IntercomCallStatus::Ringing);
    QVERIFY(!screen->isInactivityTimerActive());
    // Touching the screen during the call keeps it paused.
    site.navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&site.navigator));
    // The click needs an exposed window, which is why the navigator is shown first.
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(5, 300));
    QVERIFY(!screen->isInactivityTimerActive());
    site.calls->setStatus(IntercomCallStatus::Answered);
    QVERIFY(!screen->isInactivityTimerActive());

    site.calls->setStatus(IntercomCallStatus::Ended);
    QVERIFY(screen->isInactivityTimerActive());
    QCOMPARE(screen->inactivityInterval(), std::chrono::milliseconds(7000));
}

// When inactivity ends, any open dialog is closed and the user's inactivity page is shown, with
// the previous page kept in the history.
void TestDashboardSession::inactivityReturnsToTheUsersPage()
{
    Site site(true);
    // Seven "seconds" of 60 ms each: time enough to open the dialog first.
    site.environment.timings.inactivitySecond = 60ms;
    site.navigator.show();
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));
    QPointer<QDialog> dialog = new QDialog;
    // The dialog's own loop is never ended by the test; the dashboard's return must close it, and
    // the QPointer turning null shows it was deleted.
    site.navigator.showDialog(dialog); // left running: the dashboard closes it
    QTRY_VERIFY(dialog && dialog->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(screen->currentPageId(), QStringLiteral("home-b"), 5000);
    QTRY_VERIFY(!dialog);
    QCOMPARE(screen->navigation().pageHistory(), QStringList{QStringLiteral("home-a")});
}

// The ring handler exists as soon as open returns. It returns true and navigates once a project is
// loaded: to the given page, or to the first page with an intercom when none is given.
void TestDashboardSession::aRingingCallShowsTheIntercomPage()
{
    Site site;
    DashboardScreen *screen = site.open();
    QVERIFY(site.calls && site.calls->onRingNavigate);
    // Nothing to show before a project is.
    if (!screen->hasProject())
        QVERIFY(!site.calls->onRingNavigate(QString(), QStringLiteral("home-b")));
    QVERIFY(waitForProject(screen));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-a"));

    QVERIFY(site.calls->onRingNavigate(QStringLiteral("fn"), QStringLiteral("home-b")));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-b"));
    // No page given: the first page holding an intercom.
    QVERIFY(site.calls->onRingNavigate(QString(), QString()));
    QCOMPARE(screen->currentPageId(), QStringLiteral("door"));
}

// Deleting the dashboard while a project download hangs and a stream reconnect is due must leave
// no timer or request behind. It must also destroy the call manager.
void TestDashboardSession::disposeLeavesNothingRunning()
{
    Site site;
    site.environment.timings.refreshInterval = 50ms;
    // With refresh and reconnect both at 50 ms, a surviving timer would make about eight requests
    // during the 400 ms check.
    site.environment.timings.feed.firstReconnectDelay = 50ms;
    DashboardScreen *screen = site.open();
    QVERIFY(waitForProject(screen));
    QTRY_VERIFY(site.events->isAttached());
    QPointer<ScriptedCallManager> calls = site.calls;

    // Requests in flight: a project download that never ends, and a lost
    // stream whose reconnect is due.
    site.gateway.route("GET", "/api/project", FakeReply::noAnswer());
    Q_EMIT screen->liveValueFeed().projectUpdated();
    QTRY_VERIFY(screen->isLoading());
    site.events->drop();
    QTest::qWait(20);

    delete screen;
    QCOMPARE(calls.isNull(), true);
    // What was already on the wire may still land; after that, silence.
    QTest::qWait(100);
    site.gateway.clearRequests();
    QTest::qWait(400);
    // On failure, prints the path of the first stray request.
    QVERIFY2(site.gateway.requests().isEmpty(),
             qPrintable(QString::fromUtf8(site.gateway.requests().value(0).path)));
}

QTEST_MAIN(TestDashboardSession)
#include "tst_dashboard_session.moc"
