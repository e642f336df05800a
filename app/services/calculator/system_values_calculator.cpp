/*
 * Produces every display text the panel shows for its site's sun, prayers, calendars and next
 * events from one instant. The constructor settles once the device zone, the site's zone and
 * whether the coordinates are usable. compute takes the site's offset at that instant and builds
 * the site's wall clock and date. It runs a PrayerCalculator for that day and finds the next
 * prayer and the sun's position. Each result is written as text through value_texts: times in 12-
 * and 24-hour forms, dates in four forms.
 */
#include "system_values_calculator.h"

#include "services/calculator/calendar_dates.h"
#include "services/calculator/prayer_times.h"
#include "services/calculator/solar_position.h"
#include "services/calculator/value_texts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamsorel {

using namespace value_texts;

namespace {

bool usableCoordinates(const SunTimesConfig &config)
{
    // Both coordinates must be present, finite and on the globe. One out of range, such as
    // latitude 91, makes compute return an empty map.
    return config.latitude() && config.longitude() && std::isfinite(*config.latitude())
        && std::isfinite(*config.longitude()) && std::abs(*config.latitude()) <= 90
        && std::abs(*config.longitude()) <= 180;
}

// The site's wall clock: the instant in UTC moved by the offset rounded to
// whole minutes, to the second.
QDateTime siteTimeOf(const QDateTime &now, double offsetHours)
{
    const QDateTime utc = now.toUTC();
    const QTime time = utc.time();
    // Milliseconds are dropped, so countdowns and dates work on whole seconds.
    const QDateTime seconds(utc.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
    // The offset is rounded to whole minutes first: 5.75 hours is 345 minutes and -3.5 is -210.
    // The result keeps a UTC label but holds the site's clock, as SolarDay's times do.
    return seconds.addSecs(qint64(std::llround(offsetHours * 60)) * 60);
}

struct NextPrayer {
    // These defaults yield "--" and a countdown of 0H 00M when no Fajr can be found even for
    // tomorrow.
    QString name = kMissing;
    qint64 minutes = 0;
};

NextPrayer nextPrayer(const PrayerCalculator &calculator, const PrayerTimes &today, const QDateTime &siteTime)
{
    // Imsak is not a candidate. The first prayer strictly after the site time wins, so a prayer at
    // exactly the current second counts as passed.
    const std::pair<const char *, const std::optional<QDateTime> *> candidates[] = {
        {"Fajr", &today.fajr}, {"Dhuhr", &today.dhuhr}, {"Asr", &today.asr},
        {"Maghrib", &today.maghrib}, {"Isha", &today.isha},
    };
    std::optional<QDateTime> at;
    QString name;
    for (const auto &[candidateName, time] : candidates) {
        if (*time && **time > siteTime) {
            at = *time;
            name = QString::fromLatin1(candidateName);
            break;
        }
    }
    if (!at) {
        // After Isha, or when every candidate is missing, the target is tomorrow's Fajr, computed
        // with today's offset.
        at = calculator.prayerTimes(siteTime.date().addDays(1)).fajr;
        name = QStringLiteral("Fajr");
    }
    if (!at)
        return {};
    // Whole seconds first, then minutes to the nearest.
    const qint64 seconds = siteTime.msecsTo(*at) / 1000;
    return {name, std::max<qint64>(0, std::llround(double(seconds) / 60))};
}

void insertTime(SystemValueMap &values, const QString &key, const std::optional<QDateTime> &time)
{
    // Each time gets two keys: the plain key in 12-hour form and key:24h in 24-hour form.
    values.insert(key, time12(time));
    values.insert(key + QLatin1String(":24h"), time24(time));
}

void insertEvent(SystemValueMap &values, const QString &prefix, const std::optional<CalendarEvent> &event)
{
    const std::optional<QDate> date = event ? std::optional<QDate>(event->date) : std::nullopt;
    // A missing event still writes all five keys, each as "--".
    values.insert(prefix + QLatin1String("-name"), event ? event->name : kMissing);
    const QString dateKey = prefix + QLatin1String("-date");
    values.insert(dateKey, dateShort(date));
    values.insert(dateKey + QLatin1String(":medium"), dateMedium(date));
    values.insert(dateKey + QLatin1String(":long"), dateLong(date));
    values.insert(dateKey + QLatin1String(":dmy"), dateDayMonthYear(date));
}

} // namespace

SystemValuesCalculator::SystemValuesCalculator(SunTimesConfig config, QTimeZone deviceZone)
    : m_config(std::move(config)),
      m_deviceZone(deviceZone.isValid() ? std::move(deviceZone) : QTimeZone::utc()),
      m_zone(SiteTimeZone::forSite(m_config)),
      m_hasCoordinates(usableCoordinates(m_config))
{
}

SystemValueMap SystemValuesCalculator::compute(const QDateTime &now) const
{
    if (!m_hasCoordinates || !now.isValid())
        return {};
    const double latitude = *m_config.latitude();
    const double longitude = *m_config.longitude();
    // The offset is read once at now and serves every time of the day, so a daylight-saving change
    // later that day does not move them.
    const double offsetHours = m_zone.offsetHours(now, m_deviceZone);
    const QDateTime siteTime = siteTimeOf(now, offsetHours);
    const QDate today = siteTime.date();

    const PrayerCalculator calculator(m_config, latitude, longitude, offsetHours);
    const SunTimes sun = calculator.sunTimes(today);
    // Only the shown sunset carries the method's sunset offset. Maghrib applies its own, and the
    // sync offset never touches the sun times.
    const std::optional<QDateTime> shownSunset =
        sun.sunset ? std::optional<QDateTime>(sun.sunset->addSecs(calculator.method().sunsetOffsetMinutes * 60))
                   : std::nullopt;
    const PrayerTimes prayers = calculator.prayerTimes(today);
    const NextPrayer next = nextPrayer(calculator, prayers, siteTime);
    // The position uses the real instant, but the date for the declination is the device's date,
    // which can differ from the site's date near midnight.
    const SunPosition position = sunPosition(now, now.toTimeZone(m_deviceZone).date(), latitude, longitude);
    const int hijriOffset = m_config.hijriOffsetDays();

    SystemValueMap values;
    values.reserve(40);
    insertTime(values, QStringLiteral("solar-dawn"), sun.dawn);
    insertTime(values, QStringLiteral("solar-sunrise"), sun.sunrise);
    insertTime(values, QStringLiteral("solar-noon"), sun.noon);
    insertTime(values, QStringLiteral("solar-sunset"), shownSunset);
    insertTime(values, QStringLiteral("solar-dusk"), sun.dusk);
    values.insert(QStringLiteral("solar-azimuth"), angle(position.azimuth));
    values.insert(QStringLiteral("solar-elevation"), angle(position.elevation));

    insertTime(values, QStringLiteral("prayer-imsak"), prayers.imsak);
    insertTime(values, QStringLiteral("prayer-fajr"), prayers.fajr);
    insertTime(values, QStringLiteral("prayer-dhuhr"), prayers.dhuhr);
    insertTime(values, QStringLiteral("prayer-asr"), prayers.asr);
    insertTime(values, QStringLiteral("prayer-maghrib"), prayers.maghrib);
    insertTime(values, QStringLiteral("prayer-isha"), prayers.isha);
    values.insert(QStringLiteral("prayer-next-name"), next.name);
    values.insert(QStringLiteral("prayer-next-time"), countdown(next.minutes));
    // Objects may ask for the Hijri date in any date style; it has one form.
    const QString hijriDate = hijriDateText(hijriFromGregorian(today, hijriOffset));
    for (const char *key : {"prayer-hijri-date", "prayer-hijri-date:medium", "prayer-hijri-date:long",
                            "prayer-hijri-date:dmy"})
        values.insert(QString::fromLatin1(key), hijriDate);

    // Both events are looked up from the site's date; the Islamic one also takes the Hijri day
    // offset.
    insertEvent(values, QStringLiteral("prayer-next-event"), nextIslamicEvent(today, hijriOffset));
    insertEvent(values, QStringLiteral("christian-next-event"), nextChristianEvent(today));
    return values;
}

} // namespace tamsorel
