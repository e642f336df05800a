/*
 * Runs the intercom call of a signed-in panel in a mode fixed at construction: local mode owns a
 * SIP client and an audio pipeline, while cloud and demo modes poll the gateway's ring endpoint on
 * a timer. setCall updates the ring sound and reports the call's lifecycle to the gateway before
 * emitting changed. dispose, also run by the destructor, stops polling, audio and SIP once only.
 */
#include "services/intercom/gateway_call_manager.h"

#include "services/demo/demo_gateway_client.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/local_call_audio.h"
#include "services/intercom/local_call_audio_pipeline.h"
#include "services/intercom/ring_sound.h"

namespace tamsorel {

namespace {

// Lets the extension go at the registrar, then the client itself; it
// outlives the manager by at most its stop grace.
QCoro::Task<> unregisterAndDelete(QPointer<LocalSipClient> sip)
{
    // The client may be deleted while it stops, so the guarded pointer is checked again after the
    // await.
    co_await sip->stop();
    if (sip) {
        sip->dispose();
        sip->deleteLater();
    }
}

} // namespace

CallMode callModeFor(const GatewayClient &client)
{
    // The demo client is checked first, whatever mode its settings name.
    if (dynamic_cast<const DemoGatewayClient *>(&client))
        return CallMode::Demo;
    return client.settings().mode == ConnectionMode::Cloud ? CallMode::Cloud : CallMode::Local;
}

GatewayCallManager::GatewayCallManager(GatewayClient &client, CallMode mode, GatewayCallManagerOptions options,
                                       QObject *parent)
    : CallManager(parent),
      m_client(client),
      m_mode(mode),
      m_options(std::move(options)),
      m_ringSound(std::make_unique<RingSound>(m_options.createRingPlayer))
{
    // Repeating: the ring is polled every interval until dispose.
    m_pollTimer.setInterval(m_options.pollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { pollRing(); });
    m_microphoneTimer.setSingleShot(true);
    m_microphoneTimer.setInterval(m_options.microphoneGrace);
    connect(&m_microphoneTimer, &QTimer::timeout, this, &GatewayCallManager::checkMicrophone);

    if (m_mode == CallMode::Local) {
        m_sip = new LocalSipClient(m_options.sip, this);
        connect(m_sip, &LocalSipClient::changed, this, &GatewayCallManager::onLocalSipChanged);
        // Without channels the pipeline uses the shared LocalCallAudio instance; the manager owns
        // only audio it made itself.
        if (m_options.channels)
            m_ownAudio = std::make_unique<LocalCallAudio>(*m_options.channels);
        m_pipeline = std::make_unique<LocalCallAudioPipeline>(m_ownAudio ? *m_ownAudio : LocalCallAudio::instance());
    }
}

GatewayCallManager::~GatewayCallManager()
{
    dispose();
}

bool GatewayCallManager::availableInThisMode() const
{
    // Cloud and demo always count as available; local needs a user with SIP credentials.
    if (m_mode != CallMode::Local)
        return true;
    const std::optional<AppUser> user = m_client.user();
    return user && user->hasSipCredentials();
}

QString GatewayCallManager::localSipStatusMessage() const
{
    return m_sip ? m_sip->status().message : QStringLiteral("Not started");
}

bool GatewayCallManager::isRingSounding() const
{
    return m_ringSound->isRinging();
}

bool GatewayCallManager::isCallAudioRunning() const
{
    return m_pipeline && m_pipeline->isRunning();
}

void GatewayCallManager::setRingMuted(bool muted)
{
    // A second mute is ignored, so changed fires once.
    if (!muted || m_ringMuted)
        return;
    m_ringMuted = true;
    m_ringSound->stop();
    Q_EMIT changed();
}

void GatewayCallManager::setDefaultRingtone(bool enabled, const QString &ringtoneId)
{
    // Takes effect at the next updateRingSound; a ring already sounding keeps its tone.
    m_ringtoneDefaults = RingtoneDefaults{enabled, ringtoneId};
}

void GatewayCallManager::startRingPolling()
{
    if (m_disposed)
        return;
    if (m_mode == CallMode::Local) {
        // The SIP start is not awaited, and local mode polls nothing.
        startLocalSip();
        return;
    }
    m_pollTimer.start();
    // Polls once now instead of waiting a full interval for the first answer.
    pollRing();
}

QCoro::Task<> GatewayCallManager::answer()
{
    if (m_mode == CallMode::Local)
        return answerLocal();
    return answerCloud();
}

QCoro::Task<> GatewayCallManager::hangup()
{
    if (m_mode == CallMode::Local)
        hangupLocal();
    else
        hangupCloud();
    co_return;
}

void GatewayCallManager::dispose()
{
    // Repeat calls do nothing, so the destructor's call is harmless after an explicit one.
    if (m_disposed)
        return;
    m_disposed = true;
    m_pollTimer.stop();
    stopCallAudio();
    if (m_sip) {
        LocalSipClient *sip = m_sip;
        // Cleared and disconnected first, so nothing the client does while shutting down reaches
        // this manager, and localSipStatusMessage reports "Not started".
        m_sip = nullptr;
        disconnect(sip, nullptr, this, nullptr);
        // A door station in a call with us hears it end instead of talking
        // to nobody.
        sip->hangupCall();
        // Unparented so deleting the manager does not delete the client in the middle of its
        // un-REGISTER; the coroutine, never awaited, deletes it.
        sip->setParent(nullptr);
        unregisterAndDelete(sip);
    }
    m_ringSound->dispose();
}

void GatewayCallManager::setCall(std::optional<IntercomCall> call)
{
    m_call = std::move(call);
    // The ring sound and the reports see the new call before listeners hear changed.
    updateRingSound();
    if (m_call)
        reportCallLifecycle(*m_call);
    Q_EMIT changed();
}

void GatewayCallManager::setAnswering(bool answering)
{
    m_answering = answering;
    Q_EMIT changed();
}

void GatewayCallManager::updateRingSound()
{
    // Stops for no call, a call that is not ringing, or a muted ring; the matched device's
    // ringtone setting is checked next.
    if (!m_call || m_call->status != IntercomCallStatus::Ringing || m_ringMuted) {
        m_ringSound->stop();
        return;
    }
    const std::optional<IntercomDeviceConfig> device = matchIntercomDevice(m_devices, *m_call);
    if (!ringtoneEnabledFor(device, m_ringtoneDefaults)) {
        m_ringSound->stop();
        return;
    }
    m_ringSound->start(ringtoneIdFor(device, m_ringtoneDefaults));
}

void GatewayCallManager::maybeNavigateOnRing()
{
    if (!m_call || !m_onRingNavigate || m_lastNavigatedCallId == m_call->callId)
        return;
    if (m_call->status != IntercomCallStatus::Ringing && m_call->status != IntercomCallStatus::Answered)
        return;
    const QString callId = m_call->callId;
    const auto [functionId, pageId] = ringNavigationTarget(matchIntercomDevice(m_devices, *m_call));
    // The id is recorded only when the dashboard did move, so a refused navigation is tried again
    // the next time this runs; it is copied first, so a callback that changes the current call
    // cannot change which id is recorded.
    if (m_onRingNavigate(functionId, pageId))
        m_lastNavigatedCallId = callId;
}

void GatewayCallManager::reportCallLifecycle(const IntercomCall &call)
{
    // Calls without an id are never tracked or reported.
    if (call.callId.isEmpty())
        return;
    ReportedCall &flags = m_reported.entry(call.callId);
    const bool local = m_mode == CallMode::Local;
    switch (call.status) {
    case IntercomCallStatus::Ringing:
        flags.ringSeen = true;
        // Ring start and answer are each reported once per call, and only in local mode.
        if (local && !flags.ringStartReported) {
            flags.ringStartReported = true;
            report(call, QString(), false);
        }
        break;
    case IntercomCallStatus::Answered:
        if (local && !flags.answerReported) {
            flags.answerReported = true;
            // The gateway takes the answer on its missed-ring endpoint; the
            // dial status tells it apart.
            report(call, QStringLiteral("ANSWER"), true);
        }
        break;
    case IntercomCallStatus::Ended:
        // In local mode an end after a seen ring counts as unanswered; cloud and demo send a
        // no-answer only for Missed.
        if (local && flags.ringSeen)
            reportNoAnswer(call, flags);
        break;
    case IntercomCallStatus::Missed:
        reportNoAnswer(call, flags);
        break;
    }
}

void GatewayCallManager::reportNoAnswer(const IntercomCall &call, ReportedCall &flags)
{
    // At most one no-answer report per call, and none once an answer was reported.
    if (flags.answerReported || flags.endReported)
        return;
    flags.endReported = true;
    report(call, QStringLiteral("NOANSWER"), true);
}

void GatewayCallManager::report(const IntercomCall &call, const QString &dialStatus, bool missed)
{
    // A ring start sends an empty dial status with missed false; answer and no-answer reports set
    // missed.
    GatewayClient::IntercomEvent event{call.callId, call.caller,  call.label,          call.deviceId,
                                       dialStatus,  missed,       call.ringGroupNumber};
    // Never awaited: the operation swallows its own errors.
    m_client.reportIntercomEvent(std::move(event));
}

} // namespace tamsorel
