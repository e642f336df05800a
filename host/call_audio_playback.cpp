#include "call_audio_playback.h"

#include <QDebug>
#include <QtEndian>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace tamsorel {

using namespace callaudio;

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
    // Two frames in the server: one playing, one ready.
    attributes.tlength = std::uint32_t(2 * FrameBytes * TargetLatencyMs / 20);
    attributes.prebuf = std::uint32_t(FrameBytes);
    attributes.minreq = std::uint32_t(FrameBytes);
    attributes.fragsize = std::uint32_t(-1);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Tamsorel", PA_STREAM_PLAYBACK, nullptr, "Intercom loudspeaker", &spec,
                                      nullptr, &attributes, &error);
    if (!stream) {
        qWarning().noquote() << "[call audio] no loudspeaker:" << pa_strerror(error);
        return;
    }
    Frame frame;
    while (m_running.load(std::memory_order_relaxed)) {
        m_samples.keepNewest(PlaybackQueueLimit);
        const std::size_t n = m_samples.pop(frame.data(), frame.size());
        std::fill(frame.begin() + std::ptrdiff_t(n), frame.end(), std::int16_t(0));
        // Blocks until the server has room: this paces the loop.
        if (pa_simple_write(stream, frame.data(), FrameBytes, &error) < 0)
            break;
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        if (latency != pa_usec_t(-1))
            m_latency.store(static_cast<long long>(latency), std::memory_order_relaxed);
    }
    pa_simple_free(stream);
}

} // namespace tamsorel
