#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace tamsorel {

// A date of the tabular Islamic calendar.
struct HijriDate {
    int year = 0;
    int month = 0; // 1 = Muharram
    int day = 0;

    bool operator==(const HijriDate &) const = default;
};

// `offsetDays` shifts the calendar for sites whose authority sighted the
// moon earlier or later than the table: +1 makes every Hijri date a day
// later, so every Islamic event falls a day earlier.
HijriDate hijriFromGregorian(QDate date, int offsetDays);
QDate gregorianFromHijri(const HijriDate &date, int offsetDays);
// "Muharram" … "Dhu al-Hijjah"; empty outside 1…12.
QString hijriMonthName(int month);
// "12 Ramadan 1445 AH".
QString hijriDateText(const HijriDate &date);

// Easter Sunday of a Gregorian year.
QDate easterSunday(int year);

struct CalendarEvent {
    QString key;
    QString name;
    QDate date;
};

// The next Islamic or Christian event on or after `today`; the first of
// the table wins a tie.
std::optional<CalendarEvent> nextIslamicEvent(QDate today, int hijriOffsetDays);
std::optional<CalendarEvent> nextChristianEvent(QDate today);

} // namespace tamsorel
