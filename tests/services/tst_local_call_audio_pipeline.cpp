/*
 * Tests LocalCallAudioPipeline, which joins a call's RTP socket to the host audio channels reached
 * through a ChannelRegistry. FakeCallAudioHost answers the method channel, records each call and
 * played buffer, and keeps the capture event sink, through which the test injects PCM frames. A
 * second loopback socket stands in for the door station. ensure() starts playback and capture and
 * sends captured frames as RTP to the SDP target; RTP arriving from the target's address is
 * decoded and played; teardown() stops both.
 */
#include "services/intercom/local_call_audio.h"
#include "services/intercom/local_call_audio_pipeline.h"
#include "services/intercom/rtp_audio_codec.h"
#include "services/platform/platform_channels.h"

#include "task_runner.h"

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

using namespace tamsorel;
using namespace std::chrono_literals;

namespace {

// The host's side of the channels as the test sees it: every method call is
// recorded, and the test hands out captured frames itself.
struct FakeCallAudioHost {
    // Every method call is recorded in order and answered with true; for playPcm the argument
    // bytes are kept so tests can compare decoded audio.
    explicit FakeCallAudioHost(ChannelRegistry &registry)
    {
        registry.registerMethodHandler(QStringLiteral("tamsorel/local_call_audio"),
                                       [this](const QString &method, const QVariant &argument) -> ChannelResult {
                                           calls << method;
                                           if (method == QLatin1String("playPcm"))
                                               played << argument.toByteArray();
                                           return QVariant(true);
                                       });
        // Listening hands the sink to the fake and cancelling clears it, so the sink's presence
        // shows whether capture is subscribed.
        registry.registerEventSource(QStringLiteral("tamsorel/local_call_audio/captured"),
                                     {[this](EventSink *s) { sink = s; }, [this] { sink = nullptr; }});
    }

    QStringList calls;
    QList<QByteArray> played;
    QPointer<EventSink> sink;
};

// 160 little-endian 16-bit samples alternating between -level and level, the same 160 that the RTP
// timestamps below advance by for each frame.
QByteArray pcmFrame(qint16 level)
{
    QByteArray frame(320, Qt::Uninitialized);
    for (int i = 0; i < 160; ++i)
        qToLittleEndian<qint16>(i % 2 ? level : qint16(-level), frame.data() + 2 * i);
    return frame;
}

// A fixed 12-byte header from hex with byte 1 replaced by the payload type, followed by the
// payload.
QByteArray rtpPacket(int payloadType, const QByteArray &payload)
{
    QByteArray packet = QByteArray::fromHex("80000001000000a0deadbeef");
    packet[1] = char(payloadType);
    return packet + payload;
}

} // namespace

// init() and cleanup() run around every test, so each test starts with a fresh registry, host,
// audio and sockets.
class TestLocalCallAudioPipeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sendsCapturedFramesAsRtp();
    void playsOnlyWhatTheCallerSends();
    void noTargetMeansNoAudio();
    void aTargetThatIsNoAddressFails();
    void audioWithoutTheHostPlugInIsSilent();

private:
    std::unique_ptr<ChannelRegistry> m_registry;
    std::unique_ptr<FakeCallAudioHost> m_host;
    std::unique_ptr<LocalCallAudio> m_audio;
    std::unique_ptr<QUdpSocket> m_rtpSocket;
    std::unique_ptr<QUdpSocket> m_doorStation;
};

// Binding to port 0 lets the system pick free loopback ports, so tests read them back through
// localPort().
void TestLocalCallAudioPipeline::init()
{
    m_registry = std::make_unique<ChannelRegistry>();
    m_host = std::make_unique<FakeCallAudioHost>(*m_registry);
    m_audio = std::make_unique<LocalCallAudio>(*m_registry);
    m_rtpSocket = std::make_unique<QUdpSocket>();
    QVERIFY(m_rtpSocket->bind(QHostAddress::LocalHost, 0));
    m_doorStation = std::make_unique<QUdpSocket>();
    QVERIFY(m_doorStation->bind(QHostAddress::LocalHost, 0));
}

// Reverse order of creation: LocalCallAudio is released before the host handlers and the registry
// it was built on.
void TestLocalCallAudioPipeline::cleanup()
{
    m_doorStation.reset();
    m_rtpSocket.reset();
    m_audio.reset();
    m_host.reset();
    m_registry.reset();
}

void TestLocalCallAudioPipeline::sendsCapturedFramesAsRtp()
{
    LocalCallAudioPipeline pipeline(*m_audio);
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), m_doorStation->localPort()},
                                 m_rtpSocket.get()));
    QVERIFY(pipeline.isRunning());
    // Playback is started before capture.
    QCOMPARE(m_host->calls, (QStringList{"startPlayback", "startCapture"}));
    QVERIFY(m_host->sink);

    // A second start while running does nothing.
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 4000}, m_rtpSocket.get()));
    QCOMPARE(m_host->calls.size(), 2);

    for (qint16 level : {qint16(1000), qint16(-1000), qint16(0)})
        m_host->sink->send(pcmFrame(level));
    QList<QByteArray> packets;
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 2 s in 5 ms steps until all three frames have come out as datagrams.
    while (packets.size() < 3 && waited.elapsed() < 2000) {
        testing::pump(5ms);
        while (m_doorStation->hasPendingDatagrams())
            packets << m_doorStation->receiveDatagram().data();
    }
    QCOMPARE(packets.size(), 3);
    quint32 ssrc = qFromBigEndian<quint32>(packets.first().constData() + 8);
    for (int i = 0; i < 3; ++i) {
        const QByteArray &packet = packets.at(i);
        // 172 bytes is the 12-byte header plus one byte per sample for 160 samples, with payload
        // type 0 in the second byte.
        QCOMPARE(packet.size(), 172);
        QCOMPARE(quint8(packet.at(0)), quint8(0x80));
        QCOMPARE(quint8(packet.at(1)), quint8(0x00));
        // Sequence numbers count 0, 1, 2 and timestamps 0, 160, 320, while the source id stays the
        // same for the whole stream.
        QCOMPARE(qFromBigEndian<quint16>(packet.constData() + 2), quint16(i));
        QCOMPARE(qFromBigEndian<quint32>(packet.constData() + 4), quint32(160 * i));
        QCOMPARE(qFromBigEndian<quint32>(packet.constData() + 8), ssrc);
    }
    // 1000 and -1000 alternate in the first frame.
    QCOMPARE(quint8(packets.at(0).at(12)), quint8(0x4E));
    QCOMPARE(quint8(packets.at(0).at(13)), quint8(0xCE));

    testing::run(pipeline.teardown());
    QVERIFY(!pipeline.isRunning());
    // Teardown stops capture before playback and cancels the capture subscription.
    QCOMPARE(m_host->calls, (QStringList{"startPlayback", "startCapture", "stopCapture", "stopPlayback"}));
    QVERIFY(!m_host->sink);
}

void TestLocalCallAudioPipeline::playsOnlyWhatTheCallerSends()
{
    LocalCallAudioPipeline pipeline(*m_audio);
    // The target port 40000 has no listener; only the target's address matters for what is played.
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 40000}, m_rtpSocket.get()));
    const quint16 rtpPort = m_rtpSocket->localPort();

    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    stranger.writeDatagram(rtpPacket(0, QByteArray(160, char(0x80))), QHostAddress::LocalHost, rtpPort);
    // From the caller's address, whatever its port: the SDP's port is 40000.
    m_doorStation->writeDatagram(QByteArray::fromHex("40000001000000a0deadbeefffff"), QHostAddress::LocalHost, rtpPort);
    m_doorStation->writeDatagram(QByteArray("short"), QHostAddress::LocalHost, rtpPort);
    m_doorStation->writeDatagram(rtpPacket(8, QByteArray("\xAA\xD5", 2)), QHostAddress::LocalHost, rtpPort);
    m_doorStation->writeDatagram(rtpPacket(0, QByteArray("\x80\xFF", 2)), QHostAddress::LocalHost, rtpPort);
    // Of the four datagrams from the door station, only the two built by rtpPacket are played,
    // each two-byte payload becoming four bytes of 16-bit samples.
    QTRY_COMPARE(m_host->played.size(), 2);
    // A further 100 ms shows that nothing else is played later.
    testing::pump(100ms);
    QCOMPARE(m_host->played.size(), 2);
    QCOMPARE(m_host->played.at(0), QByteArray::fromHex("007e0800"));  // A-law 32256, 8
    QCOMPARE(m_host->played.at(1), QByteArray::fromHex("7c7d0000"));  // μ-law 32124, 0

    testing::run(pipeline.teardown());
    // After teardown an otherwise valid packet is no longer played.
    m_doorStation->writeDatagram(rtpPacket(0, QByteArray("\x80", 1)), QHostAddress::LocalHost, rtpPort);
    testing::pump(100ms);
    QCOMPARE(m_host->played.size(), 2);
}

void TestLocalCallAudioPipeline::noTargetMeansNoAudio()
{
    LocalCallAudioPipeline pipeline(*m_audio);
    // With no target, or with no socket, ensure() does nothing and the host is never called.
    testing::run(pipeline.ensure(std::nullopt, m_rtpSocket.get()));
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 4000}, nullptr));
    QVERIFY(!pipeline.isRunning());
    QVERIFY(m_host->calls.isEmpty());
}

void TestLocalCallAudioPipeline::aTargetThatIsNoAddressFails()
{
    LocalCallAudioPipeline pipeline(*m_audio);
    // A host name instead of a numeric address makes ensure() throw before any host call.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("door.local"), 4000},
                                                          m_rtpSocket.get())));
    QVERIFY(m_host->calls.isEmpty());
    // Still starting until torn down; then a fresh start works.
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 4000}, m_rtpSocket.get()));
    // A start that threw leaves the pipeline starting, so this ensure() is ignored until
    // teardown() resets it.
    QVERIFY(!pipeline.isRunning());
    testing::run(pipeline.teardown());
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 4000}, m_rtpSocket.get()));
    QVERIFY(pipeline.isRunning());
}

void TestLocalCallAudioPipeline::audioWithoutTheHostPlugInIsSilent()
{
    // A registry with no handlers: the pipeline still runs, takes a packet and tears down without
    // any host answering.
    ChannelRegistry empty;
    LocalCallAudio audio(empty);
    LocalCallAudioPipeline pipeline(audio);
    testing::run(pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), m_doorStation->localPort()},
                                 m_rtpSocket.get()));
    QVERIFY(pipeline.isRunning());
    m_doorStation->writeDatagram(rtpPacket(0, QByteArray(160, char(0x80))), QHostAddress::LocalHost,
                                 m_rtpSocket->localPort());
    testing::pump(100ms);
    testing::run(pipeline.teardown());
}

QTEST_GUILESS_MAIN(TestLocalCallAudioPipeline)
#include "tst_local_call_audio_pipeline.moc"
