#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tamsorel {

// How computed values are written for the panel's text objects; a missing
// value is "--" in every form.
namespace value_texts {

inline const QString kMissing = QStringLiteral("--");

// "07:05 pm", "12:30 am".
QString time12(const std::optional<QDateTime> &time);
// "19:05".
QString time24(const std::optional<QDateTime> &time);
// "3/9/2024".
QString dateShort(const std::optional<QDate> &date);
// "Mar 9, 2024".
QString dateMedium(const std::optional<QDate> &date);
// "March 9, 2024".
QString dateLong(const std::optional<QDate> &date);
// "09/03/2024".
QString dateDayMonthYear(const std::optional<QDate> &date);
// "2H 05M" for 125 minutes.
QString countdown(qint64 minutes);
// One decimal: "123.4"; never "-0.0".
QString angle(double degrees);

} // namespace value_texts
} // namespace tamsorel
