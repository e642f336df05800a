/*
 * Formats optional times, dates, durations and angles into the fixed English texts that the
 * panel's text objects show, giving "--" for an absent or invalid input. Times read the stored
 * clock fields directly, so they show the site wall clock that the calculators keep in a
 * UTC-labelled QDateTime.
 */
#include "value_texts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tamsorel::value_texts {
namespace {

// English whatever the device's language: installers configure the panels
// in English and the gateway's own texts are English too.
constexpr std::array<const char *, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

QString twoDigits(int value)
{
    // Zero-pads to width 2: 5 gives "05". Three-digit values are not cut.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString monthName(int month)
{
    // The month must be 1 to 12; callers pass it only from a QDate already checked as valid.
    return QString::fromLatin1(kMonthNames[size_t(month - 1)]);
}

} // namespace

QString time12(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return kMissing;
    const int hour = time->time().hour();
    // Hour 0 shows as 12 am and hour 12 as 12 pm; hour 19 gives 07 pm.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return twoDigits(shown) + QLatin1Char(':') + twoDigits(time->time().minute())
         + (hour >= 12 ? QLatin1String(" pm") : QLatin1String(" am"));
}

QString time24(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return kMissing;
    return twoDigits(time->time().hour()) + QLatin1Char(':') + twoDigits(time->time().minute());
}

QString dateShort(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return kMissing;
    // Month first and unpadded: 9 March 2024 gives 3/9/2024.
    return QStringLiteral("%1/%2/%3").arg(date->month()).arg(date->day()).arg(date->year());
}

QString dateMedium(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return kMissing;
    return QStringLiteral("%1 %2, %3").arg(monthName(date->month()).left(3)).arg(date->day()).arg(date->year());
}

QString dateLong(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return kMissing;
    return QStringLiteral("%1 %2, %3").arg(monthName(date->month())).arg(date->day()).arg(date->year());
}

QString dateDayMonthYear(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return kMissing;
    // The two-argument arg fills %1 and %2 in one pass, then %3 takes the year.
    return QStringLiteral("%1/%2/%3").arg(twoDigits(date->day()), twoDigits(date->month())).arg(date->year());
}

QString countdown(qint64 minutes)
{
    // Negative durations show as 0H 00M. Minutes are zero-padded but hours are not, so 1500 gives
    // 25H 00M.
    const qint64 shown = std::max<qint64>(minutes, 0);
    return QStringLiteral("%1H %2M").arg(shown / 60).arg(shown % 60, 2, 10, QLatin1Char('0'));
}

QString angle(double degrees)
{
    if (!std::isfinite(degrees))
        return kMissing;
    QString text = QString::number(degrees, 'f', 1);
    // A small negative such as -0.04 prints as "-0.0" and is shown as "0.0".
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

} // namespace tamsorel::value_texts
