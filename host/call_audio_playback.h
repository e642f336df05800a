#pragma once

#include "audio_thread.h"
#include "call_audio_format.h"
#include "spsc_ring.h"

#include <QByteArrayView>

#include <atomic>
#include <cstdint>

namespace tamsorel {

// Loudspeaker playback on a thread of its own. The UI thread queues samples
// without waiting; the thread keeps only the newest second of them and
// feeds the device every 20 ms, silence when the queue runs dry.
class CallAudioPlayback {
public:
    CallAudioPlayback() = default;
    ~CallAudioPlayback();
    CallAudioPlayback(const CallAudioPlayback &) = delete;
    CallAudioPlayback &operator=(const CallAudioPlayback &) = delete;

    bool start();
    void stop();
    bool isRunning() const { return m_thread.isRunning(); }

    // UI thread: 16-bit little-endian samples to the back of the queue.
    void queue(QByteArrayView pcm);
    std::size_t queuedSamples() const { return m_samples.size(); }
    // UI thread: every sample ever handed to `queue`, kept or not.
    std::uint64_t offeredSamples() const { return m_offered; }

    long long latencyMicroseconds() const { return m_latency.load(); }

private:
    // The device loop, one per platform.
    void run();

    std::atomic<long long> m_latency{-1};
    std::uint64_t m_offered = 0;
    // Twice the limit, so a burst between two device periods still fits.
    SpscRing<std::int16_t, 16384> m_samples;
    // Last, so the thread has ended before the queue it drains goes.
    AudioThread m_thread;
};

} // namespace tamsorel
