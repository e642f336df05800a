// The call manager in local mode against real SIP software: kamailio as the
// gateway's registrar, baresip as the door station, the host's call-audio
// plug-in on a PulseAudio server of the test's own, and the fake gateway
// for the user and the call reports.
#include "local_call_audio_plugin.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/gateway_call_manager.h"
#include "services/platform/platform_channels.h"

#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "private_sound_server.h"
#include "recording_audio_player.h"
#include "sip_peers.h"
#include "task_runner.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

using Status = std::optional<IntercomCallStatus>;

// Builds the user record the fake gateway returns both at login and from /api/auth/me; the
// password given to Panel ends up here as sipPassword, so a wrong password reaches the SIP
// registration rather than the gateway login, which always succeeds.
QJsonObject sipUser(const QString &password)
{
    return QJsonObject{{QStringLiteral("username"), QStringLiteral("hall")},
                       {QStringLiteral("displayName"), QStringLiteral("Hall panel")},
                       {QStringLiteral("sipExtension"), kPeerExtension},
                       {QStringLiteral("sipPassword"), password}};
}

// The UDP sockets this process holds: its socket descriptors matched with
// the kernel's UDP tables.
int openUdpSockets()
{
    // Gathers the inode of every socket descriptor: each entry of /proc/self/fd is a symlink, and
    // for a socket its target reads "socket:[inode]".
    QSet<QByteArray> socketInodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[128] = {};
        // readlink writes no terminating NUL and returns -1 on failure; clamping the length to
        // zero makes a failed read an empty link that never matches the prefix.
        const ssize_t length = ::readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? length : 0);
        // Cuts the 8-character prefix and the closing bracket, e.g. "socket:[12345]" (size 14)
        // gives mid(8, 5), which is "12345".
        if (link.startsWith("socket:["))
            socketInodes.insert(link.mid(8, link.size() - 9));
    }
    int count = 0;
    // The kernel tables list the UDP sockets of the whole network namespace, so only rows whose
    // inode is one of this process's own descriptors are counted; a table that cannot be opened
    // adds nothing.
    for (const char *table : {"/proc/self/net/udp", "/proc/self/net/udp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Skips the header line of the table.
        file.readLine();
        while (!file.atEnd()) {
            // After simplified() the columns are split by single spaces, and index 9 is the inode
            // column; short lines are ignored.
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() > 9 && socketInodes.contains(fields[9]))
                ++count;
        }
    }
    return count;
}

// Pumps events in 20 ms steps until done() is true or the limit (10 s by default) has passed;
// done() is asked once more at the end, so a condition met on the last step still counts.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = 10s)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limit.count())
        pump(20ms);
    return done();
}

// A signed-in panel in local mode with its call manager, not yet started.
struct Panel {
    // Members are initialised in declaration order: the gateway must exist before client reads its
    // baseUrl().
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};
    ChannelRegistry channels;
    std::unique_ptr<LocalCallAudioPlugin> plugin;
    std::shared_ptr<PlayerRecord> ring = std::make_shared<PlayerRecord>();
    // Declared after client, channels and plugin, so it is destroyed before the objects it was
    // handed.
    std::unique_ptr<GatewayCallManager> manager;
    // Call status after each changed signal, with repeats collapsed; std::nullopt means there is
    // no call.
    QList<Status> statuses;
    QStringList messages;
    // Counts calls of the ring navigation callback.
    int navigations = 0;

    // Routes are registered before the login runs, and the login completes before the manager is
    // built, because the manager is constructed from the signed-in client.
    Panel(quint16 registrarPort, const QString &password, bool withCallAudio = true,
          LocalSipTimings timings = {})
    {
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"), sipUser(password))));
        gateway.route("GET", "/api/auth/me",
                      FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                                       {QStringLiteral("user"), sipUser(password)}}));
        // Both call reports get a success reply; the tests read what was sent back through
        // reports().
        gateway.route("POST", "/api/intercom/ring-start", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
        gateway.route("POST", "/api/intercom/missed-ring", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
        run(client.login(QStringLiteral("hall"), QStringLiteral("pw")));
        // Without call audio, plugin stays null, and the manager finds no call-audio plug-in on
        // the channels.
        if (withCallAudio)
            plugin = std::make_unique<LocalCallAudioPlugin>(channels);

        GatewayCallManagerOptions options;
        options.sip.registrarPort = registrarPort;
        options.sip.bindAddress = QHostAddress::LocalHost;
        // Only loopback is offered as an interface, which is why status messages name 127.0.0.1.
        options.sip.listInterfaces = [] {
            return QList<sip::InterfaceAddress>{{QStringLiteral("127.0.0.1"), QStringLiteral("lo")}};
        };
        options.sip.timings = timings;
        // Beyond the null sink monitor's slow start.
        options.microphoneGrace = 3500ms;
        // The factory shares ring, so every play of a player the manager creates is visible in
        // ring->played.
        options.createRingPlayer = RecordingAudioPlayer::factory(ring);
        options.channels = &channels;
        manager = std::make_unique<GatewayCallManager>(client, CallMode::Local, options);
        QObject::connect(manager.get(), &CallManager::changed, [this] {
            // A new entry is added only when the status differs from the last one; a ring that is
            // answered and then hung up is recorded as nullopt, Ringing, Answered, nullopt however
            // many changed signals each step emits.
            const Status now = manager->call() ? Status(manager->call()->status) : std::nullopt;
            if (statuses.isEmpty() || statuses.last() != now)
                statuses << now;
        });
        QObject::connect(manager.get(), &CallManager::userMessage, [this](const QString &text) { messages << text; });
        // Counts navigations and returns true to report that the page was shown.
        manager->setOnRingNavigate([this](const QString &, const QString &) {
            ++navigations;
            return true;
        });
    }

    // Starts the manager's ring service and waits up to 10 s for ringServiceOnline() to be exactly
    // true; an unset optional counts as not yet online.
    bool registered()
    {
        manager->startRingPolling();
        return waitUntil([this] { return manager->ringServiceOnline() == true; });
    }

    // Requests the fake gateway has recorded for the path, in arrival order.
    QList<FakeRequest> reports(const QByteArray &path) const { return gateway.requests(path); }
};

} // namespace

// The private sound server is started once for all tests, while each test gets a freshly started
// registrar from init() that cleanup() stops again.
class TestCallManagerPeers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void aDoorCallRingsIsAnsweredAndTheCallerHangsUp();
    void aCallerWhoGivesUpIsReportedAsNotAnswered();
    void anUnreachableRegistrarIsRetriedCalmly();
    void aRefusingRegistrarIsShown();
    void aCallWithoutSoundDeviceStillConnects_data();
    void aCallWithoutSoundDeviceStillConnects();
    void disposeDuringACallLeavesNothingOpen();

private:
    std::unique_ptr<PrivateSoundServer> m_sound;
    std::unique_ptr<Registrar> m_registrar;
};

void TestCallManagerPeers::initTestCase()
{
    // A missing SIP program fails the whole run instead of skipping it.
    for (const QString &name : {QStringLiteral("kamailio"), QStringLiteral("baresip")}) {
        if (program(name).isEmpty())
            QFAIL(qPrintable(name + QStringLiteral(" is missing: scripts/setup installs it")));
    }
    m_sound = std::make_unique<PrivateSoundServer>();
    QVERIFY2(m_sound->isRunning(), qPrintable(m_sound->log()));
}

void TestCallManagerPeers::init()
{
    // Set again before every test because aCallWithoutSoundDeviceStillConnects points PULSE_SERVER
    // at a socket that does not exist; without this, later tests would run without sound.
    qputenv("PULSE_SERVER", m_sound->address().toUtf8());
    m_registrar = std::make_unique<Registrar>();
    QVERIFY2(m_registrar->waitUntilUp(), qPrintable(m_registrar->output()));
}

void TestCallManagerPeers::cleanup()
{
    // On failure the last 4000 characters of the registrar's output are logged before it is
    // stopped, since its output is lost with it.
    if (QTest::currentTestFailed() && m_registrar)
        qInfo().noquote() << "kamailio said:\n" << m_registrar->output().right(4000);
    m_registrar.reset();
}

void TestCallManagerPeers::aDoorCallRingsIsAnsweredAndTheCallerHangsUp()
{
    Panel panel(m_registrar->port, kPeerPassword);
    QVERIFY(panel.registered());
    // Registration must have succeeded and be shown as a status message before the door dials.
    QCOMPARE(panel.manager->localSipStatusMessage(), QStringLiteral("SIP 201 registered."));
    QVERIFY(panel.manager->availableInThisMode());

    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    // The door's output is printed if the ring never arrives within the 10 s default.
    QVERIFY2(waitUntil([&] { return panel.manager->isRinging(); }), qPrintable(door.output()));
    const IntercomCall ringing = *panel.manager->call();
    QCOMPARE(ringing.caller, QStringLiteral("door"));
    QCOMPARE(ringing.ringGroupNumber, kPeerExtension);
    QVERIFY(panel.manager->isRingSounding());
    // The ring is played exactly once for one incoming call.
    QCOMPARE(panel.ring->played.size(), 1);
    // Reports are sent asynchronously, hence QTRY; the ring-start report carries the same call id
    // as the ringing call and an empty dialStatus.
    QTRY_COMPARE(panel.reports("/api/intercom/ring-start").size(), 1);
    const QJsonObject ringStart = panel.reports("/api/intercom/ring-start").first().json();
    QCOMPARE(ringStart.value(QStringLiteral("callId")).toString(), ringing.callId);
    QCOMPARE(ringStart.value(QStringLiteral("caller")).toString(), QStringLiteral("door"));
    QCOMPARE(ringStart.value(QStringLiteral("dialStatus")).toString(), QString());

    QSignalSpy changes(panel.manager.get(), &CallManager::changed);
    // Runs the answer task to completion, so the checks below see its final state.
    run(panel.manager->answer());
    QVERIFY(!panel.manager->answering());
    QCOMPARE(panel.manager->call()->status, IntercomCallStatus::Answered);
    QVERIFY(!panel.manager->isRingSounding());
    QVERIFY(panel.manager->isCallAudioRunning());
    // Answering also produces a missed-ring report, marked with dialStatus ANSWER.
    QTRY_COMPARE(panel.reports("/api/intercom/missed-ring").size(), 1);
    QCOMPARE(panel.reports("/api/intercom/missed-ring").first().json().value(QStringLiteral("dialStatus")).toString(),
             QStringLiteral("ANSWER"));

    // The door's tone reaches the panel's loudspeaker (the null sink), whose
    // monitor is the panel's microphone: the door hears its own tone back.
    // The monitor hands out its first frame only after about two seconds.
    pump(4500ms);
    // No user message may appear while sound flows, so neither a missing microphone nor a missing
    // sound device was reported.
    QVERIFY2(panel.messages.isEmpty(), qPrintable(panel.messages.join(u'|')));
    door.command(QStringLiteral("/hangup"));
    // The door's hang-up must clear the call within 5 s.
    QVERIFY2(waitUntil([&] { return !panel.manager->call(); }, 5s), qPrintable(door.output()));
    QVERIFY(!panel.manager->isCallAudioRunning());
    door.quit();
    const QList<qint16> heardByDoor = door.heardAudio();
    // More than 8000 samples must have reached the door, and the door's own tone must stand at
    // over ten times the level measured at 1000 Hz, so what came back is that tone and not noise.
    QVERIFY2(heardByDoor.size() > 8000, qPrintable(door.output()));
    QVERIFY(toneLevel(heardByDoor, kDoorTone) > 10 * toneLevel(heardByDoor, 1000.0));

    // Exactly one ring and one answer, with no extra status in between.
    QCOMPARE(panel.statuses, (QList<Status>{std::nullopt, IntercomCallStatus::Ringing, IntercomCallStatus::Answered,
                                            std::nullopt}));
    // Every SIP change of the call was seen; it led to its page once.
    QCOMPARE(panel.navigations, 1);
    // An answered call is never reported as not answered.
    pump(200ms);
    QCOMPARE(panel.reports("/api/intercom/missed-ring").size(), 1);
    QCOMPARE(panel.reports("/api/intercom/ring-start").size(), 1);
    panel.manager->dispose();
}

void TestCallManagerPeers::aCallerWhoGivesUpIsReportedAsNotAnswered()
{
    Panel panel(m_registrar->port, kPeerPassword);
    QVERIFY(panel.registered());
    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitUntil([&] { return panel.manager->isRinging(); }), qPrintable(door.output()));
    const QString callId = panel.manager->call()->callId;
    door.command(QStringLiteral("/hangup"));
    QVERIFY2(waitUntil([&] { return !panel.manager->call(); }, 5s), qPrintable(door.output()));
    QVERIFY(!panel.manager->isRingSounding());

    QTRY_COMPARE(panel.reports("/api/intercom/missed-ring").size(), 1);
    const QJsonObject report = panel.reports("/api/intercom/missed-ring").first().json();
    QCOMPARE(report.value(QStringLiteral("callId")).toString(), callId);
    QCOMPARE(report.value(QStringLiteral("dialStatus")).toString(), QStringLiteral("NOANSWER"));
    QCOMPARE(report.value(QStringLiteral("caller")).toString(), QStringLiteral("door"));
    QCOMPARE(report.value(QStringLiteral("ringGroupNumber")).toString(), kPeerExtension);
    QCOMPARE(report.value(QStringLiteral("source")).toString(), QStringLiteral("client"));
    QCOMPARE(panel.statuses, (QList<Status>{std::nullopt, IntercomCallStatus::Ringing, std::nullopt}));
    door.quit();
    panel.manager->dispose();
}

// A bound UDP socket that reads and counts datagrams but never replies serves as the registrar.
void TestCallManagerPeers::anUnreachableRegistrarIsRetriedCalmly()
{
    // A registrar that reads every REGISTER and never answers.
    QUdpSocket silent;
    // Port 0 lets the system pick a free port, which Panel then uses as the registrar port.
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    int registers = 0;
    // Each readyRead drains every pending datagram, so none is missed in the count.
    connect(&silent, &QUdpSocket::readyRead, this, [&] {
        while (silent.hasPendingDatagrams()) {
            silent.receiveDatagram();
            ++registers;
        }
    });
    // Short timings keep the test fast: a 300 ms wait for an answer followed by a 500 ms pause
    // before retrying.
    LocalSipTimings timings;
    timings.answerTimeout = 300ms;
    timings.retryAfterTimeout = 500ms;
    Panel panel(silent.localPort(), kPeerPassword, true, timings);
    panel.manager->startRingPolling();
    // First the time-out is shown and the ring service is marked offline, then the retry is
    // announced.
    QTRY_COMPARE(panel.manager->localSipStatusMessage(), QStringLiteral("No SIP response from 127.0.0.1."));
    QCOMPARE(panel.manager->ringServiceOnline(), std::optional<bool>(false));
    QTRY_COMPARE(panel.manager->localSipStatusMessage(), QStringLiteral("Retrying SIP 201..."));
    // One REGISTER per answer time-out and pause, not a flood.
    const int before = registers;
    // One cycle takes about 300 + 500 = 800 ms, so 2400 ms holds about three REGISTERs; accepting
    // 2 to 4 allows for timer jitter at the edges.
    pump(2400ms);
    QVERIFY2(registers - before >= 2 && registers - before <= 4, qPrintable(QString::number(registers - before)));
    panel.manager->dispose();
}

void TestCallManagerPeers::aRefusingRegistrarIsShown()
{
    // The gateway login works, but the registrar refuses the SIP password, so the failure is
    // expected in the SIP status within 8 s.
    Panel panel(m_registrar->port, QStringLiteral("wrong"));
    panel.manager->startRingPolling();
    QTRY_VERIFY_WITH_TIMEOUT(panel.manager->localSipStatusMessage().startsWith(QStringLiteral("SIP registration failed: ")),
                             8000);
    QCOMPARE(panel.manager->ringServiceOnline(), std::optional<bool>(false));
    panel.manager->dispose();
}

void TestCallManagerPeers::aCallWithoutSoundDeviceStillConnects_data()
{
    QTest::addColumn<bool>("withPlugin");
    QTest::addColumn<QString>("message");
    // With the plug-in but no reachable sound server the user is told there is no microphone;
    // without the plug-in, that there is no sound device.
    QTest::newRow("no sound server") << true << GatewayCallManager::kNoMicrophone;
    QTest::newRow("no call-audio plug-in") << false << GatewayCallManager::kNoSoundDevice;
}

void TestCallManagerPeers::aCallWithoutSoundDeviceStillConnects()
{
    QFETCH(bool, withPlugin);
    QFETCH(QString, message);
    // Both rows point the sound client at a socket path that does not exist; init() restores the
    // real server for the next test.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-test");
    Panel panel(m_registrar->port, kPeerPassword, withPlugin);
    QVERIFY(panel.registered());
    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitUntil([&] { return panel.manager->isRinging(); }), qPrintable(door.output()));
    run(panel.manager->answer());
    QCOMPARE(panel.manager->call()->status, IntercomCallStatus::Answered);
    // Exactly one user message must appear within 6 s, which is longer than the 3500 ms microphone
    // grace, and the call must stay answered afterwards.
    QTRY_COMPARE_WITH_TIMEOUT(panel.messages, QStringList{message}, 6000);
    QCOMPARE(panel.manager->call()->status, IntercomCallStatus::Answered);
    // This time the panel ends the call, and the call must be gone within 3 s.
    run(panel.manager->hangup());
    QVERIFY(waitUntil([&] { return !panel.manager->call(); }, 3s));
    door.quit();
    panel.manager->dispose();
}

void TestCallManagerPeers::disposeDuringACallLeavesNothingOpen()
{
    // Baseline count taken before the panel exists, so the final comparison shows every socket the
    // panel opened was closed again.
    const int socketsBefore = openUdpSockets();
    auto panel = std::make_unique<Panel>(m_registrar->port, kPeerPassword);
    QVERIFY(panel->registered());
    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitUntil([&] { return panel->manager->isRinging(); }), qPrintable(door.output()));
    run(panel->manager->answer());
    QVERIFY(panel->plugin->capture().isRunning());
    // The call holds at least two UDP sockets more than the baseline.
    QVERIFY(openUdpSockets() >= socketsBefore + 2);

    // A QPointer becomes null once the SIP client object is deleted, which lets the test see it
    // outlive dispose() and then go.
    QPointer<LocalSipClient> sip = panel->manager->localSip();
    panel->manager->dispose();
    panel->manager.reset();
    QVERIFY(!panel->plugin->capture().isRunning());
    // The un-REGISTER is answered at once on loopback; the client goes then.
    QVERIFY(waitUntil([&] { return sip.isNull(); }, 5s));
    // Lets pending events run before the sockets are counted again.
    pump(100ms);
    QCOMPARE(openUdpSockets(), socketsBefore);

    // The door station heard the call end, and the extension is gone from
    // the registrar: a new call finds nobody.
    QVERIFY2(waitUntil([&] { return door.output().contains(QStringLiteral("BYE sip:")); }, 3s), qPrintable(door.output()));
    // After the hang-up the door dials again, and the registrar answers 404 because the extension
    // was un-registered.
    door.command(QStringLiteral("/hangup"));
    door.dialPanel();
    QVERIFY2(waitUntil([&] { return door.output().contains(QStringLiteral("SIP/2.0 404 Not Found")); }, 5s),
             qPrintable(door.output()));
    door.quit();
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCallManagerPeers)
#include "tst_call_manager_peers.moc"
