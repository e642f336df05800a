#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tamsorel {

class SunTimesConfig;

// One calculation method: the sun's depression angles (degrees) and the
// offsets (minutes) a region's authority applies.
struct PrayerMethod {
    double fajrAngle = 0;
    std::optional<double> ishaAngle;
    std::optional<int> ishaMinutes;
    int imsakMinutes = 10;
    int dhuhrOffsetMinutes = 0;
    int maghribOffsetMinutes = 0;
    int sunsetOffsetMinutes = 0;

    // An unknown key gets "dubai".
    static PrayerMethod forKey(const QString &key);
};

// Site times (see SolarDay) of one day; a time is none where the inputs
// give no number.
struct SunTimes {
    std::optional<QDateTime> dawn;
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> noon;
    std::optional<QDateTime> sunset; // the sun's own, without a method's offset
    std::optional<QDateTime> dusk;
};

struct PrayerTimes {
    std::optional<QDateTime> imsak;
    std::optional<QDateTime> fajr;
    std::optional<QDateTime> dhuhr;
    std::optional<QDateTime> asr;
    std::optional<QDateTime> maghrib;
    std::optional<QDateTime> isha;
};

// Sun and prayer times at one site, with its zone offset fixed.
class PrayerCalculator {
public:
    PrayerCalculator(const SunTimesConfig &config, double latitude, double longitude, double offsetHours);

    const PrayerMethod &method() const { return m_method; }
    SunTimes sunTimes(QDate date) const;
    PrayerTimes prayerTimes(QDate date) const;

private:
    std::optional<QDateTime> isha(QDate date, const SunTimes &sun) const;
    double ishaAngle() const;

    PrayerMethod m_method;
    QString m_asrMethod;
    QString m_ishaMethod;
    int m_syncOffsetMinutes;
    double m_latitude;
    double m_longitude;
    double m_offsetHours;
};

} // namespace tamsorel
