#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <span>

namespace tamsorel {

// Frames one call's outgoing audio as RTP G.711 μ-law (payload type 0): the
// sequence number counts packets and the timestamp counts samples, both
// from 0 and wrapping.
class RtpPacketizer {
public:
    explicit RtpPacketizer(std::uint32_t ssrc, std::uint16_t sequence = 0, std::uint32_t timestamp = 0);

    // One packet in one allocation.
    QByteArray packetize(std::span<const std::int16_t> samples);
    // The same from 16-bit little-endian PCM bytes, as captured frames come.
    QByteArray packetizePcm(QByteArrayView pcm);

    std::uint32_t ssrc() const { return m_ssrc; }
    std::uint16_t sequence() const { return m_sequence; }
    std::uint32_t timestamp() const { return m_timestamp; }

private:
    std::uint32_t m_ssrc;
    std::uint16_t m_sequence;
    std::uint32_t m_timestamp;
};

} // namespace tamsorel
