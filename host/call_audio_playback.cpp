#include "call_audio_playback.h"

#include <QtEndian>

#include <algorithm>

namespace tamsorel {

using namespace callaudio;

CallAudioPlayback::~CallAudioPlayback()
{
    stop();
}

bool CallAudioPlayback::start()
{
    return m_thread.start([this] { run(); });
}

void CallAudioPlayback::stop()
{
    if (!m_thread.stop())
        return;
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

} // namespace tamsorel
