/*
 * Tests the local call audio plugin in layers: the SpscRing buffer, the callaudio conversions
 * (downmix, linear resampling, device sample formats), the methods the plugin registers on a
 * ChannelRegistry, and real playback and capture through a private sound server. Call audio here
 * is 8 kHz mono 16-bit little-endian PCM, as tone builds it, so a 20 ms frame is 160 samples or
 * 320 bytes. Each test that builds a plugin sets PULSE_SERVER first, pointing either at a socket
 * that does not exist or at the private server. That choice decides what the device threads can
 * reach.
 */
#include "audio_conversion.h"
#include "local_call_audio_plugin.h"
#include "spsc_ring.h"

#include "services/platform/platform_channels.h"

#include "private_sound_server.h"
#include "task_runner.h"

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <numbers>

using namespace tamsorel;
using namespace std::chrono_literals;

namespace {

const QString channel = QStringLiteral("tamsorel/local_call_audio");

// Returns samples·2 bytes of a sine with peak 12000 at an 8000 Hz sample rate; at the default 1000
// Hz one period is 8 samples.
QByteArray tone(int samples, double frequency = 1000.0)
{
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(12000 * std::sin(2 * std::numbers::pi * frequency * i / 8000.0)), pcm.data() + 2 * i);
    return pcm;
}

// Root mean square of little-endian int16 samples; an odd trailing byte is ignored by the integer
// division, and an empty array gives 0 instead of dividing by zero.
double rms(const QByteArray &pcm)
{
    double sum = 0;
    const int count = int(pcm.size() / 2);
    for (int i = 0; i < count; ++i) {
        const double sample = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        sum += sample * sample;
    }
    return count ? std::sqrt(sum / count) : 0.0;
}

} // namespace

class TestLocalCallAudioPlugin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringKeepsTheNewestSecond();
    void aStereoFloatMicrophoneBecomesCallFrames();
    void deviceSampleFormats();
    void answersTheChannelContract();
    void aMissingSoundServerLeavesTheCallSilent();
    void playsAndCapturesThroughTheSoundServer();
};

void TestLocalCallAudioPlugin::ringKeepsTheNewestSecond()
{
    // Each sample's value equals its index, so after keepNewest(8000) drops the oldest of the 8001
    // samples, the first pop must return 1.
    auto ring = std::make_unique<SpscRing<std::int16_t, 16384>>();
    std::vector<std::int16_t> samples(8001);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(i);
    QCOMPARE(ring->push(samples.data(), samples.size()), std::size_t(8001));
    ring->keepNewest(8000);
    QCOMPARE(ring->size(), std::size_t(8000));
    std::int16_t first = -1;
    QVERIFY(ring->pop(first));
    QCOMPARE(first, std::int16_t(1));
    // A full ring takes what fits and says so.
    std::vector<std::int16_t> more(16384);
    // After the pop, 7999 samples remain in the 16384-slot ring, so only 16384 − 7999 = 8385 of
    // the new samples fit, and push returns that count.
    QCOMPARE(ring->push(more.data(), more.size()), std::size_t(16384 - 7999));
}

void TestLocalCallAudioPlugin::aStereoFloatMicrophoneBecomesCallFrames()
{
    using namespace callaudio;
    // The values pair 48 kHz, 2 channels, 32-bit float samples and 8 bytes per frame (2 × 4).
    const DeviceFormat format{48000, 2, 32, 8, true};
    // 20 ms of a 48 kHz stereo float device: left 0.5, right -0.1.
    std::vector<float> interleaved(960 * 2);
    for (std::size_t i = 0; i < 960; ++i) {
        interleaved[2 * i] = 0.5f;
        interleaved[2 * i + 1] = -0.1f;
    }
    std::vector<float> mono(960);
    // The ratio 6 turns each 960-frame device period into exactly 160 call samples. Running three
    // periods checks that repeated calls keep producing 160; the mono value is the channel average
    // (0.5 − 0.1) / 2 = 0.2.
    LinearResampler resampler(48000.0 / 8000.0);
    std::vector<float> out(400);
    for (int period = 0; period < 3; ++period) {
        downmixToMono(reinterpret_cast<const std::uint8_t *>(interleaved.data()), 960, format, mono);
        QCOMPARE(resampler.process(mono, out), std::size_t(160));
        QCOMPARE(out[0], 0.2f);
        QCOMPARE(out[159], 0.2f);
    }
    // 0.2 × 32767 = 6553.4, which gives 6553.
    QCOMPARE(toSample(0.2f), std::int16_t(6553));
    // A silent buffer (no data) is zeros.
    downmixToMono(nullptr, 4, format, mono);
    QCOMPARE(mono[3], 0.0f);

    // Upsampling for playback interpolates between neighbours.
    LinearResampler up(8000.0 / 48000.0);
    const std::vector<float> call{0.0f, 0.6f, 0.6f};
    std::vector<float> device(20);
    QCOMPARE(up.process(call, device), std::size_t(12));
    QCOMPARE(device[3], 0.3f);
}

void TestLocalCallAudioPlugin::deviceSampleFormats()
{
    using namespace callaudio;
    // 0x4000 is 16384 and 0xC000 is −16384, half of full scale either way. Read as a stereo frame
    // they average to 0.0; read as mono, only the first sample counts, giving 0.5.
    const std::uint8_t pcm16[] = {0x00, 0x40, 0x00, 0xC0};  // 0.5, -0.5
    float mono[1];
    downmixToMono(pcm16, 1, {48000, 2, 16, 4, false}, mono);
    QCOMPARE(mono[0], 0.0f);
    downmixToMono(pcm16, 1, {48000, 1, 16, 2, false}, mono);
    QCOMPARE(mono[0], 0.5f);
    // The 24-bit little-endian sample 0xC00000 is −2^22, half of full negative scale.
    const std::uint8_t pcm24[] = {0x00, 0x00, 0xC0};  // -0.5
    downmixToMono(pcm24, 1, {48000, 1, 24, 3, false}, mono);
    QCOMPARE(mono[0], -0.5f);
    const std::uint8_t odd[] = {0x7F};
    // An 8-bit sample reads as 0.0 here, so this format yields silence.
    downmixToMono(odd, 1, {48000, 1, 8, 1, false}, mono);
    QCOMPARE(mono[0], 0.0f);

    const float values[] = {0.5f, -2.0f};
    std::int16_t written16[4] = {};
    // Each mono value is written to both channels of the frame. 0.5 becomes 16384 and the
    // out-of-range −2.0 is clamped to −32767, which matches a scale of 32767 with rounding.
    writeToDeviceFormat(values, {48000, 2, 16, 4, false}, reinterpret_cast<std::uint8_t *>(written16));
    QCOMPARE(written16[0], std::int16_t(16384));
    QCOMPARE(written16[1], std::int16_t(16384));
    QCOMPARE(written16[2], std::int16_t(-32767));
    float writtenFloat[2] = {};
    // For float output, −2.0 is clamped to −1.0.
    writeToDeviceFormat(values, {48000, 1, 32, 4, true}, reinterpret_cast<std::uint8_t *>(writtenFloat));
    QCOMPARE(writtenFloat[1], -1.0f);
    QCOMPARE(toSample(1.5f), std::int16_t(32767));
}

void TestLocalCallAudioPlugin::answersTheChannelContract()
{
    // Points the plugin at a socket that does not exist, so the calls below are answered without
    // any sound device.
    qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-test");
    ChannelRegistry registry;
    LocalCallAudioPlugin plugin(registry);
    // A non-byte-array argument yields a bad_arguments error, an unknown method yields
    // not_implemented, and stopping before any start still answers with an empty result.
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("playPcm"), 42),
             ChannelResult(PlatformError{QStringLiteral("bad_arguments"), QStringLiteral("playPcm expects a QByteArray")}));
    QCOMPARE(std::get<PlatformError>(registry.invokeMethod(channel, QStringLiteral("dial"))).code,
             QStringLiteral("not_implemented"));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopPlayback")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopCapture")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("playPcm"), QByteArray(5, '\0')), ChannelResult(QVariant()));
    // Five bytes hold only two whole 16-bit samples; the odd byte is not queued.
    QCOMPARE(plugin.playback().queuedSamples(), std::size_t(2));
}

void TestLocalCallAudioPlugin::aMissingSoundServerLeavesTheCallSilent()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-test");
    ChannelRegistry registry;
    LocalCallAudioPlugin plugin(registry);
    int frames = 0;
    // Captured frames arrive as events on this channel. The subscription is kept in listening
    // until the test ends, and its holding a subscription rather than an error is checked next.
    auto listening = registry.listen(QStringLiteral("tamsorel/local_call_audio/captured"), [&](const QVariant &) { ++frames; });
    QVERIFY(std::holds_alternative<std::unique_ptr<EventSubscription>>(listening));
    // The start is answered at once; the device thread finds no server.
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));
    // A second startCapture is accepted and answers true again.
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startPlayback")), ChannelResult(QVariant(true)));
    registry.invokeMethod(channel, QStringLiteral("playPcm"), tone(160));
    // Gives the device threads 300 ms to try the missing server; no frame may arrive, and capture
    // latency reads −1.
    testing::pump(300ms);
    QCOMPARE(frames, 0);
    QCOMPARE(plugin.capture().latencyMicroseconds(), -1LL);
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopCapture")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopPlayback")), ChannelResult(QVariant()));
    // After stopPlayback, the tone queued above is no longer counted.
    QCOMPARE(plugin.playback().queuedSamples(), std::size_t(0));
}

void TestLocalCallAudioPlugin::playsAndCapturesThroughTheSoundServer()
{
    testing::PrivateSoundServer server;
    // When the server fails to start, its log becomes the failure message.
    QVERIFY2(server.isRunning(), qPrintable(server.log()));
    qputenv("PULSE_SERVER", server.address().toUtf8());

    ChannelRegistry registry;
    LocalCallAudioPlugin plugin(registry);
    QList<QByteArray> frames;
    auto listening = registry.listen(QStringLiteral("tamsorel/local_call_audio/captured"),
                                     [&](const QVariant &event) { frames << event.toByteArray(); });
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startPlayback")), ChannelResult(QVariant(true)));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));

    // Two seconds of tone in 20 ms pieces, as RTP would bring it; the null
    // sink's monitor hands it back to the microphone side.
    const QByteArray pcm = tone(16000);
    for (int at = 0; at < pcm.size(); at += 320) {
        registry.invokeMethod(channel, QStringLiteral("playPcm"), pcm.mid(at, 320));
        testing::pump(20ms);
    }
    // Fifty 20 ms frames is one second of captured audio; QTRY keeps the event loop running for up
    // to 5 s while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 50, 5000);
    double loudest = 0;
    for (const QByteArray &frame : std::as_const(frames)) {
        QCOMPARE(frame.size(), 320);
        loudest = std::max(loudest, rms(frame));
    }
    // A 12000-peak sine has an RMS of about 8500.
    QVERIFY2(loudest > 4000, qPrintable(QString::number(loudest)));
    QVERIFY(plugin.capture().latencyMicroseconds() >= 0);
    QVERIFY(plugin.playback().latencyMicroseconds() >= 0);

    registry.invokeMethod(channel, QStringLiteral("stopCapture"));
    registry.invokeMethod(channel, QStringLiteral("stopPlayback"));
    // Frames still arriving during the 200 ms after both stops would change this count.
    const qsizetype stoppedAt = frames.size();
    testing::pump(200ms);
    QCOMPARE(frames.size(), stoppedAt);
}

QTEST_GUILESS_MAIN(TestLocalCallAudioPlugin)
#include "tst_local_call_audio_plugin.moc"
