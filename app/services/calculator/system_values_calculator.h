#pragma once

#include "models/sun_times_config.h"
#include "services/calculator/site_time_zone.h"
#include "services/live/system_values.h"

#include <QDateTime>
#include <QTimeZone>

namespace tamsorel {

// The values the panel computes for its site: sun times and position,
// prayer times with the next prayer and a countdown, the Hijri date and the
// next Islamic and Christian events, as display texts by system value key.
// The zone is read once; compute() is then a pure function of the instant.
class SystemValuesCalculator {
public:
    // `deviceZone` stands for the panel's own clock where the site's zone
    // text names none, and chooses the day of the sun's position.
    explicit SystemValuesCalculator(SunTimesConfig config, QTimeZone deviceZone = QTimeZone::systemTimeZone());

    // Every key, "--" for a value that cannot be had; empty when the site
    // has no usable coordinates.
    SystemValueMap compute(const QDateTime &now) const;

    bool hasCoordinates() const { return m_hasCoordinates; }
    const SiteTimeZone &siteZone() const { return m_zone; }

private:
    SunTimesConfig m_config;
    QTimeZone m_deviceZone;
    SiteTimeZone m_zone;
    bool m_hasCoordinates = false;
};

} // namespace tamsorel
