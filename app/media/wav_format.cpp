/*
 * Walks a RIFF WAVE byte array chunk by chunk, noting the format from the "fmt " chunk and
 * stopping at the first "data" chunk, where it decides whether the sound is usable 16-bit PCM.
 */
#include "wav_format.h"

#include <QtEndian>

#include <algorithm>

namespace tamsorel {

std::optional<WavContent> WavContent::parse(const QByteArray &wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return std::nullopt;
    WavContent content;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray tag = wav.mid(at, 4);
        // The chunk size is a little-endian unsigned 32-bit value.
        const qsizetype size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        const qsizetype body = at + 8;
        // A "fmt " chunk shorter than 16 bytes, or cut off by the end of the array, is skipped
        // like any unknown chunk.
        if (tag == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            const char *fmt = wav.constData() + body;
            // Format tag 1 is integer PCM; any other tag ends the parse with none.
            if (qFromLittleEndian<quint16>(fmt) != 1)
                return std::nullopt;
            content.channels = qFromLittleEndian<quint16>(fmt + 2);
            content.sampleRate = int(qFromLittleEndian<quint32>(fmt + 4));
            content.bitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
            haveFormat = true;
        } else if (tag == "data") {
            content.dataOffset = body;
            // A data chunk claiming more bytes than remain is cut to what the array holds: a size
            // of 1000 with 600 bytes left gives 600.
            content.dataBytes = std::min(size, wav.size() - body);
            // The format must come before the data; a "fmt " chunk after it is never reached.
            const bool usable = haveFormat && content.bitsPerSample == 16 && content.channels > 0
                             && content.sampleRate > 0;
            return usable ? std::optional<WavContent>(content) : std::nullopt;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace tamsorel
