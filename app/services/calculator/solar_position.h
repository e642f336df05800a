#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace tamsorel {

// The sun's declination and the equation of time for one calendar date, and
// the times and angles that follow from them at a site.
//
// Site times are wall-clock times of the site, held as QDateTime in UTC so
// that no zone (and no daylight-saving rule of the device) moves them.
class SolarDay {
public:
    SolarDay(QDate date, double latitude, double longitude, double offsetHours);

    QDate date() const { return m_date; }
    double declination() const { return m_declination; }     // degrees
    double equationOfTime() const { return m_equationOfTime; } // minutes

    // When the sun stands at `altitude` degrees (negative below the
    // horizon), morning or evening. Where it never gets there the nearest
    // possible time (noon or midnight) is given.
    std::optional<QDateTime> timeForAltitude(double altitude, bool morning) const;
    std::optional<QDateTime> solarNoon() const;
    // Afternoon prayer: the shadow `shadowFactor` times the object's length
    // plus its noon shadow.
    std::optional<QDateTime> asr(double shadowFactor) const;

    // The date's site midnight plus `hours`, to the whole minute; none when
    // the hours are not a number.
    std::optional<QDateTime> atHours(double hours) const;

private:
    double noonHoursUtc() const;
    double hourAngle(double cosine) const;

    QDate m_date;
    double m_latitude;
    double m_longitude;
    double m_offsetHours;
    double m_declination = 0;
    double m_equationOfTime = 0;
};

struct SunPosition {
    double azimuth = 0;   // degrees from north, clockwise
    double elevation = 0; // degrees above the horizon
};

// Where the sun stands at `instant`; `date` chooses the day's declination.
SunPosition sunPosition(const QDateTime &instant, QDate date, double latitude, double longitude);

} // namespace tamsorel
