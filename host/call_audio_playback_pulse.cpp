#include "call_audio_playback.h"

#include <QDebug>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace tamsorel {

using namespace callaudio;

namespace {
constexpr std::size_t ChunkSamples = FrameSamples / 2;
constexpr std::size_t ChunkBytes = ChunkSamples * 2;
} // namespace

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
    while (m_thread.keepRunning()) {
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
