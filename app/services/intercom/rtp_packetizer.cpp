#include "services/intercom/rtp_packetizer.h"

#include "services/intercom/rtp_audio_codec.h"

#include <QtEndian>

namespace tamsorel {

RtpPacketizer::RtpPacketizer(std::uint32_t ssrc, std::uint16_t sequence, std::uint32_t timestamp)
    : m_ssrc(ssrc), m_sequence(sequence), m_timestamp(timestamp)
{
}

QByteArray RtpPacketizer::packetize(std::span<const std::int16_t> samples)
{
    QByteArray packet(12 + qsizetype(samples.size()), Qt::Uninitialized);
    char *bytes = packet.data();
    bytes[0] = char(0x80); // version 2, no padding, extension or CSRC
    bytes[1] = 0x00;       // no marker, PCMU
    qToBigEndian(m_sequence, bytes + 2);
    qToBigEndian(m_timestamp, bytes + 4);
    qToBigEndian(m_ssrc, bytes + 8);
    for (std::size_t i = 0; i < samples.size(); ++i)
        bytes[12 + i] = char(rtp::encodeUlawSample(samples[i]));
    m_sequence = std::uint16_t(m_sequence + 1);
    m_timestamp += std::uint32_t(samples.size());
    return packet;
}

} // namespace tamsorel
