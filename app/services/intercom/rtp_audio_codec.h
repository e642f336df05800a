#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// RTP framing and G.711 as an intercom call speaks them. Pure functions: a
// received packet is only read, never trusted to describe itself correctly.
namespace tamsorel::rtp {

struct RtpPacket {
    int payloadType = 0;
    // Everything after the header, a padding tail included; a view into the
    // datagram it was parsed from.
    QByteArrayView payload;
};

// None unless `bytes` is a version 2 packet that holds its whole header.
std::optional<RtpPacket> parseRtpPacket(QByteArrayView bytes);

std::int16_t decodeUlawSample(std::uint8_t byte);
std::int16_t decodeAlawSample(std::uint8_t byte);
std::uint8_t encodeUlawSample(std::int16_t sample);

std::vector<std::int16_t> decodeUlaw(QByteArrayView bytes);
std::vector<std::int16_t> decodeAlaw(QByteArrayView bytes);
// A-law for payload type 8, μ-law for every other type.
std::vector<std::int16_t> decodeG711(int payloadType, QByteArrayView payload);
QByteArray encodeUlaw(std::span<const std::int16_t> samples);

// Decodes straight into 16-bit little-endian PCM bytes, the form playback
// takes, in one allocation.
QByteArray decodeG711ToPcm(int payloadType, QByteArrayView payload);

} // namespace tamsorel::rtp
