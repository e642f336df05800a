// A local intercom call end to end with the real peers on loopback: kamailio
// as the gateway's registrar, baresip as the door station, the host's
// call-audio plug-in on a PulseAudio server of the benchmark's own, the
// system's audio player for the ringtone. Each iteration is one call:
//  - ring: from the door station being told to dial until the ringtone has
//    been handed to the sound server (an upper bound of INVITE arrival to
//    ringtone: it includes the door station's and the registrar's work);
//  - answer: from the tap (answer()) until audio runs both ways: the first
//    microphone frame went out as RTP and the door's first RTP is in the
//    playback queue.
#include <benchmark/benchmark.h>

#include "local_call_audio_plugin.h"
#include "media/sink_audio_player.h"
#include "private_sound_server.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/gateway_call_manager.h"
#include "services/platform/platform_channels.h"

#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "sip_peers.h"
#include "task_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

bool runUntil(const std::function<bool()> &done, qint64 limitMs = 10000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

// The system's player, noting when the ringtone was handed over.
class TimedPlayer final : public AudioPlayer {
public:
    explicit TimedPlayer(qint64 *startedNs, const QElapsedTimer *clock) : m_startedNs(startedNs), m_clock(clock)
    {
        connect(&m_player, &AudioPlayer::completed, this, &AudioPlayer::completed);
    }
    void playWav(const QByteArray &wav) override
    {
        m_player.playWav(wav);
        if (*m_startedNs < 0)
            *m_startedNs = m_clock->nsecsElapsed();
    }
    void stop() override { m_player.stop(); }

private:
    SinkAudioPlayer m_player;
    qint64 *m_startedNs;
    const QElapsedTimer *m_clock;
};

QJsonObject sipUser()
{
    return QJsonObject{{QStringLiteral("username"), QStringLiteral("hall")},
                       {QStringLiteral("sipExtension"), kPeerExtension},
                       {QStringLiteral("sipPassword"), kPeerPassword}};
}

} // namespace

static void BM_DoorCallRingAndAnswer(benchmark::State &state)
{
    PrivateSoundServer sound(PrivateSoundServer::Microphone::Silent);
    qputenv("PULSE_SERVER", sound.address().toUtf8());
    Registrar registrar;
    if (!sound.isRunning() || !registrar.waitUntilUp()) {
        state.SkipWithError("no sound server or registrar");
        return;
    }
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"), sipUser())));
    gateway.route("GET", "/api/auth/me",
                  FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("user"), sipUser()}}));
    run(client.login(QStringLiteral("hall"), QStringLiteral("pw")));

    ChannelRegistry channels;
    LocalCallAudioPlugin plugin(channels);
    quint64 capturedFrames = 0;
    auto listening = channels.listen(QStringLiteral("tamsorel/local_call_audio/captured"),
                                     [&](const QVariant &) { ++capturedFrames; });

    QElapsedTimer clock;
    clock.start();
    qint64 ringStartedNs = -1;
    GatewayCallManagerOptions options;
    options.sip.registrarPort = registrar.port;
    options.sip.bindAddress = QHostAddress::LocalHost;
    options.sip.listInterfaces = [] { return QList<sip::InterfaceAddress>{{QStringLiteral("127.0.0.1"), QStringLiteral("lo")}}; };
    options.createRingPlayer = [&] { return std::make_unique<TimedPlayer>(&ringStartedNs, &clock); };
    options.channels = &channels;
    GatewayCallManager manager(client, CallMode::Local, options);
    manager.startRingPolling();
    if (!runUntil([&] { return manager.ringServiceOnline() == true; })) {
        state.SkipWithError("the panel did not register");
        return;
    }
    DoorStation door(registrar.port);
    door.start();

    double ringWorstMs = 0;
    double answerWorstMs = 0;
    double answerTotalMs = 0;
    double captureLatencyMs = -1;
    double playbackLatencyMs = -1;
    for (auto _ : state) {
        ringStartedNs = -1;
        const qint64 dialedNs = clock.nsecsElapsed();
        door.dialPanel();
        if (!runUntil([&] { return ringStartedNs >= 0; })) {
            state.SkipWithError("the call did not ring");
            break;
        }
        const double ringMs = double(ringStartedNs - dialedNs) / 1e6;
        state.SetIterationTime(ringMs / 1000.0);
        ringWorstMs = std::max(ringWorstMs, ringMs);

        const std::uint64_t offeredBefore = plugin.playback().offeredSamples();
        const quint64 framesBefore = capturedFrames;
        const qint64 tappedNs = clock.nsecsElapsed();
        auto answering = manager.answer();
        Q_UNUSED(answering);
        if (!runUntil([&] { return capturedFrames > framesBefore && plugin.playback().offeredSamples() > offeredBefore; })) {
            state.SkipWithError("no audio both ways");
            break;
        }
        const double answerMs = double(clock.nsecsElapsed() - tappedNs) / 1e6;
        answerWorstMs = std::max(answerWorstMs, answerMs);
        answerTotalMs += answerMs;
        // What the sound server adds on top, each way, while the call runs.
        runUntil([&] { return plugin.capture().latencyMicroseconds() >= 0 && plugin.playback().latencyMicroseconds() >= 0; }, 1000);
        captureLatencyMs = std::max(captureLatencyMs, double(plugin.capture().latencyMicroseconds()) / 1000.0);
        playbackLatencyMs = std::max(playbackLatencyMs, double(plugin.playback().latencyMicroseconds()) / 1000.0);

        auto hangingUp = manager.hangup();
        Q_UNUSED(hangingUp);
        runUntil([&] { return !manager.call(); });
        // Let the door station settle before the next call.
        runUntil([] { return false; }, 500);
    }
    state.counters["ring_worst_ms"] = ringWorstMs;
    state.counters["answer_both_ways_avg_ms"] = state.iterations() ? answerTotalMs / double(state.iterations()) : 0;
    state.counters["answer_both_ways_worst_ms"] = answerWorstMs;
    state.counters["capture_latency_worst_ms"] = captureLatencyMs;
    state.counters["playback_latency_worst_ms"] = playbackLatencyMs;
    door.quit();
    manager.dispose();
    runUntil([] { return false; }, 300);
}
BENCHMARK(BM_DoorCallRingAndAnswer)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);
