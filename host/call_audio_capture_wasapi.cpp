/*
 * Captures from the default device in its shared mix format and turns each packet into 20 ms call
 * frames. Device frames are downmixed to mono, resampled to 8 kHz and gathered into 160-sample
 * frames, which are pushed to the queue for the UI thread.
 */
#include "call_audio_capture.h"
#include "wasapi_support.h"

#include <array>
#include <span>

namespace tamsorel {

using namespace callaudio;

void CallAudioCapture::run()
{
    WasapiStream stream;
    IAudioCaptureClient *capture = nullptr;
    // A device that cannot be opened leaves the call without a microphone.
    if (!stream.open(eCapture)
        || FAILED(stream.client->GetService(__uuidof(IAudioCaptureClient), reinterpret_cast<void **>(&capture))))
        return;
    if (FAILED(stream.client->Start())) {
        capture->Release();
        return;
    }
    const DeviceFormat format = deviceFormatOf(stream.mix);
    // The step is device samples per call sample: 48000 / 8000 gives 6.
    LinearResampler resampler(double(format.sampleRate) / SampleRate);
    std::array<float, 1024> mono;
    std::array<float, 1024> resampled;
    std::array<float, FrameSamples> pending;
    std::size_t pendingCount = 0;

    while (m_thread.keepRunning()) {
        // The 100 ms timeout rechecks keepRunning even when the device stops signalling.
        if (WaitForSingleObject(stream.event, 100) != WAIT_OBJECT_0)
            continue;
        UINT32 packet = 0;
        if (FAILED(capture->GetNextPacketSize(&packet)))
            break;
        while (packet != 0) {
            BYTE *data = nullptr;
            UINT32 frames = 0;
            DWORD flags = 0;
            if (FAILED(capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr)))
                break;
            // A silent packet is downmixed from null data, which yields zeros.
            const bool silent = (flags & AUDCLNT_BUFFERFLAGS_SILENT) || !data;
            // Packets are processed in slices of at most 1024 frames, so the fixed buffers never
            // overflow.
            for (UINT32 done = 0; done < frames;) {
                const std::size_t n = std::min<std::size_t>(mono.size(), frames - done);
                downmixToMono(silent ? nullptr : data + std::size_t(done) * std::size_t(format.blockAlign), n, format,
                              std::span(mono).first(n));
                const std::size_t produced = resampler.process(std::span(mono).first(n), resampled);
                for (std::size_t i = 0; i < produced; ++i) {
                    pending[pendingCount++] = resampled[i];
                    // Pending samples carry over between packets, so a call frame may span several
                    // of them.
                    if (pendingCount == FrameSamples) {
                        Frame frame;
                        for (std::size_t s = 0; s < FrameSamples; ++s)
                            frame[s] = toSample(pending[s]);
                        pendingCount = 0;
                        if (m_frames.push(frame))
                            signalWake();
                    }
                }
                done += UINT32(n);
            }
            // Every packet that was got is released whole.
            capture->ReleaseBuffer(frames);
            if (FAILED(capture->GetNextPacketSize(&packet)))
                break;
        }
    }
    stream.client->Stop();
    capture->Release();
}

} // namespace tamsorel
