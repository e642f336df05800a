#pragma once

#include <QByteArray>

#include <optional>

namespace tamsorel {

// What a PCM WAV file holds: its format and where its samples lie.
struct WavContent {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qsizetype dataOffset = 0;
    qsizetype dataBytes = 0;

    // Reads the RIFF chunks; none for anything but 16-bit integer PCM.
    static std::optional<WavContent> parse(const QByteArray &wav);
};

} // namespace tamsorel
