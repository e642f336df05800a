/*
 * Turns one frame of outgoing audio into a 12-byte RTP header followed by one μ-law byte per
 * sample, then advances the packetizer's own counters. Both entry points share writeHeader and the
 * same counter update, so each packet carries the sequence and timestamp the previous call left
 * behind, whichever form of input it came from.
 */
#include "services/intercom/rtp_packetizer.h"

#include "services/intercom/rtp_audio_codec.h"

#include <QtEndian>

namespace tamsorel {

RtpPacketizer::RtpPacketizer(std::uint32_t ssrc, std::uint16_t sequence, std::uint32_t timestamp)
    : m_ssrc(ssrc), m_sequence(sequence), m_timestamp(timestamp)
{
}

namespace {
void writeHeader(char *bytes, std::uint16_t sequence, std::uint32_t timestamp, std::uint32_t ssrc)
{
    bytes[0] = char(0x80); // version 2, no padding, extension or CSRC
    bytes[1] = 0x00;       // no marker, PCMU
    qToBigEndian(sequence, bytes + 2);
    qToBigEndian(timestamp, bytes + 4);
    qToBigEndian(ssrc, bytes + 8);
}
} // namespace

QByteArray RtpPacketizer::packetizePcm(QByteArrayView pcm)
{
    // An odd trailing byte is ignored: 321 bytes of PCM give 160 samples and a 172-byte packet.
    const qsizetype count = pcm.size() / 2;
    QByteArray packet(12 + count, Qt::Uninitialized);
    char *bytes = packet.data();
    writeHeader(bytes, m_sequence, m_timestamp, m_ssrc);
    for (qsizetype i = 0; i < count; ++i)
        bytes[12 + i] = char(rtp::encodeUlawSample(qFromLittleEndian<std::int16_t>(pcm.data() + 2 * i)));
    // The cast makes the sequence wrap: 65535 + 1 becomes 0.
    m_sequence = std::uint16_t(m_sequence + 1);
    m_timestamp += std::uint32_t(count);
    return packet;
}

QByteArray RtpPacketizer::packetize(std::span<const std::int16_t> samples)
{
    QByteArray packet(12 + qsizetype(samples.size()), Qt::Uninitialized);
    char *bytes = packet.data();
    writeHeader(bytes, m_sequence, m_timestamp, m_ssrc);
    for (std::size_t i = 0; i < samples.size(); ++i)
        bytes[12 + i] = char(rtp::encodeUlawSample(samples[i]));
    m_sequence = std::uint16_t(m_sequence + 1);
    m_timestamp += std::uint32_t(samples.size());
    return packet;
}

} // namespace tamsorel
