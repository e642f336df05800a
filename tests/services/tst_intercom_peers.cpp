// The panel's SIP user agent and call audio against real SIP software:
// Debian's kamailio as the gateway's registrar and proxy and baresip as the
// door station, both started by the test on loopback ports of its own.
#include "services/intercom/local_call_audio.h"
#include "services/intercom/local_call_audio_pipeline.h"
#include "services/intercom/local_sip_client.h"
#include "services/platform/platform_channels.h"

#include "sip_peers.h"
#include "task_runner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace tamsorel;
using namespace std::chrono_literals;
using namespace tamsorel::testing;

namespace {

// Taken from the shared peer definitions, so the panel registers with the credentials the
// registrar was set up with.
const QString extension = kPeerExtension;
const QString password = kPeerPassword;
// The panel sends a tone at a frequency other than the door's. Each side can then show it heard
// the other rather than its own audio: the tone it hears must be more than ten times the other
// tone.
constexpr double panelTone = 1000.0;
constexpr double doorTone = kDoorTone;

// The host's call audio as far as the test needs it: a microphone that
// plays a tone, a loudspeaker that keeps what it is given.
struct ToneHost {
    // Answers every method on the call-audio channel with true, including methods it does not
    // know. Bytes from playPcm are appended to played, and startCapture and stopCapture switch
    // capturing.
    explicit ToneHost(ChannelRegistry &registry)
    {
        registry.registerMethodHandler(QStringLiteral("tamsorel/local_call_audio"),
                                       [this](const QString &method, const QVariant &argument) -> ChannelResult {
                                           if (method == QLatin1String("playPcm"))
                                               played += argument.toByteArray();
                                           if (method == QLatin1String("startCapture"))
                                               capturing = true;
                                           if (method == QLatin1String("stopCapture"))
                                               capturing = false;
                                           return QVariant(true);
                                       });
        // Listening stores the sink and cancelling clears it. Being a QPointer, sink also becomes
        // null if the sink object is destroyed.
        registry.registerEventSource(QStringLiteral("tamsorel/local_call_audio/captured"),
                                     {[this](EventSink *s) { sink = s; }, [this] { sink = nullptr; }});
        // 20 ms at 8000 samples per second is 160 samples of 16 bits, which matches the 320-byte
        // frame built below.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // No frames go out until a listener exists and capture has started.
            if (!sink || !capturing)
                return;
            QByteArray frame(320, Qt::Uninitialized);
            // phase keeps counting across frames, so the sine stays continuous from one 20 ms
            // frame to the next. The amplitude of 10000 stays well inside the qint16 range.
            for (int i = 0; i < 160; ++i, ++phase)
                qToLittleEndian<qint16>(qint16(10000 * std::sin(2 * std::numbers::pi * panelTone * phase / 8000.0)),
                                        frame.data() + 2 * i);
            sink->send(frame);
        });
        timer.start();
    }

    QByteArray played;
    QPointer<EventSink> sink;
    bool capturing = false;
    long phase = 0;
    QTimer timer;
};

} // namespace

class TestIntercomPeers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void registersWithDigestAuthentication();
    void aCallWithAudioBothWays_data();
    void aCallWithAudioBothWays();
    void theDoorStationGivesUpBeforeTheAnswer();
    void aSecondCallWhileBusyIsTurnedAway();

private:
    void registerPanel();
    // Passing std::nullopt waits until there is no current call at all, which means the call has
    // ended.
    bool waitForCall(std::optional<LocalCallState> state, std::chrono::milliseconds limit = 10s);

    // init creates both of these afresh for each test function, and cleanup destroys them, so no
    // registration or call carries over between functions.
    std::unique_ptr<Registrar> m_registrar;
    std::unique_ptr<LocalSipClient> m_panel;
};

void TestIntercomPeers::initTestCase()
{
    // Fails the whole run up front when either program cannot be found, rather than letting every
    // function time out.
    for (const QString &name : {QStringLiteral("kamailio"), QStringLiteral("baresip")}) {
        if (program(name).isEmpty())
            QFAIL(qPrintable(name + QStringLiteral(" is missing: scripts/setup installs it")));
    }
}

void TestIntercomPeers::init()
{
    m_registrar = std::make_unique<Registrar>();
    // If the registrar never comes up, its own output becomes the failure message.
    QVERIFY2(m_registrar->waitUntilUp(), qPrintable(m_registrar->output()));
    LocalSipOptions options;
    options.registrarPort = m_registrar->port;
    options.bindAddress = QHostAddress::LocalHost;
    // Only the loopback interface is reported, which matches the bind address and the registrar on
    // 127.0.0.1.
    options.listInterfaces = [] { return QList<sip::InterfaceAddress>{{QStringLiteral("127.0.0.1"), QStringLiteral("lo")}}; };
    m_panel = std::make_unique<LocalSipClient>(options);
}

void TestIntercomPeers::cleanup()
{
    // kamailio's output is printed only for a failed function, trimmed to its last 4000
    // characters. The panel is destroyed first, while the registrar is still running.
    if (QTest::currentTestFailed() && m_registrar)
        qInfo().noquote() << "kamailio said:\n" << m_registrar->output().right(4000);
    m_panel.reset();
    m_registrar.reset();
}

void TestIntercomPeers::registerPanel()
{
    // Registration completes asynchronously, so the next line polls the status for up to 8
    // seconds.
    testing::run(m_panel->start(QStringLiteral("Hall"), password, QStringLiteral("127.0.0.1"), extension));
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->status().state, LocalSipRegState::Registered, 8000);
}

bool TestIntercomPeers::waitForCall(std::optional<LocalCallState> state, std::chrono::milliseconds limit)
{
    QElapsedTimer waited;
    waited.start();
    auto reached = [&] {
        const auto &call = m_panel->currentCall();
        return state ? (call && call->state == *state) : !call;
    };
    // The loop pumps events in 20 ms steps until the state is reached or the limit passes. It then
    // checks once more, so a state reached during the last pump still counts.
    while (!reached() && waited.elapsed() < limit.count())
        testing::pump(20ms);
    return reached();
}

void TestIntercomPeers::registersWithDigestAuthentication()
{
    registerPanel();
    QCOMPARE(m_panel->status().message, QStringLiteral("SIP 201 registered."));
    bool stopped = false;
    // The lambda is a coroutine invoked at once. client and done are passed as parameters, so they
    // are stored in the coroutine frame instead of in a lambda object that dies at the end of this
    // statement. The flag lets QTRY poll while the event loop runs.
    auto stopping = [](LocalSipClient *client, bool *done) -> QCoro::Task<> {
        co_await client->stop();
        *done = true;
    }(m_panel.get(), &stopped);
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 5000);
    QCOMPARE(m_panel->status().state, LocalSipRegState::Stopped);

    // A wrong password never registers.
    testing::run(m_panel->start(QStringLiteral("Hall"), QStringLiteral("wrong"), QStringLiteral("127.0.0.1"), extension));
    // Rejection gives no event to wait for, so the panel gets 1.5 seconds and must not be
    // Registered afterwards.
    testing::pump(1500ms);
    QVERIFY(m_panel->status().state != LocalSipRegState::Registered);
}

void TestIntercomPeers::aCallWithAudioBothWays_data()
{
    QTest::addColumn<bool>("panelHangsUp");
    QTest::newRow("the panel hangs up") << true;
    QTest::newRow("the door station hangs up") << false;
}

void TestIntercomPeers::aCallWithAudioBothWays()
{
    QFETCH(bool, panelHangsUp);
    registerPanel();
    ChannelRegistry channels;
    // The channel registry routes LocalCallAudio's method calls and captured frames to the
    // ToneHost.
    ToneHost host(channels);
    LocalCallAudio audio(channels);
    LocalCallAudioPipeline pipeline(audio);

    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitForCall(LocalCallState::Ringing), qPrintable(door.output()));
    QCOMPARE(m_panel->currentCall()->remoteUser, QStringLiteral("door"));

    testing::run(m_panel->answerCall());
    // The audio pipeline starts after the answer, on the call's audio target and the client's RTP
    // socket.
    testing::run(pipeline.ensure(m_panel->currentCall()->audioTarget, m_panel->rtpSocket()));
    QVERIFY(pipeline.isRunning());
    if (!waitForCall(LocalCallState::Connected)) {
        qInfo().noquote() << door.output();
        QFAIL("the door station never acknowledged the answer");
    }
    // Two seconds at 8000 samples per second is 16000 samples each way, well above the 8000
    // required below.
    testing::pump(2s);

    if (panelHangsUp)
        m_panel->hangupCall();
    else
        door.command(QStringLiteral("/hangup"));
    // Whichever side hangs up, the panel's current call must be gone within 5 seconds.
    QVERIFY2(waitForCall(std::nullopt, 5s), qPrintable(door.output()));
    testing::run(pipeline.teardown());
    door.quit();

    // We heard the door's tone, and the door heard ours.
    const QList<qint16> heardByPanel = samplesOf(host.played);
    QVERIFY2(heardByPanel.size() > 8000, qPrintable(QString::number(heardByPanel.size())));
    // The door's tone must be more than ten times as strong as the panel's own in what the panel
    // played.
    QVERIFY(toneLevel(heardByPanel, doorTone) > 10 * toneLevel(heardByPanel, panelTone));
    const QList<qint16> heardByDoor = door.heardAudio();
    QVERIFY2(heardByDoor.size() > 8000, qPrintable(door.output()));
    QVERIFY(toneLevel(heardByDoor, panelTone) > 10 * toneLevel(heardByDoor, doorTone));
}

void TestIntercomPeers::theDoorStationGivesUpBeforeTheAnswer()
{
    registerPanel();
    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitForCall(LocalCallState::Ringing), qPrintable(door.output()));
    door.command(QStringLiteral("/hangup"));
    QVERIFY2(waitForCall(std::nullopt, 5s), qPrintable(door.output()));
    // The CANCEL was answered and the INVITE ended with 487.
    QTRY_VERIFY_WITH_TIMEOUT(door.output().contains(QStringLiteral("SIP/2.0 487 Request Terminated")), 3000);
    door.quit();
}

void TestIntercomPeers::aSecondCallWhileBusyIsTurnedAway()
{
    registerPanel();
    DoorStation first(m_registrar->port);
    first.start();
    first.dialPanel();
    QVERIFY2(waitForCall(LocalCallState::Ringing), qPrintable(first.output()));
    // The call id is kept to prove later that the second INVITE did not replace the connected
    // call.
    const QString firstCall = m_panel->currentCall()->callId;
    testing::run(m_panel->answerCall());
    QVERIFY(waitForCall(LocalCallState::Connected));

    DoorStation second(m_registrar->port);
    second.start();
    second.dialPanel();
    // Turned away with 486 (baresip's SIP trace shows what reached it).
    QElapsedTimer waited;
    waited.start();
    const QString busy = QStringLiteral("SIP/2.0 486 Busy Here");
    // The second door's output is polled every 50 ms for up to 5 seconds for the 486 reply.
    while (!second.output().contains(busy) && waited.elapsed() < 5000)
        testing::pump(50ms);
    QVERIFY2(second.output().contains(busy), qPrintable(second.output()));
    // The first call is still current and still connected after the second was turned away.
    QCOMPARE(m_panel->currentCall()->callId, firstCall);
    QCOMPARE(m_panel->currentCall()->state, LocalCallState::Connected);

    m_panel->hangupCall();
    second.quit();
    first.quit();
}

QTEST_GUILESS_MAIN(TestIntercomPeers)
#include "tst_intercom_peers.moc"
