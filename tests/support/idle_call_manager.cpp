#include "idle_call_manager.h"

namespace tamsorel {

IdleCallManager::IdleCallManager(QObject *parent) : CallManager(parent) {}

void IdleCallManager::setRingMuted(bool muted)
{
    if (!muted || m_ringMuted)
        return;
    m_ringMuted = true;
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
