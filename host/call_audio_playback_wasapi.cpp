/*
 * Plays queued call samples on the default render device through a shared-mode, event-driven
 * stream until m_thread.keepRunning() turns false. On each device wake-up it turns the free part
 * of the device buffer into a request for call samples and pops them from m_samples. It then
 * scales them to floats, resamples them to the device rate and writes them in the device's own
 * format. Any shortfall is played as silence.
 */
#include "call_audio_playback.h"
#include "wasapi_support.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace tamsorel {

using namespace callaudio;

void CallAudioPlayback::run()
{
    WasapiStream stream;
    IAudioRenderClient *render = nullptr;
    UINT32 bufferFrames = 0;
    if (!stream.open(eRender)
        || FAILED(stream.client->GetService(__uuidof(IAudioRenderClient), reinterpret_cast<void **>(&render))))
        return;
    BYTE *data = nullptr;
    // The whole buffer is filled with silence before Start. This gives the device a buffer's worth
    // to play while the first call samples are prepared.
    if (FAILED(stream.client->GetBufferSize(&bufferFrames)) || FAILED(render->GetBuffer(bufferFrames, &data))
        || FAILED(render->ReleaseBuffer(bufferFrames, AUDCLNT_BUFFERFLAGS_SILENT)) || FAILED(stream.client->Start())) {
        render->Release();
        return;
    }
    const DeviceFormat format = deviceFormatOf(stream.mix);
    const double callPerDevice = double(SampleRate) / double(format.sampleRate);
    LinearResampler resampler(callPerDevice);
    // Sized once for the device's buffer, before the loop: nothing is
    // allocated while audio flows.
    std::vector<std::int16_t> callSamples(std::size_t(std::ceil(callPerDevice * bufferFrames)) + 4);
    std::vector<float> callFloats(callSamples.size());
    std::vector<float> deviceFloats(bufferFrames);

    while (m_thread.keepRunning()) {
        // The 100 ms timeout means a stop request waits at most about that long when the device
        // stops signalling.
        if (WaitForSingleObject(stream.event, 100) != WAIT_OBJECT_0)
            continue;
        UINT32 padding = 0;
        if (FAILED(stream.client->GetCurrentPadding(&padding)))
            continue;
        const UINT32 available = bufferFrames - padding;
        if (available == 0)
            continue;
        m_samples.keepNewest(PlaybackQueueLimit);
        // For example, with 16 kHz call audio and a 48 kHz device, callPerDevice is 1/3, so 480
        // free frames ask for 160 + 4 = 164 samples. The cap never binds, because available never
        // exceeds bufferFrames.
        const std::size_t wanted =
            std::min(callSamples.size(), std::size_t(std::floor(callPerDevice * available)) + 4);
        const std::size_t taken = m_samples.pop(callSamples.data(), wanted);
        for (std::size_t i = 0; i < taken; ++i)
            callFloats[i] = float(callSamples[i]) / 32768.0f;
        const std::span<float> out = std::span(deviceFloats).first(available);
        const std::size_t produced = resampler.process(std::span(callFloats).first(taken), out);
        // When the queue runs dry the device plays silence.
        std::fill(out.begin() + std::ptrdiff_t(produced), out.end(), 0.0f);
        if (FAILED(render->GetBuffer(available, &data)))
            continue;
        writeToDeviceFormat(out, format, data);
        render->ReleaseBuffer(available, 0);
    }
    stream.client->Stop();
    render->Release();
}

} // namespace tamsorel
