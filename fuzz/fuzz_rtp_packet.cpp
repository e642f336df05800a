// RTP datagrams as anything on the LAN may send them to a call's audio
// socket: parsed, and decoded to the PCM that playback would get.
#include "fuzz_check.h"

#include "services/intercom/rtp_audio_codec.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

using namespace tamsorel::rtp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto packet = parseRtpPacket(bytes);
    if (!packet)
        return 0;
    FUZZ_CHECK(size >= 12, "a packet shorter than the fixed header");
    FUZZ_CHECK(packet->payloadType >= 0 && packet->payloadType < 128, "a payload type beyond 7 bits");
    FUZZ_CHECK(packet->payload.data() >= bytes.data() + 12, "a payload that starts inside the fixed header");
    FUZZ_CHECK(packet->payload.data() + packet->payload.size() == bytes.data() + bytes.size(),
               "a payload that does not end with the packet");
    const QByteArray pcm = decodeG711ToPcm(packet->payloadType, packet->payload);
    FUZZ_CHECK(pcm.size() == 2 * packet->payload.size(), "not one sample per payload byte");
    const auto samples = decodeG711(packet->payloadType, packet->payload);
    FUZZ_CHECK(qsizetype(samples.size()) == packet->payload.size(), "not one sample per payload byte");
    return 0;
}
