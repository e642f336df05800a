/*
 * Remembers report flags per call id in a small list searched front to back; an unknown id is
 * appended at the end.
 */
#include "services/intercom/reported_calls.h"

namespace tamsorel {

ReportedCall &ReportedCalls::entry(const QString &callId)
{
    for (auto &[id, flags] : m_entries) {
        if (id == callId)
            return flags;
    }
    // Trimming happens only when an unknown id is added, so lookups never evict.
    if (m_entries.size() > kRemembered)
        m_entries.removeFirst();
    m_entries.append({callId, ReportedCall{}});
    return m_entries.last().second;
}

bool ReportedCalls::contains(const QString &callId) const
{
    for (const auto &entry : m_entries) {
        if (entry.first == callId)
            return true;
    }
    return false;
}

} // namespace tamsorel
