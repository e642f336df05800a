/*
 * Parses the RTP header to find the payload, and converts G.711 audio between 8-bit A-law or μ-law
 * codes and 16-bit linear samples. Payload type 8 selects A-law and any other type selects μ-law;
 * only μ-law has an encoder. Every decoder and the encoder work one byte per sample, so the output
 * length follows the input length.
 */
#include "services/intercom/rtp_audio_codec.h"

#include <QtEndian>

#include <array>
#include <cstdlib>

namespace tamsorel::rtp {

namespace {

constexpr int PayloadTypePcma = 8;
constexpr int UlawClip = 32635;
constexpr int UlawBias = 132;

// Index of the highest set bit of a biased magnitude >> 7 (0 for 0 and 1).
constexpr std::array<std::uint8_t, 256> segmentTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        int segment = 0;
        for (int bits = value >> 1; bits != 0; bits >>= 1)
            ++segment;
        table[value] = std::uint8_t(segment);
    }
    return table;
}();

} // namespace

std::optional<RtpPacket> parseRtpPacket(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 12)
        return std::nullopt;
    const auto first = std::uint8_t(bytes[0]);
    if ((first >> 6) != 2)
        return std::nullopt;
    // The low four bits count the CSRC entries, each 4 bytes long, that follow the 12-byte fixed
    // header.
    const qsizetype csrcBytes = 4 * (first & 0x0F);
    qsizetype headerLength = 12 + csrcBytes;
    // With the extension bit set, a 4-byte extension header follows the CSRCs, and its second
    // 16-bit field gives the extension length in 32-bit words. For a first byte of 0x92 (two
    // CSRCs) and a length of 1, the payload starts at 12 + 8 + 4 + 4 = 28.
    if (first & 0x10) {
        if (size < csrcBytes + 16)
            return std::nullopt;
        const auto words = qFromBigEndian<std::uint16_t>(bytes.data() + csrcBytes + 14);
        headerLength += 4 + 4 * qsizetype(words);
    }
    if (size < headerLength)
        return std::nullopt;
    // The marker bit is masked off, leaving the 7-bit payload type.
    return RtpPacket{std::uint8_t(bytes[1]) & 0x7F, bytes.sliced(headerLength)};
}

std::int16_t decodeUlawSample(std::uint8_t byte)
{
    const int inverted = ~byte & 0xFF;
    const int exponent = (inverted >> 4) & 0x07;
    const int mantissa = inverted & 0x0F;
    // Byte 0xCE inverts to 0x31, which gives exponent 3 and mantissa 1, so the sample is ((8 +
    // 132) << 3) - 132 = 988.
    const int magnitude = (((mantissa << 3) + UlawBias) << exponent) - UlawBias;
    // After inversion the sign bit is set for negative samples.
    return std::int16_t((inverted & 0x80) ? -magnitude : magnitude);
}

std::int16_t decodeAlawSample(std::uint8_t byte)
{
    const int value = byte ^ 0x55;
    const int exponent = (value >> 4) & 0x07;
    const int mantissa = value & 0x0F;
    // Here a set sign bit means positive, the reverse of μ-law; 0xD5 decodes to 8 and 0x55 to -8.
    const int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 264) << (exponent - 1);
    return std::int16_t((value & 0x80) ? magnitude : -magnitude);
}

std::uint8_t encodeUlawSample(std::int16_t sample)
{
    const int sign = (sample >> 8) & 0x80;
    // Clipping to 32635 and adding the bias of 132 keeps the magnitude at most 32767, so magnitude
    // >> 7 stays within the 256-entry table. Sample 1000 gives 1132, segment 3, mantissa 1 and
    // byte 0xCE.
    int magnitude = std::min(std::abs(int(sample)), UlawClip) + UlawBias;
    const int exponent = segmentTable[(magnitude >> 7) & 0xFF];
    const int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
    return std::uint8_t(~(sign | (exponent << 4) | mantissa));
}

std::vector<std::int16_t> decodeUlaw(QByteArrayView bytes)
{
    std::vector<std::int16_t> samples(std::size_t(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i)
        samples[std::size_t(i)] = decodeUlawSample(std::uint8_t(bytes[i]));
    return samples;
}

std::vector<std::int16_t> decodeAlaw(QByteArrayView bytes)
{
    std::vector<std::int16_t> samples(std::size_t(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i)
        samples[std::size_t(i)] = decodeAlawSample(std::uint8_t(bytes[i]));
    return samples;
}

std::vector<std::int16_t> decodeG711(int payloadType, QByteArrayView payload)
{
    return payloadType == PayloadTypePcma ? decodeAlaw(payload) : decodeUlaw(payload);
}

QByteArray encodeUlaw(std::span<const std::int16_t> samples)
{
    QByteArray bytes(qsizetype(samples.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i)
        bytes[qsizetype(i)] = char(encodeUlawSample(samples[i]));
    return bytes;
}

QByteArray decodeG711ToPcm(int payloadType, QByteArrayView payload)
{
    // Each G.711 byte becomes two little-endian bytes of PCM.
    QByteArray pcm(payload.size() * 2, Qt::Uninitialized);
    char *out = pcm.data();
    const bool alaw = payloadType == PayloadTypePcma;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const auto byte = std::uint8_t(payload[i]);
        qToLittleEndian<std::int16_t>(alaw ? decodeAlawSample(byte) : decodeUlawSample(byte), out + 2 * i);
    }
    return pcm;
}

} // namespace tamsorel::rtp
