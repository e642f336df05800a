// The application-side latency of a local intercom call, on loopback: a
// captured frame until its RTP packet is on the socket, an RTP packet until
// its PCM is in the host's playback queue, and the buffer latency the sound
// server reports for both directions (a PulseAudio server of the benchmark's
// own, on a null sink).
#include <benchmark/benchmark.h>

#include "local_call_audio_plugin.h"
#include "private_sound_server.h"
#include "services/intercom/local_call_audio.h"
#include "services/intercom/local_call_audio_pipeline.h"
#include "services/platform/platform_channels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <QCoro/QCoroTask>

#include <cmath>
#include <memory>

using namespace tamsorel;

namespace {

QByteArray toneFrame()
{
    QByteArray frame(320, Qt::Uninitialized);
    for (int i = 0; i < 160; ++i)
        qToLittleEndian<qint16>(qint16(10000 * std::sin(i * 0.785)), frame.data() + 2 * i);
    return frame;
}

QByteArray rtpPacket()
{
    QByteArray packet = QByteArray::fromHex("80000001000000a0deadbeef");
    packet += QByteArray(160, char(0x9a));
    return packet;
}

void runUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Everything one call needs: the host's plug-in on a registry, the app's
// side of the channels, the pipeline, and a door station socket.
struct CallRig {
    explicit CallRig(bool withSoundServer)
    {
        if (withSoundServer) {
            // A silent microphone of its own, so that the capture figure is
            // not the loopback monitor's.
            server = std::make_unique<testing::PrivateSoundServer>(testing::PrivateSoundServer::Microphone::Silent);
            qputenv("PULSE_SERVER", server->address().toUtf8());
        } else {
            qputenv("PULSE_SERVER", "unix:/nonexistent/tamsorel-bench");
        }
        plugin = std::make_unique<LocalCallAudioPlugin>(registry);
        audio = std::make_unique<LocalCallAudio>(registry);
        pipeline = std::make_unique<LocalCallAudioPipeline>(*audio);
        rtpSocket.bind(QHostAddress::LocalHost, 0);
        doorStation.bind(QHostAddress::LocalHost, 0);
        auto start = pipeline->ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), doorStation.localPort()}, &rtpSocket);
        Q_UNUSED(start);
    }

    ~CallRig()
    {
        auto stop = pipeline->teardown();
        Q_UNUSED(stop);
    }

    std::unique_ptr<testing::PrivateSoundServer> server;
    ChannelRegistry registry;
    std::unique_ptr<LocalCallAudioPlugin> plugin;
    std::unique_ptr<LocalCallAudio> audio;
    std::unique_ptr<LocalCallAudioPipeline> pipeline;
    QUdpSocket rtpSocket;
    QUdpSocket doorStation;
};

} // namespace

// Encoding and sending alone: the work the UI thread does per frame.
static void BM_CapturedFrameEncodedAndSent(benchmark::State &state)
{
    CallRig rig(false);
    const QByteArray frame = toneFrame();
    QByteArray received(2048, Qt::Uninitialized);
    for (auto _ : state) {
        rig.pipeline->sendFrame(frame);
        state.PauseTiming();
        while (rig.doorStation.hasPendingDatagrams())
            rig.doorStation.readDatagram(received.data(), received.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CapturedFrameEncodedAndSent)->Unit(benchmark::kMicrosecond);

// From the host handing a frame to the channel until the packet can be read
// at the door station's socket: the event hop to the UI thread, encoding,
// the send and loopback delivery.
static void BM_CapturedFrameToRtpOnSocket(benchmark::State &state)
{
    // The channel's event sink stands where the plug-in's notifier hands
    // over a captured frame.
    ChannelRegistry registry;
    QPointer<EventSink> sink;
    registry.registerMethodHandler(QStringLiteral("tamsorel/local_call_audio"),
                                   [](const QString &, const QVariant &) -> ChannelResult { return QVariant(true); });
    registry.registerEventSource(QStringLiteral("tamsorel/local_call_audio/captured"),
                                 {[&](EventSink *s) { sink = s; }, [&] { sink = nullptr; }});
    LocalCallAudio audio(registry);
    LocalCallAudioPipeline pipeline(audio);
    QUdpSocket rtpSocket;
    QUdpSocket doorStation;
    rtpSocket.bind(QHostAddress::LocalHost, 0);
    doorStation.bind(QHostAddress::LocalHost, 0);
    auto start = pipeline.ensure(sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), doorStation.localPort()}, &rtpSocket);
    Q_UNUSED(start);
    const QByteArray frame = toneFrame();
    QByteArray received(2048, Qt::Uninitialized);
    for (auto _ : state) {
        sink->send(frame);
        runUntil([&] { return doorStation.hasPendingDatagrams(); });
        state.PauseTiming();
        while (doorStation.hasPendingDatagrams())
            doorStation.readDatagram(received.data(), received.size());
        state.ResumeTiming();
    }
    auto stop = pipeline.teardown();
    Q_UNUSED(stop);
}
BENCHMARK(BM_CapturedFrameToRtpOnSocket)->Unit(benchmark::kMicrosecond);

// From an RTP packet leaving the door station until its samples are in the
// host plug-in's playback queue (the playback thread drains it on a sound
// server of the benchmark's own).
static void BM_RtpInToPlaybackQueue(benchmark::State &state)
{
    CallRig rig(true);
    const QByteArray packet = rtpPacket();
    const CallAudioPlayback &playback = rig.plugin->playback();
    for (auto _ : state) {
        // Keep the queue below its cap, as a call at 50 packets a second
        // does, so every packet is really queued.
        state.PauseTiming();
        runUntil([&] { return playback.queuedSamples() + 160 <= 16384; });
        const std::uint64_t before = playback.offeredSamples();
        state.ResumeTiming();
        rig.doorStation.writeDatagram(packet, QHostAddress::LocalHost, rig.rtpSocket.localPort());
        runUntil([&] { return playback.offeredSamples() != before; });
    }
}
BENCHMARK(BM_RtpInToPlaybackQueue)->Unit(benchmark::kMicrosecond);

// What the sound server reports as the buffer latency of the streams we
// configure, each way, once they run.
static void BM_SoundServerLatency(benchmark::State &state)
{
    CallRig rig(true);
    QElapsedTimer waited;
    waited.start();
    runUntil([&] {
        return waited.elapsed() > 3000;
    });
    for (auto _ : state) {
        state.counters["capture_latency_ms"] = double(rig.plugin->capture().latencyMicroseconds()) / 1000.0;
        state.counters["playback_latency_ms"] = double(rig.plugin->playback().latencyMicroseconds()) / 1000.0;
    }
}
BENCHMARK(BM_SoundServerLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
