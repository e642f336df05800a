/*
 * Converts between a sound device's interleaved mix format and the float mono samples the call
 * path works in, and resamples those between rates. Capture goes through downmixToMono, then
 * LinearResampler::process, then toSample per call sample; playback writes mono values back with
 * writeToDeviceFormat. Only the resampler keeps state across calls: its pending samples and its
 * fractional read position.
 */
#include "audio_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamsorel::callaudio {

std::size_t LinearResampler::process(std::span<const float> input, std::span<float> output)
{
    // Input that does not fit the fixed buffer is dropped: with 8000 pending and 500 offered, 192
    // are taken and 308 lost.
    const std::size_t room = PendingCapacity - m_pendingCount;
    const std::size_t taken = std::min(room, input.size());
    std::copy_n(input.begin(), taken, m_pending + m_pendingCount);
    m_pendingCount += taken;

    std::size_t written = 0;
    // Each output needs both neighbours i and i+1 to be pending. With a step of 6 and 10 pending,
    // outputs come from positions 0 and 6; position 12 waits for more input.
    while (m_position + 1 < double(m_pendingCount) && written < output.size()) {
        const auto i = std::size_t(m_position);
        const double fraction = m_position - double(i);
        output[written++] = float(m_pending[i] + (m_pending[i + 1] - m_pending[i]) * fraction);
        m_position += m_step;
    }
    // Samples before the position are shifted out so it stays relative to the buffer, keeping its
    // fraction. When the position is past every pending sample, nothing shifts until later input
    // fills the gap.
    const auto consumed = std::size_t(m_position);
    if (consumed > 0 && consumed <= m_pendingCount) {
        std::memmove(m_pending, m_pending + consumed, (m_pendingCount - consumed) * sizeof(float));
        m_pendingCount -= consumed;
        m_position -= double(consumed);
    }
    return written;
}

void downmixToMono(const std::uint8_t *data, std::size_t frames, const DeviceFormat &format, std::span<float> mono)
{
    const std::size_t count = std::min(frames, mono.size());
    const int channels = std::max(format.channels, 1);
    // Each sample is bitsPerSample/8 bytes wide; frames are blockAlign bytes apart, which may
    // include padding.
    const int bytes = format.bitsPerSample / 8;
    for (std::size_t frame = 0; frame < count; ++frame) {
        // Null data leaves the sum at zero, so the frame comes out as silence.
        const std::uint8_t *at = data ? data + frame * std::size_t(format.blockAlign) : nullptr;
        float sum = 0;
        for (int channel = 0; at && channel < channels; ++channel) {
            const std::uint8_t *sample = at + channel * bytes;
            if (format.isFloat && bytes == 4) {
                float value;
                std::memcpy(&value, sample, 4);
                sum += value;
            } else if (!format.isFloat && bytes == 2) {
                std::int16_t value;
                std::memcpy(&value, sample, 2);
                sum += float(value) / 32768.0f;
            } else if (!format.isFloat && bytes == 3) {
                // The three little-endian bytes fill the top 24 bits, and the signed shift
                // sign-extends: FF FF FF gives 0xFFFFFF00, then -1.
                std::int32_t value = std::int32_t(std::uint32_t(sample[0]) << 8 | std::uint32_t(sample[1]) << 16
                                                  | std::uint32_t(sample[2]) << 24) >> 8;
                sum += float(value) / 8388608.0f;
            } else if (!format.isFloat && bytes == 4) {
                std::int32_t value;
                std::memcpy(&value, sample, 4);
                sum += float(double(value) / 2147483648.0);
            }
        }
        // Channels is at least 1, so the average never divides by zero.
        mono[frame] = sum / float(channels);
    }
}

void writeToDeviceFormat(std::span<const float> mono, const DeviceFormat &format, std::uint8_t *data)
{
    const int channels = std::max(format.channels, 1);
    const int bytes = format.bitsPerSample / 8;
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        // The clamp keeps the integer conversions within range.
        const float value = std::clamp(mono[frame], -1.0f, 1.0f);
        std::uint8_t *at = data + frame * std::size_t(format.blockAlign);
        for (int channel = 0; channel < channels; ++channel) {
            std::uint8_t *sample = at + channel * bytes;
            if (format.isFloat && bytes == 4) {
                std::memcpy(sample, &value, 4);
            } else if (!format.isFloat && bytes == 2) {
                // Scaling by 32767 maps 1.0 to 32767 and -1.0 to -32767.
                const auto out = std::int16_t(std::lround(32767.0f * value));
                std::memcpy(sample, &out, 2);
            } else if (!format.isFloat && bytes == 4) {
                const auto out = std::int32_t(std::llround(double(value) * 2147483647.0));
                std::memcpy(sample, &out, 4);
            }
        }
    }
}

std::int16_t toSample(float value)
{
    // Out-of-range input is clamped after rounding: 1.5 gives 49151, stored as 32767.
    return std::int16_t(std::clamp<long>(std::lround(double(value) * 32767.0), -32768, 32767));
}

} // namespace tamsorel::callaudio
