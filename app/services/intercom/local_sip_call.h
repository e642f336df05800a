/*
 * Shared types for the panel's SIP registration status and its single incoming call dialog, filled
 * by the SIP client and read by the call manager.
 */
#pragma once

#include "services/intercom/sip_message.h"

#include <QString>

#include <optional>

namespace tamsorel {

// The call manager treats Registered as online, Disabled and Stopped as unknown, and every other
// state as offline.
enum class LocalSipRegState { Disabled, Stopped, Registering, Registered, Timeout, Failed, Error };

QString localSipRegStateName(LocalSipRegState state);

// What the settings screen shows of the panel's SIP registration.
struct LocalSipStatus {
    bool registered = false;
    LocalSipRegState state = LocalSipRegState::Stopped;
    QString message;
    QString extension;

    bool operator==(const LocalSipStatus &) const = default;
};

// Ringing until answerCall sends 200 OK, Answered after that, Connected once the caller's ACK with
// the same Call-ID arrives.
enum class LocalCallState { Ringing, Answered, Connected };

// One dialog, created from an incoming INVITE.
struct LocalSipCall {
    QString callId;
    LocalCallState state = LocalCallState::Ringing;
    QString displayName;
    QString remoteUser;
    QString localExtension;
    QString via;
    QString from;
    QString to;
    QString cseq;
    // sendBye increments before building the BYE, so the first BYE carries 2.
    int localCseq = 1;
    QString localTag;
    QString remoteContact;
    QString remoteAddress;
    int remotePort = 0;
    QString localAddress;
    int localPort = 0;
    QString offerSdp;
    int rtpPort = 0;
    // Set by answerCall and sent again unchanged when the caller retransmits its INVITE after the
    // answer.
    std::optional<QString> answerSdp;
    std::optional<sip::SdpAudioTarget> audioTarget;
};

} // namespace tamsorel
