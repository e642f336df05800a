#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tamsorel::callaudio {

// The call format on the channels: 8 kHz, signed 16-bit, mono, in frames of
// 20 ms.
constexpr std::uint32_t SampleRate = 8000;
constexpr std::size_t FrameSamples = 160;
constexpr std::size_t FrameBytes = FrameSamples * 2;
// Playback keeps at most this much queued (one second): a slow device cannot
// build up more delay than that.
constexpr std::size_t PlaybackQueueLimit = 8000;

using Frame = std::array<std::int16_t, FrameSamples>;

} // namespace tamsorel::callaudio
