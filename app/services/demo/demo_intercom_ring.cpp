/*
 * Serves the demo doorbell's ring record, timed from the first ringAt call rather than from
 * construction, so the ring follows when the demo first polls. ringAt returns the ringing front
 * door during its window, then the same record with an outcome for kOutcomeKeptFor, then nothing;
 * m_firstAsked is never reset, so there is one ring per object. hangUp counts only once the ring
 * has started.
 */
#include "services/demo/demo_intercom_ring.h"

namespace tamsorel::demo {

namespace {

QJsonObject frontDoor()
{
    // The demo project's front door, with its SIP user as the caller so the
    // call finds its device, ringtone and ring page.
    return QJsonObject{{QStringLiteral("callId"), DemoIntercomRing::kCallId},
                       {QStringLiteral("label"), QStringLiteral("Front door")},
                       {QStringLiteral("deviceId"), QStringLiteral("front-door")},
                       {QStringLiteral("caller"), QStringLiteral("2001")},
                       {QStringLiteral("ringGroupNumber"), QStringLiteral("ring-all")}};
}

QJsonObject withOutcome(const QString &outcome)
{
    // Each outcome starts from the base record, so it carries the same call id as the ring it
    // ends.
    QJsonObject ring = frontDoor();
    ring.insert(QStringLiteral("outcome"), outcome);
    return ring;
}

} // namespace

std::optional<QJsonObject> DemoIntercomRing::ringAt(const QDateTime &now)
{
    if (!m_firstAsked)
        m_firstAsked = now;
    const QDateTime ringsFrom = m_firstAsked->addDuration(kFirstRingAfter);
    const QDateTime givesUpAt = ringsFrom.addDuration(kRingsFor);
    // A hang-up overrides the timeout: first ask at 0 s, ring from 8 s, hang up at 12 s, and the
    // result is "answered" until 22 s, then nothing.
    if (m_hungUpAt) {
        if (now < m_hungUpAt->addDuration(kOutcomeKeptFor))
            return withOutcome(QStringLiteral("answered"));
        return std::nullopt;
    }
    if (now < ringsFrom)
        return std::nullopt;
    if (now < givesUpAt)
        return frontDoor();
    // When nobody hangs up, the door rings from 8 s to 38 s after the first ask and reports
    // "timeout" until 48 s.
    if (now < givesUpAt.addDuration(kOutcomeKeptFor))
        return withOutcome(QStringLiteral("timeout"));
    return std::nullopt;
}

void DemoIntercomRing::hangUp(const QDateTime &now)
{
    // Ignored before any ringAt call, before the ring starts and after a first hang-up, so the
    // first hang-up time is the one kept.
    if (!m_hungUpAt && m_firstAsked && now >= m_firstAsked->addDuration(kFirstRingAfter))
        m_hungUpAt = now;
}

} // namespace tamsorel::demo
