/*
 * Appends a finite reading to the bounded list only when it differs from the last one kept,
 * dropping the oldest once the list is at capacity.
 */
#include "services/power/recent_samples.h"

#include <cmath>

namespace tamsorel {

bool RecentSamples::record(std::optional<double> reading)
{
    if (!reading || !std::isfinite(*reading))
        return false;
    if (!m_samples.isEmpty() && m_samples.last() == *reading)
        return false;
    if (m_samples.size() >= kCapacity)
        m_samples.removeFirst();
    m_samples.append(*reading);
    return true;
}

} // namespace tamsorel
