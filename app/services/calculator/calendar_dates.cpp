/*
 * Converts between Gregorian and tabular Hijri dates through the Julian day number, computes
 * Easter Sunday, and finds the next Islamic or Christian event from two fixed tables. All day
 * arithmetic is integer and goes through floorDiv, so negative intermediate values round the same
 * way as positive ones. The event searches try each table entry in the current year and, when that
 * date has passed, in the next year. They then keep the earliest valid date.
 */
#include "calendar_dates.h"

#include <array>
#include <cmath>

namespace tamsorel {
namespace {

// Division rounded down, as the calendar formulas mean it (also for the
// negative numbers of far-away years).
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so a quotient is stepped down when the remainder is
    // nonzero and the signs differ: floorDiv(-7, 2) gives −4, not −3.
    const qint64 quotient = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? quotient - 1 : quotient;
}

// Worked example: 2000-01-01 gives a = 1, y = 6799 and m = 10, and the sum comes to 2451545.
qint64 julianDayNumber(QDate date)
{
    const qint64 a = floorDiv(14 - date.month(), 12);
    const qint64 y = qint64(date.year()) + 4800 - a;
    const qint64 m = date.month() + 12 * a - 3;
    return date.day() + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400)
         - 32045;
}

// Inverse of julianDayNumber: 2451545 gives b = 67, d = 99, e = 306 and m = 10, which yields
// 2000-01-01.
QDate gregorianFromJulianDay(qint64 julianDay)
{
    const qint64 a = julianDay + 32044;
    const qint64 b = floorDiv(4 * a + 3, 146097);
    const qint64 c = a - floorDiv(146097 * b, 4);
    const qint64 d = floorDiv(4 * c + 3, 1461);
    const qint64 e = c - floorDiv(1461 * d, 4);
    const qint64 m = floorDiv(5 * e + 2, 153);
    const qint64 day = e - floorDiv(153 * m + 2, 5) + 1;
    const qint64 month = m + 3 - 12 * floorDiv(m, 10);
    const qint64 year = 100 * b + d - 4800 + floorDiv(m, 10);
    return QDate(int(year), int(month), int(day));
}

constexpr std::array<const char *, 12> kHijriMonths{
    "Muharram", "Safar",  "Rabi' al-awwal", "Rabi' al-thani", "Jumada al-awwal", "Jumada al-thani",
    "Rajab",    "Sha'ban", "Ramadan",       "Shawwal",        "Dhu al-Qi'dah",   "Dhu al-Hijjah",
};

struct IslamicEventDef {
    const char *key;
    const char *name;
    int month;
    int day;
};

constexpr std::array<IslamicEventDef, 6> kIslamicEvents{{
    {"islamic-new-year", "Islamic New Year", 1, 1},
    {"ashura", "Ashura", 1, 10},
    {"first-day-ramadan", "First Day of Ramadan", 9, 1},
    {"eid-al-fitr", "Eid al-Fitr", 10, 1},
    {"day-of-arafah", "Day of Arafah", 12, 9},
    {"eid-al-adha", "Eid al-Adha", 12, 10},
}};

// A fixed date (month, day) or, with month 0, days after Easter Sunday.
struct ChristianEventDef {
    const char *key;
    const char *name;
    int month;
    int day;
};

// Fixed feasts come before the Easter-based ones, and the entries are not in date order. Since a
// tie keeps the first entry, a fixed feast wins over a movable one on the same day.
constexpr std::array<ChristianEventDef, 12> kChristianEvents{{
    {"holy-mother-of-god", "Holy Mother of God", 1, 1},
    {"epiphany", "Epiphany", 1, 6},
    {"immaculate-conception", "Immaculate Conception", 12, 8},
    {"christmas", "Christmas", 12, 25},
    {"assumption", "Assumption", 8, 15},
    {"all-saints", "All Saints", 11, 1},
    {"ash-wednesday", "Ash Wednesday", 0, -46},
    {"palm-sunday", "Palm Sunday", 0, -7},
    {"good-friday", "Good Friday", 0, -2},
    {"easter", "Easter", 0, 0},
    {"pentecost", "Pentecost", 0, 49},
    {"corpus-christi", "Corpus Christi", 0, 60},
}};

QDate christianDate(const ChristianEventDef &event, int year)
{
    // Month 0 means an offset in days from Easter: Pentecost is Easter plus 49, and Ash Wednesday
    // is Easter minus 46.
    return event.month == 0 ? easterSunday(year).addDays(event.day) : QDate(year, event.month, event.day);
}

void keepEarliest(std::optional<CalendarEvent> &best, CalendarEvent candidate)
{
    // An invalid date never wins, and a date equal to the best one does not replace it.
    if (candidate.date.isValid() && (!best || candidate.date < best->date))
        best = std::move(candidate);
}

} // namespace

HijriDate hijriFromGregorian(QDate date, int offsetDays)
{
    // The offset is added to the day number before converting, and gregorianFromHijri subtracts
    // the same offset.
    const qint64 julianDay = julianDayNumber(date) + offsetDays;
    const qint64 n = floorDiv(julianDay - 1937809, 10631);
    qint64 l = julianDay - 10631 * n - 1937454;
    const qint64 j = floorDiv(10985 - l, 5316) * floorDiv(50 * l, 17719) + floorDiv(l, 5670) * floorDiv(43 * l, 15238);
    l = l - floorDiv(30 - j, 15) * floorDiv(17719 * j, 50) - floorDiv(j, 16) * floorDiv(15238 * j, 43) + 29;
    const qint64 month = floorDiv(24 * l, 709);
    const qint64 day = l - floorDiv(709 * month, 24);
    const qint64 year = 30 * n + j - 30;
    return {int(year), int(month), int(day)};
}

QDate gregorianFromHijri(const HijriDate &date, int offsetDays)
{
    // Month starts come from ceil(29.5 × (month − 1)): months 1 to 4 start after 0, 30, 59 and 89
    // days, so month lengths alternate between 30 and 29 days.
    const qint64 julianDay = date.day + qint64(std::ceil(29.5 * (date.month - 1))) + 354 * qint64(date.year)
                           + floorDiv(11 * qint64(date.year) + 3, 30) - offsetDays + 1948085;
    return gregorianFromJulianDay(julianDay);
}

QString hijriMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(kHijriMonths[size_t(month - 1)]);
}

QString hijriDateText(const HijriDate &date)
{
    return QStringLiteral("%1 %2 %3 AH").arg(date.day).arg(hijriMonthName(date.month)).arg(date.year);
}

QDate easterSunday(int year)
{
    // Worked example for 2024: a = 10, h = 4, l = 5 and m = 0, so month = 123 / 31 = 3 and day =
    // 123 % 31 + 1 = 31, i.e. 31 March.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = ((h + l - 7 * m + 114) % 31) + 1;
    return QDate(year, month, day);
}

std::optional<CalendarEvent> nextIslamicEvent(QDate today, int hijriOffsetDays)
{
    // The search starts from today's Hijri year; an event already past this year is taken from the
    // next one.
    const int year = hijriFromGregorian(today, hijriOffsetDays).year;
    std::optional<CalendarEvent> best;
    for (const IslamicEventDef &event : kIslamicEvents) {
        QDate date = gregorianFromHijri({year, event.month, event.day}, hijriOffsetDays);
        if (date < today)
            date = gregorianFromHijri({year + 1, event.month, event.day}, hijriOffsetDays);
        keepEarliest(best, {QString::fromLatin1(event.key), QString::fromLatin1(event.name), date});
    }
    return best;
}

std::optional<CalendarEvent> nextChristianEvent(QDate today)
{
    std::optional<CalendarEvent> best;
    for (const ChristianEventDef &event : kChristianEvents) {
        QDate date = christianDate(event, today.year());
        // Fixed and Easter-based dates alike are recomputed for the next year, so a passed
        // Easter-based event follows next year's Easter.
        if (date < today)
            date = christianDate(event, today.year() + 1);
        keepEarliest(best, {QString::fromLatin1(event.key), QString::fromLatin1(event.name), date});
    }
    return best;
}

} // namespace tamsorel
