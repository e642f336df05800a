/*
 * A call manager that never has a call: answer and hang up finish at once, and it keeps only the
 * ring settings it is given and the ring mute. Whether intercom counts as available comes from
 * cloud mode, the client's signed-in user, or a flag set through setUserHasSipCredentials.
 */
#include "idle_call_manager.h"

#include "services/gateway_client.h"

namespace tamsorel {

IdleCallManager::IdleCallManager(bool cloudMode, bool userHasSipCredentials, QObject *parent)
    : CallManager(parent), m_cloudMode(cloudMode), m_userHasSipCredentials(userHasSipCredentials)
{
}

IdleCallManager::IdleCallManager(const GatewayClient &client, QObject *parent)
    : CallManager(parent),
      m_cloudMode(client.settings().mode == ConnectionMode::Cloud),
      m_userHasSipCredentials(false),
      m_client(&client)
{
}

bool IdleCallManager::availableInThisMode() const
{
    // Cloud mode always counts as available; otherwise a client's current user decides, and the
    // stored flag only without a client.
    if (m_cloudMode)
        return true;
    if (m_client) {
        const auto user = m_client->user();
        return user && user->hasSipCredentials();
    }
    return m_userHasSipCredentials;
}

void IdleCallManager::setRingMuted(bool muted)
{
    // The mute only goes one way, so changed fires just on the first mute.
    if (!muted || m_ringMuted)
        return;
    m_ringMuted = true;
    Q_EMIT changed();
}

void IdleCallManager::setDefaultRingtone(bool enabled, const QString &ringtoneId)
{
    m_defaultRingtoneEnabled = enabled;
    m_defaultRingtoneId = ringtoneId;
}

void IdleCallManager::setUserHasSipCredentials(bool has)
{
    // No signal when the value stays the same.
    if (has == m_userHasSipCredentials)
        return;
    m_userHasSipCredentials = has;
    Q_EMIT changed();
}

// There is never a call to answer or hang up.
QCoro::Task<> IdleCallManager::answer()
{
    co_return;
}

QCoro::Task<> IdleCallManager::hangup()
{
    co_return;
}

} // namespace tamsorel
