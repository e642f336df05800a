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

QByteArray tone(int samples, double frequency = 1000.0)
{
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(12000 * std::sin(2 * std::numbers::pi * frequency * i / 8000.0)), pcm.data() + 2 * i);
    return pcm;
}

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
    void answersTheChannelContract();
    void aMissingSoundServerLeavesTheCallSilent();
    void playsAndCapturesThroughTheSoundServer();
};

void TestLocalCallAudioPlugin::ringKeepsTheNewestSecond()
{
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
    QCOMPARE(ring->push(more.data(), more.size()), std::size_t(16384 - 7999));
}

void TestLocalCallAudioPlugin::answersTheChannelContract()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-test");
    ChannelRegistry registry;
    LocalCallAudioPlugin plugin(registry);
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("playPcm"), 42),
             ChannelResult(PlatformError{QStringLiteral("bad_arguments"), QStringLiteral("playPcm expects a QByteArray")}));
    QCOMPARE(std::get<PlatformError>(registry.invokeMethod(channel, QStringLiteral("dial"))).code,
             QStringLiteral("not_implemented"));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopPlayback")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopCapture")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("playPcm"), QByteArray(5, '\0')), ChannelResult(QVariant()));
    QCOMPARE(plugin.playback().queuedSamples(), std::size_t(2));
}

void TestLocalCallAudioPlugin::aMissingSoundServerLeavesTheCallSilent()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-test");
    ChannelRegistry registry;
    LocalCallAudioPlugin plugin(registry);
    int frames = 0;
    auto listening = registry.listen(QStringLiteral("tamsorel/local_call_audio/captured"), [&](const QVariant &) { ++frames; });
    QVERIFY(std::holds_alternative<std::unique_ptr<EventSubscription>>(listening));
    // The start is answered at once; the device thread finds no server.
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startCapture")), ChannelResult(QVariant(true)));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("startPlayback")), ChannelResult(QVariant(true)));
    registry.invokeMethod(channel, QStringLiteral("playPcm"), tone(160));
    testing::pump(300ms);
    QCOMPARE(frames, 0);
    QCOMPARE(plugin.capture().latencyMicroseconds(), -1LL);
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopCapture")), ChannelResult(QVariant()));
    QCOMPARE(registry.invokeMethod(channel, QStringLiteral("stopPlayback")), ChannelResult(QVariant()));
    QCOMPARE(plugin.playback().queuedSamples(), std::size_t(0));
}

void TestLocalCallAudioPlugin::playsAndCapturesThroughTheSoundServer()
{
    testing::PrivateSoundServer server;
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
    const qsizetype stoppedAt = frames.size();
    testing::pump(200ms);
    QCOMPARE(frames.size(), stoppedAt);
}

QTEST_GUILESS_MAIN(TestLocalCallAudioPlugin)
#include "tst_local_call_audio_plugin.moc"
