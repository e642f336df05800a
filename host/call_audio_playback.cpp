#include "call_audio_playback.h"

#include <QDebug>
#include <QtEndian>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace tamsorel {

using namespace callaudio;

namespace {
constexpr std::size_t ChunkSamples = FrameSamples / 2;
constexpr std::size_t ChunkBytes = ChunkSamples * 2;
} // namespace

CallAudioPlayback::~CallAudioPlayback()
{
    stop();
}

bool CallAudioPlayback::start()
{
    if (m_running.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_thread = std::thread([this] { run(); });
    return true;
}

void CallAudioPlayback::stop()
{
    if (!m_running.exchange(false))
        return;
    if (m_thread.joinable())
        m_thread.join();
    m_samples.clear();
    m_latency = -1;
}

void CallAudioPlayback::queue(QByteArrayView pcm)
{
    std::array<std::int16_t, 256> chunk;
    const qsizetype count = pcm.size() / 2;
    m_offered += std::uint64_t(count);
    for (qsizetype done = 0; done < count;) {
        const qsizetype n = std::min<qsizetype>(qsizetype(chunk.size()), count - done);
        for (qsizetype i = 0; i < n; ++i)
            chunk[std::size_t(i)] = qFromLittleEndian<std::int16_t>(pcm.data() + 2 * (done + i));
        // What does not fit is newer than a second anyway: the thread
        // would drop older samples first, but it has not run yet.
        if (m_samples.push(chunk.data(), std::size_t(n)) < std::size_t(n))
            break;
        done += n;
    }
}

void CallAudioPlayback::run()
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, SampleRate, 1};
    pa_buffer_attr attributes;
    attributes.maxlength = std::uint32_t(-1);
    // Written in half frames (10 ms) against a 30 ms target: the server
    // never runs dry between two writes, and the delay stays within the
    // 40 ms a call can afford.
    attributes.tlength = std::uint32_t(3 * ChunkBytes);
    attributes.prebuf = std::uint32_t(ChunkBytes);
    attributes.minreq = std::uint32_t(ChunkBytes);
    attributes.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Tamsorel", PA_STREAM_PLAYBACK, nullptr, "Intercom loudspeaker", &spec,
                                      nullptr, &attributes, &error);
    if (!stream) {
        qWarning().noquote() << "[call audio] no loudspeaker:" << pa_strerror(error);
        return;
    }
    std::array<std::int16_t, ChunkSamples> chunk;
    while (m_running.load(std::memory_order_relaxed)) {
        m_samples.keepNewest(PlaybackQueueLimit);
        const std::size_t n = m_samples.pop(chunk.data(), chunk.size());
        std::fill(chunk.begin() + std::ptrdiff_t(n), chunk.end(), std::int16_t(0));
        // Blocks until the server has room: this paces the loop.
        if (pa_simple_write(stream, chunk.data(), ChunkBytes, &error) < 0)
            break;
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        if (latency != pa_usec_t(-1))
            m_latency.store(static_cast<long long>(latency), std::memory_order_relaxed);
    }
    pa_simple_free(stream);
}

} // namespace tamsorel
