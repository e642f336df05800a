#pragma once

#include "call_audio_format.h"
#include "spsc_ring.h"

#include <atomic>
#include <thread>

namespace tamsorel {

// Microphone capture on a thread of its own, in 20 ms frames of the call
// format. Finished frames wait in a lock-free queue; each one also bumps an
// event descriptor, so the UI thread wakes through its event loop and takes
// them without ever blocking on the audio thread.
class CallAudioCapture {
public:
    CallAudioCapture();
    ~CallAudioCapture();
    CallAudioCapture(const CallAudioCapture &) = delete;
    CallAudioCapture &operator=(const CallAudioCapture &) = delete;

    // False when it was already running.
    bool start();
    // Joins the thread and drops frames not yet taken; nothing when stopped.
    void stop();
    bool isRunning() const { return m_running.load(); }

    // The descriptor that turns readable when frames are waiting.
    int wakeDescriptor() const { return m_wake; }
    // UI thread: clears the wake-up and takes one frame, false when none.
    void acknowledgeWake();
    bool takeFrame(callaudio::Frame &frame) { return m_frames.pop(frame); }

    // Microseconds the sound server reports for the stream, -1 before it runs.
    long long latencyMicroseconds() const { return m_latency.load(); }

private:
    void run();

    std::atomic<bool> m_running{false};
    std::atomic<long long> m_latency{-1};
    std::thread m_thread;
    int m_wake = -1;
    SpscRing<callaudio::Frame, 64> m_frames;
};

} // namespace tamsorel
