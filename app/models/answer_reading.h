#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace tamsorel {

// An answer of the gateway that the client cannot read: a body that is not a
// JSON object, or a key whose JSON type is not the one the record needs. It
// names the key ("units[2].setpoint"), so one log line says which side of the
// conversation is at fault.
class AnswerFormatError : public std::runtime_error {
public:
    // `where` may be empty when the answer as a whole is unreadable.
    AnswerFormatError(const QString &where, const QString &problem);

    // "The gateway's answer could not be read: where: problem".
    QString message() const;
    QString where() const { return m_where; }
    QString problem() const { return m_problem; }

    // The same problem seen from the record that holds this one.
    AnswerFormatError within(const QString &outer) const;

private:
    QString m_where;
    QString m_problem;
};

// An answer's body as a JSON object; an empty body is "{}". Raises
// AnswerFormatError for text that is not UTF-8, not JSON, or not an object.
QJsonObject decodeAnswerObject(const QByteArray &body);

// Reading the records of command and status answers. A missing key and JSON
// null both mean "absent"; a present value of another JSON type than the one
// asked for raises AnswerFormatError. Where a record is lenient about a key
// it says so and uses the lenient readers at the end.
namespace answer {

// "text", "a number", "a boolean", "a list", "an object" or "null".
QString describeType(const QJsonValue &value);

std::optional<double> number(const QJsonObject &source, QLatin1StringView key);
std::optional<QString> text(const QJsonObject &source, QLatin1StringView key);
std::optional<bool> boolean(const QJsonObject &source, QLatin1StringView key);
std::optional<QJsonObject> object(const QJsonObject &source, QLatin1StringView key);
// Absent gives an empty list.
QJsonArray list(const QJsonObject &source, QLatin1StringView key);
// Raises unless a present value is a text; the value itself is not needed.
void checkText(const QJsonObject &source, QLatin1StringView key);

// A number truncated toward zero, saturated to the range of Int.
template <typename Int>
Int truncated(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (whole <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(whole);
}

template <typename Int>
std::optional<Int> wholeNumber(const QJsonObject &source, QLatin1StringView key)
{
    if (const std::optional<double> value = number(source, key))
        return truncated<Int>(*value);
    return std::nullopt;
}

// Each object of the list under `key` decoded with Record::fromJson; an entry
// that is not an object, or that its record refuses, raises.
template <typename Record>
QList<Record> records(const QJsonObject &source, QLatin1StringView key)
{
    const QJsonArray entries = list(source, key);
    QList<Record> result;
    result.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(key).arg(i);
        const QJsonValue entry = entries.at(i);
        if (!entry.isObject())
            throw AnswerFormatError(where, QStringLiteral("expected an object, found %1").arg(describeType(entry)));
        try {
            result.append(Record::fromJson(entry.toObject()));
        } catch (const AnswerFormatError &error) {
            throw error.within(where);
        }
    }
    return result;
}

// Lenient readers: these never raise.

// Any present value as text, written as the project's texts are (1 as "1",
// true as "true"), so ids from both sides compare equal; none when absent.
std::optional<QString> anyAsText(const QJsonObject &source, QLatin1StringView key);

// An ISO-8601 text ("2024-05-07T10:00:00.123456+02:00", "2024-05-07 10:00")
// in local time; none for anything else, so one odd time stamp never costs
// the whole record. A text without an offset is already local time.
std::optional<QDateTime> isoTime(const QJsonObject &source, QLatin1StringView key);

} // namespace answer
} // namespace tamsorel
