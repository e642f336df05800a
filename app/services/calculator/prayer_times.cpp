/*
 * Turns a site's coordinates, fixed UTC offset and configured method names into one day's sun and
 * prayer times. PrayerMethod::forKey supplies a method's angles and minute offsets.
 * PrayerCalculator copies them, with the Asr, Isha and sync settings, at construction. Each call
 * builds a SolarDay for the date and asks it for the times when the sun stands at given altitudes.
 * prayerTimes derives Imsak from Fajr, shifts Dhuhr and Maghrib by the method's offsets, picks
 * Isha by the configured rule and last moves every prayer time by the sync offset; the sun times
 * carry none of these offsets.
 */
#include "prayer_times.h"

#include "models/sun_times_config.h"
#include "services/calculator/solar_position.h"

#include <cmath>

namespace tamsorel {
namespace {

// Shifts a present time by whole minutes, and none stays none. Example: 05:10 with -10 gives
// 05:00.
std::optional<QDateTime> plusMinutes(const std::optional<QDateTime> &time, int minutes)
{
    return time ? std::optional<QDateTime>(time->addSecs(qint64(minutes) * 60)) : std::nullopt;
}

// `from` plus the given share of the way to `to`, to the millisecond.
std::optional<QDateTime> partWay(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                                 double share)
{
    if (!from || !to)
        return std::nullopt;
    // Example: sunset 18:00 and next sunrise 06:00 are 43,200,000 ms apart. Share 0.5 gives 00:00.
    // Share 1/7 rounds 6,171,428.57 ms to 6,171,429 ms and gives 19:42:51.429.
    return from->addMSecs(qint64(std::round(double(from->msecsTo(*to)) * share)));
}

} // namespace

PrayerMethod PrayerMethod::forKey(const QString &key)
{
    // Starts from the struct defaults: Imsak 10 minutes before Fajr, no offsets, and no Isha angle
    // or minutes. Each key then sets only what differs.
    PrayerMethod method;
    if (key == QLatin1String("umm-al-qura")) {
        method.fajrAngle = 18.5;
        // A fixed 90 minutes after sunset, used only when the Isha setting is MethodDefault; under
        // any other Isha setting, ishaAngle() falls back to 18 degrees for this method.
        method.ishaMinutes = 90;
    } else if (key == QLatin1String("egyptian-authority")) {
        method.fajrAngle = 19.5;
        method.ishaAngle = 17.5;
    } else if (key == QLatin1String("isna")) {
        method.fajrAngle = 15.0;
        method.ishaAngle = 15.0;
    } else if (key == QLatin1String("muslim-world-league")) {
        method.fajrAngle = 18.0;
        method.ishaAngle = 17.0;
    } else if (key == QLatin1String("karachi")) {
        method.fajrAngle = 18.0;
        method.ishaAngle = 18.0;
    } else if (key == QLatin1String("qom")) {
        method.fajrAngle = 16.0;
        method.ishaAngle = 14.0;
    } else {
        // "dubai", also for keys this panel does not know.
        method.fajrAngle = 18.2;
        method.ishaAngle = 18.2;
        method.dhuhrOffsetMinutes = 3;
        method.maghribOffsetMinutes = 3;
        method.sunsetOffsetMinutes = 3;
    }
    return method;
}

PrayerCalculator::PrayerCalculator(const SunTimesConfig &config, double latitude, double longitude,
                                   double offsetHours)
    : m_method(PrayerMethod::forKey(config.calculationMethod())),
      m_asrMethod(config.asrMethod()),
      m_ishaMethod(config.ishaMethod()),
      m_syncOffsetMinutes(config.calculationSyncOffset()),
      m_latitude(latitude),
      m_longitude(longitude),
      m_offsetHours(offsetHours)
{
}

SunTimes PrayerCalculator::sunTimes(QDate date) const
{
    const SolarDay day(date, m_latitude, m_longitude, m_offsetHours);
    return {
        day.timeForAltitude(-6, true),
        day.timeForAltitude(-0.833, true),
        day.solarNoon(),
        day.timeForAltitude(-0.833, false),
        day.timeForAltitude(-6, false),
    };
}

double PrayerCalculator::ishaAngle() const
{
    // An explicit Shafi or Hanafi Isha setting overrides the method's angle. Any other setting
    // uses the method's angle, or 18 degrees where the method has none.
    if (m_ishaMethod == QLatin1String("Shafi"))
        return 18;
    if (m_ishaMethod == QLatin1String("Hanafi"))
        return 15;
    return m_method.ishaAngle.value_or(18);
}

std::optional<QDateTime> PrayerCalculator::isha(QDate date, const SunTimes &sun) const
{
    // Midnight and OneSeventh place Isha between this sunset and the next day's sunrise, so a
    // second day's sun times are computed. If either time is missing, Isha is none.
    if (m_ishaMethod == QLatin1String("Midnight"))
        return partWay(sun.sunset, sunTimes(date.addDays(1)).sunrise, 0.5);
    if (m_ishaMethod == QLatin1String("OneSeventh"))
        return partWay(sun.sunset, sunTimes(date.addDays(1)).sunrise, 1.0 / 7);
    if (m_ishaMethod == QLatin1String("MethodDefault") && m_method.ishaMinutes)
        return plusMinutes(sun.sunset, *m_method.ishaMinutes);
    // Every other Isha setting lands here: the evening time when the sun is ishaAngle() degrees
    // below the horizon.
    return SolarDay(date, m_latitude, m_longitude, m_offsetHours).timeForAltitude(-ishaAngle(), false);
}

PrayerTimes PrayerCalculator::prayerTimes(QDate date) const
{
    const SolarDay day(date, m_latitude, m_longitude, m_offsetHours);
    const SunTimes sun = sunTimes(date);
    // With Hanafi Asr, the shadow must grow to twice the object's length beyond its noon shadow;
    // with every other setting, once its length.
    const double shadowFactor = m_asrMethod == QLatin1String("Hanafi") ? 2 : 1;
    // A nonzero Maghrib offset wins; otherwise Maghrib follows the sunset offset.
    const int maghribOffset =
        m_method.maghribOffsetMinutes != 0 ? m_method.maghribOffsetMinutes : m_method.sunsetOffsetMinutes;

    PrayerTimes times;
    times.fajr = day.timeForAltitude(-m_method.fajrAngle, true);
    times.imsak = plusMinutes(times.fajr, -m_method.imsakMinutes);
    times.dhuhr = plusMinutes(sun.noon, m_method.dhuhrOffsetMinutes);
    times.asr = day.asr(shadowFactor);
    times.maghrib = plusMinutes(sun.sunset, maghribOffset);
    times.isha = isha(date, sun);

    // The sync offset comes last, so it moves every prayer, Imsak included, by the same minutes on
    // top of the method's own offsets.
    for (std::optional<QDateTime> *time :
         {&times.imsak, &times.fajr, &times.dhuhr, &times.asr, &times.maghrib, &times.isha})
        *time = plusMinutes(*time, m_syncOffsetMinutes);
    return times;
}

} // namespace tamsorel
