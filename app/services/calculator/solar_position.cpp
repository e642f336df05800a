/*
 * Computes the sun's declination and equation of time for a date with a short series formula.
 * These are turned into site clock times and into the sun's azimuth and elevation. A SolarDay
 * computes both parameters once in its constructor. timeForAltitude, solarNoon and asr share
 * noonHoursUtc and hourAngle, and pass their hours to atHours, which counts them from the date's
 * midnight. sunPosition stands apart: it recomputes the parameters for its given date and uses the
 * instant's UTC clock time.
 */
#include "solar_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsorel {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

double sinDeg(double degrees) { return std::sin(degrees * kRadians); }
double cosDeg(double degrees) { return std::cos(degrees * kRadians); }
double tanDeg(double degrees) { return std::tan(degrees * kRadians); }

// Modulo that is never negative, as angles want it.
double wrap(double value, double modulus)
{
    // Example: wrap(-30, 360) gives 330, where fmod alone gives -30.
    const double rest = std::fmod(value, modulus);
    return rest < 0 ? rest + modulus : rest;
}

// NaN passes std::clamp unchanged; here it stays NaN and becomes "no time".
double clampUnit(double value) { return std::clamp(value, -1.0, 1.0); }

struct SolarParameters {
    double declination;
    double equationOfTime;
};

SolarParameters solarParameters(QDate date)
{
    double year = date.year();
    double month = date.month();
    // January and February count as months 13 and 14 of the previous year, as this Julian day
    // formula needs; b is the Gregorian calendar correction.
    if (month < 3) {
        year -= 1;
        month += 12;
    }
    const double a = std::floor(year / 100);
    const double b = 2 - a + std::floor(a / 4);
    const double julianDate = std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + date.day()
                            + 0.5 + b - 1524.5;
    const double n = julianDate - 2451545;
    const double meanLongitude = wrap(280.466 + 0.9856474 * n, 360);
    const double anomaly = wrap(357.528 + 0.9856003 * n, 360);
    const double lambda = meanLongitude + 1.915 * sinDeg(anomaly) + 0.020 * sinDeg(2 * anomaly);
    const double obliquity = 23.439 - 0.0000004 * n;
    const double declination = std::asin(sinDeg(obliquity) * sinDeg(lambda)) / kRadians;
    // The bracket is in degrees; times 4 turns it into minutes, one degree of the earth's turn
    // taking four minutes.
    const double equation = 4 * (-1.915 * sinDeg(anomaly) - 0.020 * sinDeg(2 * anomaly) + 2.466 * sinDeg(2 * lambda)
                                 - 0.053 * sinDeg(4 * lambda));
    return {declination, equation};
}

} // namespace

SolarDay::SolarDay(QDate date, double latitude, double longitude, double offsetHours)
    : m_date(date), m_latitude(latitude), m_longitude(longitude), m_offsetHours(offsetHours)
{
    const SolarParameters parameters = solarParameters(date);
    m_declination = parameters.declination;
    m_equationOfTime = parameters.equationOfTime;
}

double SolarDay::noonHoursUtc() const
{
    // UTC meridian crossing in hours: each degree east takes 4 minutes off 720 (12:00). Example:
    // longitude 55 with an equation of time of 0 gives 500 minutes, 8.333 hours.
    return (720 - 4 * m_longitude - m_equationOfTime) / 60;
}

double SolarDay::hourAngle(double cosine) const
{
    // The clamp maps a cosine above 1 to 0 degrees, giving noon. A cosine below -1 maps to 180
    // degrees, giving midnight.
    return std::acos(clampUnit(cosine)) / kRadians;
}

std::optional<QDateTime> SolarDay::atHours(double hours) const
{
    // Example: 8.333 hours plus a +4 offset is 740 minutes, 12:20 on the date. The result's UTC
    // label carries the site's wall clock, not real UTC.
    const double minutes = std::round(hours * 60);
    // Beyond a few days either way the inputs were nonsense, not a place.
    if (!std::isfinite(minutes) || std::abs(minutes) > 10 * 24 * 60)
        return std::nullopt;
    return QDateTime(m_date, QTime(0, 0), Qt::UTC).addSecs(qint64(minutes) * 60);
}

std::optional<QDateTime> SolarDay::timeForAltitude(double altitude, bool morning) const
{
    // A zero divisor can give an infinity, which the clamp turns into noon or midnight. It can
    // also give 0/0, a NaN that ends as no time.
    const double cosine = (sinDeg(altitude) - sinDeg(m_latitude) * sinDeg(m_declination))
                        / (cosDeg(m_latitude) * cosDeg(m_declination));
    const double angle = hourAngle(cosine);
    // Each hour-angle degree is 4 minutes, so 90 degrees puts the time 6 hours before or after
    // noon.
    const double hours = noonHoursUtc() + (morning ? -1 : 1) * angle * 4 / 60;
    return atHours(hours + m_offsetHours);
}

std::optional<QDateTime> SolarDay::solarNoon() const
{
    return atHours(noonHoursUtc() + m_offsetHours);
}

std::optional<QDateTime> SolarDay::asr(double shadowFactor) const
{
    // An object of length 1 casts a noon shadow of tan of the noon zenith distance |declination -
    // latitude|. Asr is when the shadow reaches shadowFactor plus that. Example: factor 1 and
    // distance 0 give an altitude of atan(1), 45 degrees.
    const double distance = std::abs(m_declination - m_latitude);
    const double altitude = std::atan(1 / (shadowFactor + tanDeg(distance))) / kRadians;
    const double cosine = (sinDeg(altitude) - sinDeg(m_latitude) * sinDeg(m_declination))
                        / (cosDeg(m_latitude) * cosDeg(m_declination));
    const double angle = hourAngle(cosine);
    // Same arithmetic as noonHoursUtc with the hour angle added, so the result always lies on the
    // afternoon side.
    return atHours((720 - 4 * m_longitude - m_equationOfTime + 4 * angle) / 60 + m_offsetHours);
}

SunPosition sunPosition(const QDateTime &instant, QDate date, double latitude, double longitude)
{
    const SolarParameters parameters = solarParameters(date);
    const QTime utc = instant.toUTC().time();
    const double hours = utc.hour() + utc.minute() / 60.0 + utc.second() / 3600.0;
    const double noon = (720 - 4 * longitude - parameters.equationOfTime) / 60;
    // Hours from noon times 15 degrees per hour. Adding 540 (180 plus a full turn) before the wrap
    // and subtracting 180 after leaves the angle in [-180, 180).
    const double hourAngle = wrap((hours - noon) * 15 + 540, 360) - 180;
    const double declination = parameters.declination;
    const double elevation = std::asin(clampUnit(sinDeg(declination) * sinDeg(latitude)
                                                 + cosDeg(declination) * cosDeg(latitude) * cosDeg(hourAngle)))
                           / kRadians;
    // atan2 gives the angle measured from south. Adding 180 makes it north-based and clockwise,
    // and the extra 360 with the wrap keeps it in [0, 360).
    const double azimuth =
        wrap(std::atan2(sinDeg(hourAngle), cosDeg(hourAngle) * sinDeg(latitude) - tanDeg(declination) * cosDeg(latitude))
                     / kRadians
                 + 180 + 360,
             360);
    return {azimuth, elevation};
}

} // namespace tamsorel
