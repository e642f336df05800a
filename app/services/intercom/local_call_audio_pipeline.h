#pragma once

#include "services/intercom/rtp_packetizer.h"
#include "services/intercom/sip_message.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QUdpSocket;

namespace tamsorel {

class EventSubscription;
class LocalCallAudio;

// The voice of one local call: microphone frames go out as RTP μ-law to the
// caller's SDP address, and RTP from that address comes back as PCM to the
// loudspeaker, packet by packet, with no buffering of our own. The call
// manager starts it when the call is answered and tears it down when the
// call ends; the RTP socket belongs to the SIP client.
class LocalCallAudioPipeline final : public QObject {
    Q_OBJECT
public:
    explicit LocalCallAudioPipeline(LocalCallAudio &audio, QObject *parent = nullptr);
    ~LocalCallAudioPipeline() override;

    // Nothing while running or starting, or without a target or socket.
    // Throws when the target's address is not an IP address.
    QCoro::Task<> ensure(std::optional<sip::SdpAudioTarget> target, QUdpSocket *rtpSocket);
    QCoro::Task<> teardown();

    bool isRunning() const { return m_packetizer != nullptr; }
    // Whether the host has call audio at all; false means a silent call.
    bool hasHostAudio() const { return m_capture != nullptr; }
    // Microphone frames sent since the pipeline started.
    quint64 capturedFrames() const { return m_capturedFrames; }

    // One captured frame (16-bit little-endian PCM) → one packet on the socket.
    void sendFrame(const QByteArray &frame);
    // Plays every waiting datagram that came from the target's address.
    void receivePackets();

private:
    LocalCallAudio &m_audio;
    bool m_starting = false;
    std::unique_ptr<EventSubscription> m_capture;
    QMetaObject::Connection m_socketConnection;
    std::unique_ptr<RtpPacketizer> m_packetizer;
    QPointer<QUdpSocket> m_socket;
    QHostAddress m_targetAddress;
    quint16 m_targetPort = 0;
    QByteArray m_datagram;
    quint64 m_capturedFrames = 0;
};

} // namespace tamsorel
