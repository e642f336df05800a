// The panel's SIP user agent and call audio against real SIP software:
// Debian's kamailio as the gateway's registrar and proxy and baresip as the
// door station, both started by the test on loopback ports of its own.
#include "services/intercom/local_call_audio.h"
#include "services/intercom/local_call_audio_pipeline.h"
#include "services/intercom/local_sip_client.h"
#include "services/platform/platform_channels.h"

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

namespace {

const QString extension = QStringLiteral("201");
const QString password = QStringLiteral("s3cret");
constexpr double panelTone = 1000.0;
constexpr double doorTone = 440.0;

// Daemons live in sbin, which a user's PATH may lack.
QString program(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Relative strength of one frequency in 16-bit samples (Goertzel).
double toneLevel(const QList<qint16> &samples, double frequency)
{
    if (samples.isEmpty())
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / 8000.0);
    double previous = 0;
    double beforePrevious = 0;
    for (qint16 sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return std::sqrt(power) / samples.size();
}

QList<qint16> samplesOf(const QByteArray &pcm)
{
    QList<qint16> samples;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        samples << qFromLittleEndian<qint16>(pcm.constData() + i);
    return samples;
}

// The 16-bit samples of a WAV file's data chunk.
QList<qint16> wavSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = file.readAll();
    const qsizetype data = wav.indexOf("data");
    if (data < 0)
        return {};
    return samplesOf(wav.mid(data + 8));
}

class PeerProcess {
public:
    ~PeerProcess() { stop(); }

    void start(const QString &program, const QStringList &arguments, const QString &workingDirectory)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setWorkingDirectory(workingDirectory);
        m_process.start(program, arguments);
        m_process.waitForStarted(5000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString output() { return m_log += QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
    QString m_log;
};

// Kamailio with the registrar configuration of tests/support/sip.
class Registrar {
public:
    Registrar()
    {
        port = freeUdpPort();
        QFile source(QStringLiteral(TAMSOREL_SIP_SUPPORT_DIR "/kamailio.cfg"));
        source.open(QIODevice::ReadOnly);
        QString config = QString::fromUtf8(source.readAll());
        config.replace(QStringLiteral("@PORT@"), QString::number(port))
            .replace(QStringLiteral("@EXTENSION@"), extension)
            .replace(QStringLiteral("@PASSWORD@"), password);
        QFile target(m_dir.filePath(QStringLiteral("kamailio.cfg")));
        target.open(QIODevice::WriteOnly);
        target.write(config.toUtf8());
        target.close();
        m_process.start(program(QStringLiteral("kamailio")),
                        {QStringLiteral("-f"), target.fileName(), QStringLiteral("-DD"), QStringLiteral("-E"),
                         QStringLiteral("-Y"), m_dir.path(), QStringLiteral("-P"),
                         m_dir.filePath(QStringLiteral("kamailio.pid"))},
                        m_dir.path());
    }

    // Up once it answers an OPTIONS at all.
    bool waitUntilUp()
    {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        const QByteArray options = "OPTIONS sip:probe@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:"
            + QByteArray::number(probe.localPort())
            + ";branch=z9hG4bK-probe\r\nFrom: <sip:probe@127.0.0.1>;tag=p\r\nTo: <sip:probe@127.0.0.1>\r\n"
              "Call-ID: probe\r\nCSeq: 1 OPTIONS\r\nMax-Forwards: 5\r\nContent-Length: 0\r\n\r\n";
        for (int attempt = 0; attempt < 50 && m_process.isRunning(); ++attempt) {
            probe.writeDatagram(options, QHostAddress::LocalHost, port);
            testing::pump(100ms);
            if (probe.hasPendingDatagrams())
                return true;
        }
        return false;
    }

    QString output() { return m_process.output(); }

    quint16 port = 0;

private:
    QTemporaryDir m_dir;
    PeerProcess m_process;
};

// Baresip as a door station: G.711 only, a sine tone as its microphone, a
// WAV dump of what it hears, a UDP console to steer it.
class DoorStation {
public:
    explicit DoorStation(quint16 registrarPort) : m_registrarPort(registrarPort)
    {
        sipPort = freeUdpPort();
        consolePort = freeUdpPort();
        const QString config = QStringLiteral(
            "poll_method epoll\n"
            "sip_listen 127.0.0.1:%1\n"
            "call_local_timeout 120\n"
            "call_max_calls 4\n"
            "audio_player alsa,null\n"
            "audio_alert alsa,null\n"
            "audio_source ausine,%2\n"
            "ausrc_srate 48000\n"
            "auplay_srate 8000\n"
            "ausrc_channels 2\n"
            "auplay_channels 1\n"
            "module_path /usr/lib/baresip/modules\n"
            "module g711.so\n"
            "module ausine.so\n"
            "module alsa.so\n"
            "module sndfile.so\n"
            "module cons.so\n"
            "module_tmp account.so\n"
            "module_app menu.so\n"
            "snd_path %3\n"
            "cons_listen 127.0.0.1:%4\n")
                                   .arg(sipPort)
                                   .arg(int(doorTone))
                                   .arg(m_dir.path())
                                   .arg(consolePort);
        write(QStringLiteral("config"), config);
        write(QStringLiteral("accounts"),
              QStringLiteral("<sip:door@127.0.0.1>;regint=0;audio_codecs=PCMU,PCMA;outbound=\"sip:127.0.0.1:%1\"\n")
                  .arg(m_registrarPort));
        write(QStringLiteral("contacts"), QString());
    }

    void start()
    {
        // Only loopback: baresip would otherwise name the machine's LAN address.
        m_process.start(program(QStringLiteral("baresip")), {QStringLiteral("-f"), m_dir.path(), QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-s")}, m_dir.path());
        // Its console takes commands once it says so; a busy machine may
        // take a while.
        QElapsedTimer waited;
        waited.start();
        while (!m_process.output().contains(QStringLiteral("baresip is ready.")) && waited.elapsed() < 15000
               && m_process.isRunning())
            testing::pump(50ms);
    }

    void command(const QString &text)
    {
        QUdpSocket console;
        console.writeDatagram((text + u'\n').toUtf8(), QHostAddress::LocalHost, consolePort);
        testing::pump(50ms);
    }

    void dialPanel() { command(QStringLiteral("/dial sip:%1@127.0.0.1:%2").arg(extension).arg(m_registrarPort)); }

    void quit()
    {
        command(QStringLiteral("/quit"));
        testing::pump(500ms);
        m_process.stop();
    }

    // What baresip decoded from the panel's RTP.
    QList<qint16> heardAudio() const
    {
        const QStringList dumps = QDir(m_dir.path()).entryList({QStringLiteral("dump-*-dec.wav")});
        return dumps.isEmpty() ? QList<qint16>() : wavSamples(m_dir.filePath(dumps.first()));
    }

    QString output() { return m_process.output(); }

    quint16 sipPort = 0;
    quint16 consolePort = 0;

private:
    void write(const QString &name, const QString &text)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    quint16 m_registrarPort;
    QTemporaryDir m_dir;
    PeerProcess m_process;
};

// The host's call audio as far as the test needs it: a microphone that
// plays a tone, a loudspeaker that keeps what it is given.
struct ToneHost {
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
        registry.registerEventSource(QStringLiteral("tamsorel/local_call_audio/captured"),
                                     {[this](EventSink *s) { sink = s; }, [this] { sink = nullptr; }});
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!sink || !capturing)
                return;
            QByteArray frame(320, Qt::Uninitialized);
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
    bool waitForCall(std::optional<LocalCallState> state, std::chrono::milliseconds limit = 10s);

    std::unique_ptr<Registrar> m_registrar;
    std::unique_ptr<LocalSipClient> m_panel;
};

void TestIntercomPeers::initTestCase()
{
    for (const QString &name : {QStringLiteral("kamailio"), QStringLiteral("baresip")}) {
        if (program(name).isEmpty())
            QFAIL(qPrintable(name + QStringLiteral(" is missing: scripts/setup installs it")));
    }
}

void TestIntercomPeers::init()
{
    m_registrar = std::make_unique<Registrar>();
    QVERIFY2(m_registrar->waitUntilUp(), qPrintable(m_registrar->output()));
    LocalSipOptions options;
    options.registrarPort = m_registrar->port;
    options.bindAddress = QHostAddress::LocalHost;
    options.listInterfaces = [] { return QList<sip::InterfaceAddress>{{QStringLiteral("127.0.0.1"), QStringLiteral("lo")}}; };
    m_panel = std::make_unique<LocalSipClient>(options);
}

void TestIntercomPeers::cleanup()
{
    if (QTest::currentTestFailed() && m_registrar)
        qInfo().noquote() << "kamailio said:\n" << m_registrar->output().right(4000);
    m_panel.reset();
    m_registrar.reset();
}

void TestIntercomPeers::registerPanel()
{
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
    while (!reached() && waited.elapsed() < limit.count())
        testing::pump(20ms);
    return reached();
}

void TestIntercomPeers::registersWithDigestAuthentication()
{
    registerPanel();
    QCOMPARE(m_panel->status().message, QStringLiteral("SIP 201 registered."));
    bool stopped = false;
    auto stopping = [](LocalSipClient *client, bool *done) -> QCoro::Task<> {
        co_await client->stop();
        *done = true;
    }(m_panel.get(), &stopped);
    QTRY_VERIFY_WITH_TIMEOUT(stopped, 5000);
    QCOMPARE(m_panel->status().state, LocalSipRegState::Stopped);

    // A wrong password never registers.
    testing::run(m_panel->start(QStringLiteral("Hall"), QStringLiteral("wrong"), QStringLiteral("127.0.0.1"), extension));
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
    ToneHost host(channels);
    LocalCallAudio audio(channels);
    LocalCallAudioPipeline pipeline(audio);

    DoorStation door(m_registrar->port);
    door.start();
    door.dialPanel();
    QVERIFY2(waitForCall(LocalCallState::Ringing), qPrintable(door.output()));
    QCOMPARE(m_panel->currentCall()->remoteUser, QStringLiteral("door"));

    testing::run(m_panel->answerCall());
    testing::run(pipeline.ensure(m_panel->currentCall()->audioTarget, m_panel->rtpSocket()));
    QVERIFY(pipeline.isRunning());
    if (!waitForCall(LocalCallState::Connected)) {
        qInfo().noquote() << door.output();
        QFAIL("the door station never acknowledged the answer");
    }
    testing::pump(2s);

    if (panelHangsUp)
        m_panel->hangupCall();
    else
        door.command(QStringLiteral("/hangup"));
    QVERIFY2(waitForCall(std::nullopt, 5s), qPrintable(door.output()));
    testing::run(pipeline.teardown());
    door.quit();

    // We heard the door's tone, and the door heard ours.
    const QList<qint16> heardByPanel = samplesOf(host.played);
    QVERIFY2(heardByPanel.size() > 8000, qPrintable(QString::number(heardByPanel.size())));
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
    while (!second.output().contains(busy) && waited.elapsed() < 5000)
        testing::pump(50ms);
    QVERIFY2(second.output().contains(busy), qPrintable(second.output()));
    QCOMPARE(m_panel->currentCall()->callId, firstCall);
    QCOMPARE(m_panel->currentCall()->state, LocalCallState::Connected);

    m_panel->hangupCall();
    second.quit();
    first.quit();
}

QTEST_GUILESS_MAIN(TestIntercomPeers)
#include "tst_intercom_peers.moc"
