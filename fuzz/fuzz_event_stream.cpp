// The gateway's event stream in pieces as a network hands them over. The
// first byte of an input chooses how the rest is cut into chunks; however it
// is cut, the decoder must deliver what it delivers for the stream in one
// piece, and refuse the same streams.
#include "fuzz_check.h"

#include "services/live/event_stream_decoder.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace tamsorel;

namespace {

// Small, so that inputs of a few kilobytes reach the limit on line length.
constexpr qsizetype kMaxLineLength = 256;

struct Decoded {
    int lines = 0;
    int droppedLines = 0;
    QList<GatewayEvent> events;

    bool operator==(const Decoded &) const = default;
};

// Nothing when the decoder refuses the stream.
std::optional<Decoded> decode(QByteArrayView stream, std::uint8_t cutting)
{
    EventStreamDecoder decoder(kMaxLineLength);
    Decoded decoded;
    const auto add = [&](const EventStreamDecoder::Output &output) {
        decoded.lines += output.lines;
        decoded.droppedLines += output.droppedLines;
        decoded.events += output.events;
    };
    // Chunk lengths from 1 to a ceiling the cutting byte picks, in an order
    // a small generator seeded with it gives.
    const qsizetype ceiling = 1 + cutting % 32;
    std::uint32_t state = cutting * 2654435761u + 1;
    try {
        qsizetype offset = 0;
        while (offset < stream.size()) {
            state = state * 1664525u + 1013904223u;
            const qsizetype length = std::min<qsizetype>(1 + (state >> 16) % ceiling, stream.size() - offset);
            add(decoder.feed(stream.sliced(offset, length)));
            offset += length;
        }
        add(decoder.finish());
    } catch (const EventStreamFormatError &) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<Decoded> decodeWhole(QByteArrayView stream)
{
    EventStreamDecoder decoder(kMaxLineLength);
    try {
        Decoded decoded;
        const auto output = decoder.feed(stream);
        const auto last = decoder.finish();
        decoded.lines = output.lines + last.lines;
        decoded.droppedLines = output.droppedLines + last.droppedLines;
        decoded.events = output.events + last.events;
        return decoded;
    } catch (const EventStreamFormatError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const std::optional<Decoded> whole = decodeWhole(stream);
    const std::optional<Decoded> cut = decode(stream, data[0]);
    FUZZ_CHECK(whole.has_value() == cut.has_value(), "the cutting decides whether the stream is refused");
    if (whole) {
        FUZZ_CHECK(whole->lines == cut->lines, "the cutting changes the number of lines");
        FUZZ_CHECK(whole->droppedLines == cut->droppedLines, "the cutting changes which lines are dropped");
        FUZZ_CHECK(whole->events == cut->events, "the cutting changes the events");
    }
    return 0;
}
