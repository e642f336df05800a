// Local mode: calls over the panel's own SIP extension, audio over RTP.
#include "services/intercom/gateway_call_manager.h"

#include "services/gateway/gateway_client.h"
#include "services/intercom/local_call_audio_pipeline.h"

#include <QDebug>
#include <QUrl>

namespace tamsorel {

QCoro::Task<> GatewayCallManager::startLocalSip()
{
    QPointer<GatewayCallManager> self(this);
    // The SIP extension or password may have changed since sign-in.
    co_await m_client.fetchCurrentUser();
    if (!self || m_disposed || !m_sip)
        co_return;
    const std::optional<AppUser> user = m_client.user();
    const QString label = user ? user->label() : QString();
    const QString password = user ? user->sipPassword : QString();
    const QString host = QUrl(m_client.settings().localBaseUrl).host();
    const QString extension = user ? user->sipExtension : QString();
    QPointer<LocalSipClient> sip = m_sip;
    co_await sip->start(label, password, host, extension);
}

void GatewayCallManager::onLocalSipChanged()
{
    if (m_disposed || !m_sip)
        return;
    switch (m_sip->status().state) {
    case LocalSipRegState::Registered: m_ringServiceOnline = true; break;
    case LocalSipRegState::Disabled:
    case LocalSipRegState::Stopped: m_ringServiceOnline.reset(); break;
    default: m_ringServiceOnline = false; break;
    }

    const std::optional<LocalSipCall> &sipCall = m_sip->currentCall();
    if (!sipCall) {
        if (m_call)
            endLocalCall();
        else
            Q_EMIT changed();
        return;
    }
    IntercomCall call;
    call.callId = sipCall->callId;
    call.status = sipCall->state == LocalCallState::Ringing ? IntercomCallStatus::Ringing : IntercomCallStatus::Answered;
    call.ringGroupNumber = sipCall->localExtension;
    call.label = sipCall->displayName.isEmpty() ? QStringLiteral("Intercom") : sipCall->displayName;
    call.caller = sipCall->remoteUser;
    setCall(call);
    maybeNavigateOnRing();
    if (call.status == IntercomCallStatus::Answered)
        startCallAudio();
}

// The SIP call is gone: the caller hung up, gave up ringing or we ended it.
// A call that rang and was never answered is reported as not answered
// before it goes, so the gateway counts a missed ring.
void GatewayCallManager::endLocalCall()
{
    stopCallAudio();
    reportCallLifecycle(m_call->copyWith(IntercomCallStatus::Ended));
    setCall(std::nullopt);
}

QCoro::Task<> GatewayCallManager::startCallAudio()
{
    if (!m_sip || !m_sip->currentCall() || m_pipeline->isRunning())
        co_return;
    const LocalSipCall &sipCall = *m_sip->currentCall();
    const QString callId = sipCall.callId;
    const std::optional<sip::SdpAudioTarget> target = sipCall.audioTarget;
    QUdpSocket *socket = m_sip->rtpSocket();
    QPointer<GatewayCallManager> self(this);
    QString problem;
    try {
        co_await m_pipeline->ensure(target, socket);
    } catch (const std::exception &error) {
        qDebug().noquote() << "[call audio] cannot start:" << error.what();
        problem = kNoCallAudio;
    }
    if (!self || m_disposed || m_soundCheckedCallId == callId)
        co_return;
    m_soundCheckedCallId = callId;
    if (problem.isEmpty() && !m_pipeline->isRunning())
        problem = kNoCallAudio;
    else if (problem.isEmpty() && !m_pipeline->hasHostAudio())
        problem = kNoSoundDevice;
    if (!problem.isEmpty()) {
        Q_EMIT userMessage(problem);
        co_return;
    }
    m_microphoneTimer.start();
}

void GatewayCallManager::checkMicrophone()
{
    if (m_disposed || !isCallAudioRunning() || m_pipeline->capturedFrames() > 0)
        return;
    Q_EMIT userMessage(kNoMicrophone);
}

void GatewayCallManager::stopCallAudio()
{
    m_microphoneTimer.stop();
    // Runs to its end at once: tearing down never waits.
    if (m_pipeline)
        m_pipeline->teardown();
}

QCoro::Task<> GatewayCallManager::answerLocal()
{
    if (!m_sip || !m_sip->currentCall() || m_answering)
        co_return;
    QPointer<GatewayCallManager> self(this);
    setAnswering(true);
    try {
        QPointer<LocalSipClient> sip = m_sip;
        co_await sip->answerCall();
        if (!self || m_disposed)
            co_return;
        if (m_sip && m_sip->currentCall())
            co_await startCallAudio();
    } catch (...) {
        if (self)
            setAnswering(false);
        throw;
    }
    if (self)
        setAnswering(false);
}

void GatewayCallManager::hangupLocal()
{
    stopCallAudio();
    // The SIP client's change that follows clears the call.
    if (m_sip)
        m_sip->hangupCall();
}

} // namespace tamsorel
