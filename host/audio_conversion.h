#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Between a sound device's shared mix format and the call format. Pure
// functions on caller-owned buffers, so the audio threads allocate nothing
// once they run.
namespace tamsorel::callaudio {

// How one device frame is laid out.
struct DeviceFormat {
    std::uint32_t sampleRate = 48000;
    int channels = 2;
    int bitsPerSample = 32;
    int blockAlign = 8;
    bool isFloat = true;
};

// Linear interpolation between neighbouring samples, no low-pass filter:
// `step` input samples per output sample. Pending input lives in a fixed
// buffer; input beyond it is dropped.
class LinearResampler {
public:
    explicit LinearResampler(double step) : m_step(step) {}

    // Appends `input` and writes as many outputs as it can into `output`;
    // returns how many.
    std::size_t process(std::span<const float> input, std::span<float> output);

private:
    static constexpr std::size_t PendingCapacity = 8192;
    double m_step;
    double m_position = 0;
    float m_pending[PendingCapacity] = {};
    std::size_t m_pendingCount = 0;
};

// One float per device frame in −1…1: the average over all channels.
// Formats other than 32-bit float and 16/24/32-bit integer count as silence.
void downmixToMono(const std::uint8_t *data, std::size_t frames, const DeviceFormat &format, std::span<float> mono);

// Writes each value, clamped to −1…1, into every channel of each device
// frame; widths the device format cannot take are left unwritten.
void writeToDeviceFormat(std::span<const float> mono, const DeviceFormat &format, std::uint8_t *data);

// −1…1 to a 16-bit sample, rounded to nearest and clamped.
std::int16_t toSample(float value);

} // namespace tamsorel::callaudio
