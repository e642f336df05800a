#pragma once

#include "audio_thread.h"
#include "call_audio_format.h"
#include "spsc_ring.h"

#include <QtGlobal>

#include <atomic>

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
    bool isRunning() const { return m_thread.isRunning(); }

    // What turns signalled when frames are waiting: an event descriptor, or
    // an event handle on Windows.
    qintptr wakeHandle() const { return m_wake; }
    // UI thread: clears the wake-up and takes one frame, false when none.
    void acknowledgeWake();
    bool takeFrame(callaudio::Frame &frame) { return m_frames.pop(frame); }

    // Microseconds the sound server reports for the stream, -1 before it runs.
    long long latencyMicroseconds() const { return m_latency.load(); }

private:
    // The device loop, one per platform.
    void run();
    // Audio thread: frames are waiting.
    void signalWake();

    std::atomic<long long> m_latency{-1};
    qintptr m_wake = -1;
    SpscRing<callaudio::Frame, 64> m_frames;
    // Last, so the thread has ended before the queue it fills goes.
    AudioThread m_thread;
};

} // namespace tamsorel
