// Cloud and demo modes: calls are polled from the gateway's ring endpoint.
#include "services/intercom/gateway_call_manager.h"

#include "services/gateway/gateway_client.h"

#include <QJsonObject>

namespace tamsorel {

namespace {

QString textOr(const QJsonObject &ring, const QString &key, const QString &fallback)
{
    const QJsonValue value = ring.value(key);
    return value.isString() ? value.toString() : fallback;
}

IntercomCall callFromRing(const QJsonObject &ring)
{
    IntercomCall call;
    call.callId = textOr(ring, QStringLiteral("callId"), QString());
    call.status = IntercomCallStatus::Ringing;
    call.ringGroupNumber = textOr(ring, QStringLiteral("ringGroupNumber"), QString());
    call.label = textOr(ring, QStringLiteral("label"), QStringLiteral("Intercom"));
    call.deviceId = textOr(ring, QStringLiteral("deviceId"), QString());
    call.caller = textOr(ring, QStringLiteral("caller"), QString());
    return call;
}

} // namespace

QCoro::Task<> GatewayCallManager::pollRing()
{
    if (m_disposed || (m_call && m_call->status == IntercomCallStatus::Answered))
        co_return;
    QPointer<GatewayCallManager> self(this);
    std::optional<QJsonObject> ring;
    try {
        ring = co_await m_client.fetchIntercomRing();
    } catch (...) {
        if (self && !m_disposed)
            setRingServiceOnline(false);
        co_return;
    }
    if (!self || m_disposed)
        co_return;
    setRingServiceOnline(true);

    const QString outcome = ring ? textOr(*ring, QStringLiteral("outcome"), QString()) : QString();
    if (!outcome.isEmpty()) {
        if (m_call && m_call->status == IntercomCallStatus::Ringing) {
            // "answered": someone else took it.
            setCall(m_call->copyWith(outcome == QLatin1String("answered") ? IntercomCallStatus::Ended
                                                                          : IntercomCallStatus::Missed));
        }
        co_return;
    }
    const QString callId = ring ? textOr(*ring, QStringLiteral("callId"), QString()) : QString();
    if (!callId.isEmpty()) {
        if (!m_call || m_call->callId != callId) {
            setCall(callFromRing(*ring));
            maybeNavigateOnRing();
        }
        co_return;
    }
    if (!ring && m_call && m_call->status == IntercomCallStatus::Ringing)
        setCall(m_call->copyWith(IntercomCallStatus::Missed));
}

void GatewayCallManager::setRingServiceOnline(std::optional<bool> online)
{
    if (m_ringServiceOnline == online)
        return;
    m_ringServiceOnline = online;
    Q_EMIT changed();
}

// No media room client is built in: a cloud call cannot be talked through
// here, so the user is told, the gateway hears that this panel did not
// answer, and the call ends on this panel (another may still take it).
// The demo has no media at all; its calls are answered on screen only.
QCoro::Task<> GatewayCallManager::answerCloud()
{
    if (!m_call || m_call->status != IntercomCallStatus::Ringing || m_answering)
        co_return;
    setAnswering(true);
    const IntercomCall call = *m_call;
    if (m_mode == CallMode::Demo) {
        setCall(call.copyWith(IntercomCallStatus::Answered));
        Q_EMIT userMessage(kDemoCallWithoutAudio);
    } else {
        Q_EMIT userMessage(kCloudMediaUnavailable);
        if (!call.callId.isEmpty())
            reportNoAnswer(call, m_reported.entry(call.callId));
        setCall(call.copyWith(IntercomCallStatus::Ended));
    }
    setAnswering(false);
    co_return;
}

void GatewayCallManager::hangupCloud()
{
    if (!isInCall())
        return;
    const QString ringGroupNumber = m_call->ringGroupNumber;
    setCall(m_call->copyWith(IntercomCallStatus::Ended));
    // Never awaited: the operation swallows its own errors.
    m_client.hangupIntercomCall(ringGroupNumber);
}

} // namespace tamsorel
