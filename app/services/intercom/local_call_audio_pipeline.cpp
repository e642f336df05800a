/*
 * Joins host audio to RTP for one call. ensure records the caller's SDP target, makes a
 * packetizer, starts host playback and capture, and connects captured frames to sendFrame and
 * socket readiness to receivePackets; teardown undoes each of these. The packetizer's presence is
 * the running flag, and m_starting keeps a second ensure out while one is in progress.
 */
#include "services/intercom/local_call_audio_pipeline.h"

#include "services/intercom/local_call_audio.h"
#include "services/intercom/rtp_audio_codec.h"
#include "services/platform/platform_channels.h"

#include <QDateTime>
#include <QUdpSocket>

#include <stdexcept>

namespace tamsorel {

namespace {
constexpr qsizetype MaxDatagramSize = 65536;

QHostAddress plainAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}
} // namespace

LocalCallAudioPipeline::LocalCallAudioPipeline(LocalCallAudio &audio, QObject *parent)
    : QObject(parent), m_audio(audio)
{
    // Big enough for any UDP datagram, allocated once per pipeline.
    m_datagram.resize(MaxDatagramSize);
}

LocalCallAudioPipeline::~LocalCallAudioPipeline()
{
    disconnect(m_socketConnection);
}

QCoro::Task<> LocalCallAudioPipeline::ensure(std::optional<sip::SdpAudioTarget> target, QUdpSocket *rtpSocket)
{
    // Returns at once when a capture subscription or packetizer exists, so calling ensure again on
    // a running pipeline changes nothing.
    if (m_capture || m_packetizer || m_starting)
        co_return;
    m_starting = true;
    if (!target || !rtpSocket) {
        // The call goes on without sound.
        m_starting = false;
        co_return;
    }
    QHostAddress address;
    if (!address.setAddress(target->address))
        throw std::runtime_error("The caller's audio address is not an IP address.");
    m_targetAddress = plainAddress(address);
    m_targetPort = quint16(target->port);
    m_socket = rtpSocket;
    // The current time in milliseconds, cut to 32 bits, seeds the packetizer.
    m_packetizer = std::make_unique<RtpPacketizer>(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    m_capturedFrames = 0;
    m_audio.startPlayback();
    m_audio.startCapture();

    // A null subscription still leaves the pipeline running with its packetizer: isRunning is true
    // while hasHostAudio is false, which the call manager reports as no sound device.
    m_capture = m_audio.listenToCapturedFrames([this](const QByteArray &frame) { sendFrame(frame); });
    m_socketConnection = connect(rtpSocket, &QUdpSocket::readyRead, this, &LocalCallAudioPipeline::receivePackets);
    m_starting = false;
}

QCoro::Task<> LocalCallAudioPipeline::teardown()
{
    m_starting = false;
    // Dropping the subscription first stops frames reaching sendFrame before the packetizer and
    // socket go.
    m_capture.reset();
    disconnect(m_socketConnection);
    m_packetizer.reset();
    m_socket = nullptr;
    m_audio.stopCapture();
    m_audio.stopPlayback();
    co_return;
}

void LocalCallAudioPipeline::sendFrame(const QByteArray &frame)
{
    if (!m_packetizer || !m_socket)
        return;
    // Counted only when a packet is actually sent; the call manager's microphone check reads this
    // count.
    ++m_capturedFrames;
    m_socket->writeDatagram(m_packetizer->packetizePcm(frame), m_targetAddress, m_targetPort);
}

void LocalCallAudioPipeline::receivePackets()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        QHostAddress source;
        // Reads into the buffer sized once in the constructor, so no datagram is cut short; size
        // is the byte count received.
        const qint64 size = m_socket->readDatagram(m_datagram.data(), m_datagram.size(), &source);
        if (size < 0)
            break;
        // Anyone may send to the port; only the caller is heard. Its port is
        // not compared: a NAT or a media relay may change it.
        if (plainAddress(source) != m_targetAddress)
            continue;
        const auto packet = rtp::parseRtpPacket(QByteArrayView(m_datagram.constData(), size));
        if (!packet)
            continue;
        // The packet's payload type tells the decoder which G.711 variant to expand into PCM.
        m_audio.playPcm(rtp::decodeG711ToPcm(packet->payloadType, packet->payload));
    }
}

} // namespace tamsorel
