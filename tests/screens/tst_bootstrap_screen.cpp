/*
 * Tests how BootstrapScreen chooses the first real screen: whether the demo is asked for through
 * TAMSOREL_DEMO, dashboard or sign-in from the stored mode, token and cached project, giving up
 * when the session check is too slow, and a demo that cannot open. Start holds a fake gateway, a
 * test context and a RootNavigator, and clears both project caches because they outlive a single
 * test. A test stores settings, token and cache first; then run() pushes a bootstrap and waits
 * until another screen is on top. messageOf and clientOf read the result from that screen.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "screens/bootstrap_screen.h"
#include "screens/connection_screen.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/project_cache.h"

#include <QLabel>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// One navigation page; the same text is served by the gateway and written to the cache.
const QByteArray kProject = R"({"project":{"navigationPages":[{"id":"home","name":"Home"}]}})";

QJsonObject user()
{
    return QJsonObject{{QStringLiteral("username"), QStringLiteral("maya")}};
}

// One bootstrap in a navigator, against one fake gateway reached locally.
struct Start {
    FakeGateway gateway;
    GatewayTestContext test;
    RootNavigator navigator;

    Start()
    {
        // The caches for both modes are cleared so a project written by an earlier test cannot
        // make a dashboard appear.
        ProjectCache::clear(QStringLiteral("local"));
        ProjectCache::clear(QStringLiteral("cloud"));
        gateway.route("GET", "/api/project", FakeReply::text(200, kProject));
        navigator.resize(800, 600);
    }

    void storeSettings(bool autoMode)
    {
        // Local settings aimed at the fake gateway; autoMode false is the explicit mode.
        ConnectionSettings settings = localSettings(gateway.baseUrl());
        settings.autoMode = autoMode;
        settings.save(*test.preferences);
    }

    // Waits until the bootstrap has moved on and says where to.
    QWidget *run(BootstrapTiming timing = {})
    {
        navigator.push(new BootstrapScreen(test.context(), timing));
        // Gives up after 10 s and returns null, so a bootstrap that never moves on fails at the
        // caller's QVERIFY.
        if (!QTest::qWaitFor([this] { return !qobject_cast<BootstrapScreen *>(navigator.top()); }, 10000))
            return nullptr;
        return navigator.top();
    }
};

QString messageOf(QWidget *screen)
{
    const auto *label = screen->findChild<QLabel *>(QStringLiteral("connection-message"));
    // Empty when the label is missing or hidden, so "no message" and "message not shown" read the
    // same.
    return label && label->isVisibleTo(screen) ? label->text() : QString();
}

GatewayClient &clientOf(QWidget *screen)
{
    // Only called once the screen is known to be a DashboardScreen.
    return qobject_cast<DashboardScreen *>(screen)->client();
}

} // namespace

class TestBootstrapScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }
    void demoIsAskedForWithExactlyOne_data();
    void demoIsAskedForWithExactlyOne();
    void explicitModeDecides_data();
    void explicitModeDecides();
    void autoModeResumesOrSignsIn();
    void givesUpAfterTheTimeOutAndDropsTheLateResult();
    void aDemoThatCannotOpenLeadsToSignIn();
};

void TestBootstrapScreen::demoIsAskedForWithExactlyOne_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("demo");
    // Only the exact text "1" asks for the demo; spaces, other true-like words, zero and an empty
    // value do not.
    QTest::newRow("one") << QByteArray("1") << true;
    QTest::newRow("true") << QByteArray("true") << false;
    QTest::newRow("one with a blank") << QByteArray(" 1") << false;
    QTest::newRow("one and a blank") << QByteArray("1 ") << false;
    QTest::newRow("zero") << QByteArray("0") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestBootstrapScreen::demoIsAskedForWithExactlyOne()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, demo);
    qputenv("TAMSOREL_DEMO", value);
    QCOMPARE(BootstrapScreen::demoRequested(), demo);
    // Unset again so the next row and later tests start without it, which the following check
    // confirms.
    qunsetenv("TAMSOREL_DEMO");
    QVERIFY(!BootstrapScreen::demoRequested());
}

void TestBootstrapScreen::explicitModeDecides_data()
{
    // A null string means no token is stored at all; an empty one is stored as empty.
    QTest::addColumn<QString>("token"); // null: none stored
    QTest::addColumn<bool>("cached");
    QTest::addColumn<int>("sessionStatus");
    QTest::addColumn<bool>("dashboard");
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<bool>("tokenKept");

    // The first row's session would be refused: a dashboard shows it was not checked.
    QTest::newRow("token and cache: no check") << "tok" << true << 401 << true << true << true;
    // With no cached project the session is checked, and a 200 opens a dashboard that has to
    // download the project.
    QTest::newRow("token, no cache, valid") << "tok" << false << 200 << true << false << true;
    // 401 and 403 both remove the stored token and lead to sign-in.
    QTest::newRow("token, no cache, invalid") << "tok" << false << 401 << false << false << false;
    QTest::newRow("token, no cache, refused too") << "tok" << false << 403 << false << false << false;
    // A gateway that is down at start-up is no reason to sign the panel out:
    // the dashboard shows why and keeps trying.
    QTest::newRow("token, no cache, gateway failing") << "tok" << false << 503 << true << false << true;
    // A cache alone does not open a dashboard without a token.
    QTest::newRow("no token") << QString() << true << 200 << false << false << false;
    // An empty token leads to sign-in but is not removed.
    QTest::newRow("empty token") << "" << true << 200 << false << false << true;
}

void TestBootstrapScreen::explicitModeDecides()
{
    QFETCH(QString, token);
    QFETCH(bool, cached);
    QFETCH(int, sessionStatus);
    QFETCH(bool, dashboard);
    QFETCH(bool, withProject);
    QFETCH(bool, tokenKept);

    Start start;
    start.storeSettings(false);
    start.gateway.route("GET", "/api/auth/me", FakeReply::json(sessionStatus, QJsonObject{{QStringLiteral("user"), user()}}));
    // isNull rather than isEmpty, so the empty-token row still stores a value.
    if (!token.isNull())
        start.test.secrets->set(kTokenLocal, token);
    if (cached)
        ProjectCache::write(QStringLiteral("local"), kProject);

    QWidget *next = start.run();
    QVERIFY(next);
    QCOMPARE(bool(qobject_cast<DashboardScreen *>(next)), dashboard);
    QCOMPARE(bool(qobject_cast<ConnectionScreen *>(next)), !dashboard);
    // The bootstrap is replaced, not stacked under the next screen.
    QCOMPARE(start.navigator.depth(), 1);
    if (dashboard) {
        // A cached project is on screen before any answer; otherwise the
        // dashboard downloads it.
        QCOMPARE(qobject_cast<DashboardScreen *>(next)->hasProject(), withProject);
        QCOMPARE(clientOf(next).baseUrl(), start.gateway.baseUrl());
    } else {
        // None of these rows show a message on the sign-in screen.
        QCOMPARE(messageOf(next), QString());
    }
    QCOMPARE(start.test.secrets->contains(kTokenLocal), tokenKept);
}

void TestBootstrapScreen::autoModeResumesOrSignsIn()
{
    {
        Start start;
        start.storeSettings(true);
        // Auto mode without a token goes to sign-in without a message.
        QWidget *next = start.run();
        QVERIFY(qobject_cast<ConnectionScreen *>(next));
        QCOMPARE(messageOf(next), QString());
    }
    {
        Start start;
        start.storeSettings(true);
        // With a valid session, token and cache, auto mode resumes on the local gateway with the
        // project already loaded.
        start.gateway.route("GET", "/api/auth/me", FakeReply::json(200, QJsonObject{{QStringLiteral("user"), user()}}));
        start.test.secrets->set(kTokenLocal, QStringLiteral("tok"));
        ProjectCache::write(QStringLiteral("local"), kProject);
        QWidget *next = start.run();
        QVERIFY(qobject_cast<DashboardScreen *>(next));
        QCOMPARE(clientOf(next).settings().mode, ConnectionMode::Local);
        QVERIFY(qobject_cast<DashboardScreen *>(next)->hasProject());
    }
}

void TestBootstrapScreen::givesUpAfterTheTimeOutAndDropsTheLateResult()
{
    Start start;
    start.storeSettings(false);
    start.test.secrets->set(kTokenLocal, QStringLiteral("tok"));
    // The session check answers, successfully, long after the time-out.
    start.gateway.route("GET", "/api/auth/me",
                        FakeReply::json(200, QJsonObject{{QStringLiteral("user"), user()}}).afterDelay(600ms));

    // 100 ms is far shorter than the 600 ms delay, so the bootstrap gives up and shows the
    // time-out message.
    QWidget *next = start.run(BootstrapTiming{100ms});
    QVERIFY(qobject_cast<ConnectionScreen *>(next));
    QCOMPARE(messageOf(next), BootstrapScreen::kTimeoutMessage);

    // Makes sure the session request did reach the gateway, so the late answer really comes.
    QTRY_COMPARE_WITH_TIMEOUT(start.gateway.requestCount("/api/auth/me"), 1, 3000);
    // Waits well past the delayed success so it arrives, then checks that it changed neither the
    // top screen nor the depth.
    QTest::qWait(900);
    QCOMPARE(start.navigator.top(), next);
    QCOMPARE(start.navigator.depth(), 1);
}

void TestBootstrapScreen::aDemoThatCannotOpenLeadsToSignIn()
{
    Start start;
    qputenv("TAMSOREL_DEMO", "1");
    // The demo path names a resource that does not exist, so opening it fails.
    start.navigator.push(new BootstrapScreen(start.test.context(), {}, nullptr, QStringLiteral(":/no/such/demo.json.gz")));
    const bool moved = QTest::qWaitFor([&start] { return !qobject_cast<BootstrapScreen *>(start.navigator.top()); }, 10000);
    // Unset before the check, because a failing QVERIFY2 returns early and would leave the
    // variable set for later tests.
    qunsetenv("TAMSOREL_DEMO");
    QVERIFY2(moved, "the bootstrap kept spinning");
    QWidget *next = start.navigator.top();
    QVERIFY(qobject_cast<ConnectionScreen *>(next));
    // Only the prefix is compared; the rest carries the failure detail.
    QVERIFY2(messageOf(next).startsWith(ConnectionScreen::kDemoFailedPrefix), qPrintable(messageOf(next)));
}

QTEST_MAIN(TestBootstrapScreen)
#include "tst_bootstrap_screen.moc"
