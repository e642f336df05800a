/*
 * Opens the demo dashboard on the test clock and checks the system values the panel computes
 * itself: sun times, prayer times and the hijri date. The 20 ms refresh must recompute them when
 * the clock moves, and gateway events must not override them. A second test sends remote UI
 * commands and checks, through a logging audio player, that alert sounds start and stop.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/demo/demo_gateway_client.h"
#include "services/intercom/alert_sound_player.h"
#include "services/live/live_value_feed.h"
#include "services/live/live_value_store.h"

#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Records "play" and "stop" in the test's list instead of making sound. The list is a member of
// the test object, so it outlives every screen opened.
class SilentPlayer final : public AudioPlayer {
public:
    explicit SilentPlayer(QStringList &log) : m_log(log) {}
    void playWav(const QByteArray &) override { m_log.append(QStringLiteral("play")); }
    void stop() override { m_log.append(QStringLiteral("stop")); }

private:
    QStringList &m_log;
};

} // namespace

// The demo dashboard (a villa in Dubai) with its clock at 1 March 2026,
// 12:00 UTC: 16:00 at the site.
class TestDashboardSystemValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }
    void showsTheSitesValuesAndKeepsThemCurrent();
    void playsAndStopsRemoteAlertSounds();

private:
    std::unique_ptr<DashboardScreen> openDashboard();
    QString objectText(const DashboardScreen &screen, const QString &objectId) const;

    GatewayTestContext m_test;
    QStringList m_audio;
};

// The demo client is opened to completion through run, and its project is passed to the screen so
// that the project is there from the start. The 20 ms refresh keeps the recomputation test short.
std::unique_ptr<DashboardScreen> TestDashboardSystemValues::openDashboard()
{
    std::unique_ptr<DemoGatewayClient> client =
        run(DemoGatewayClient::open(m_test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
    const ProjectConfig project = client->project();
    DashboardEnvironment environment;
    environment.timings.refreshInterval = 20ms;
    environment.createAudioPlayer = [this] { return std::make_unique<SilentPlayer>(m_audio); };
    return std::make_unique<DashboardScreen>(std::move(client), project, std::nullopt, environment);
}

// Returns an empty string when the object is missing or has no text, so a missing object shows up
// as an empty actual value in QCOMPARE.
QString TestDashboardSystemValues::objectText(const DashboardScreen &screen, const QString &objectId) const
{
    const auto object = screen.liveValues().object(objectId);
    return object ? object->textValue().value_or(QString()) : QString();
}

void TestDashboardSystemValues::showsTheSitesValuesAndKeepsThemCurrent()
{
    // Set before opening, so the very first computation already uses this time.
    m_test.clock->set(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    const auto screen = openDashboard();
    QTRY_VERIFY(screen->hasProject());
    // Worked out by hand for 25.1124 N, 55.2451 E, the dubai method.
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-sunrise")), QStringLiteral("06:42 am"));
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-sunset")), QStringLiteral("06:24 pm"));
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-next-prayer")), QStringLiteral("Maghrib"));
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-next-prayer-in")), QStringLiteral("2H 24M"));
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-hijri")), QStringLiteral("12 Ramadan 1447 AH"));
    QCOMPARE(screen->canvasServices().systemValues->value(QStringLiteral("prayer-asr:24h")).toString(),
             QStringLiteral("15:52"));

    // The periodic refresh computes them again for the new time.
    m_test.clock->advance(10min);
    QTRY_COMPARE(objectText(*screen, QStringLiteral("home-overview-next-prayer-in")), QStringLiteral("2H 14M"));

    // A gateway's value for a key the panel computes is not taken.
    screen->liveValues().applySystemValueEvent(QStringLiteral("prayer-next-time"), QStringLiteral("9H 99M"));
    QCOMPARE(objectText(*screen, QStringLiteral("home-overview-next-prayer-in")), QStringLiteral("2H 14M"));
}

void TestDashboardSystemValues::playsAndStopsRemoteAlertSounds()
{
    // Cleared because the log is shared by every test in this class.
    m_audio.clear();
    const auto screen = openDashboard();
    QTRY_VERIFY(screen->hasProject());
    const QString me = screen->client().deviceId();
    // Each command is addressed to this device's id.
    const auto send = [&](const QString &id, const QString &command, const QJsonObject &parameters) {
        Q_EMIT screen->liveValueFeed().uiCommandReceived(
            QJsonObject{{"id", id}, {"command", command}, {"clientId", me}, {"parameters", parameters}});
    };
    send(QStringLiteral("a1"), QStringLiteral("start-audio-notification-all"), {{"soundId", "alarm"}});
    QCOMPARE(screen->alertSounds().playingSoundId(), QStringLiteral("alarm"));
    QCOMPARE(m_audio, QStringList{QStringLiteral("play")});
    send(QStringLiteral("a2"), QStringLiteral("stop-audio-notification-all"), {});
    QVERIFY(!screen->alertSounds().playingSoundId());
    QCOMPARE(m_audio.last(), QStringLiteral("stop"));
}

QTEST_MAIN(TestDashboardSystemValues)
#include "tst_dashboard_system_values.moc"
