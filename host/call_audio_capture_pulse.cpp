#include "call_audio_capture.h"

#include <QDebug>

#include <pulse/error.h>
#include <pulse/simple.h>

namespace tamsorel {

using namespace callaudio;

void CallAudioCapture::run()
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, SampleRate, 1};
    pa_buffer_attr attributes;
    attributes.maxlength = std::uint32_t(-1);
    attributes.tlength = std::uint32_t(-1);
    attributes.prebuf = std::uint32_t(-1);
    attributes.minreq = std::uint32_t(-1);
    // The server hands us one frame at a time instead of its default of
    // two seconds' worth.
    attributes.fragsize = std::uint32_t(FrameBytes);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Tamsorel", PA_STREAM_RECORD, nullptr, "Intercom microphone", &spec,
                                      nullptr, &attributes, &error);
    if (!stream) {
        qWarning().noquote() << "[call audio] no microphone:" << pa_strerror(error);
        return;
    }
    Frame frame;
    while (m_thread.keepRunning()) {
        if (pa_simple_read(stream, frame.data(), FrameBytes, &error) < 0)
            break;
        const pa_usec_t latency = pa_simple_get_latency(stream, &error);
        if (latency != pa_usec_t(-1))
            m_latency.store(static_cast<long long>(latency), std::memory_order_relaxed);
        // A full queue means nobody takes frames: the newest is dropped.
        if (m_frames.push(frame))
            signalWake();
    }
    pa_simple_free(stream);
}

} // namespace tamsorel
