#include "idle_call_manager.h"

namespace tamsorel {

IdleCallManager::IdleCallManager(bool cloudMode, bool userHasSipCredentials, QObject *parent)
    : CallManager(parent), m_cloudMode(cloudMode), m_userHasSipCredentials(userHasSipCredentials)
{
}

void IdleCallManager::setRingMuted(bool muted)
{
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
