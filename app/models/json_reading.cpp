/*
 * Implements the non-template helpers of the strict JSON readers. These are the type names for
 * messages, the single function that throws ProjectFormatError, int truncation, and
 * any-value-to-text conversion. Two key-level checks also treat a missing key and null alike.
 */
#include "models/json_reading.h"

#include "models/project_format_error.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace tamsorel::json {

QString describeType(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null and Undefined (a missing key) both print as "null".
    return QStringLiteral("null");
}

void throwWrongType(QJsonValue::Type found, const char *expected, const JsonPath &path)
{
    // The message reads e.g. "expected text, found a number", with the path text as its location.
    throw ProjectFormatError(path.toString(),
                             QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), describeType(found)));
}

int truncatedToInt(double value)
{
    // NaN has no int value, so it gives 0.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // Comparing the truncated double first keeps the int cast from overflowing: 3e10 gives
    // INT_MAX, -2.9 gives -2.
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

QString toText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers print without a fraction ("1", not "1.0"), as the
        // gateway writes them; 2^53 is where doubles stop being exact.
        if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        // Fractions and numbers beyond 2^53 take the shortest exact form, e.g. 2.5 or 1e+20.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        // Lists and objects become compact JSON without spaces, e.g. [1,2].
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    // Only Undefined gets here, giving empty text rather than "null".
    return QString();
}

void checkTextKey(const QJsonObject &record, QLatin1StringView key, const JsonPath &path)
{
    const QJsonValue value = record.value(key);
    // Missing and null pass; any other non-text value raises, with the key added to the path.
    if (!isAbsent(value) && !value.isString())
        throwWrongType(value.type(), "text", path.key(key));
}

std::optional<QJsonObject> optionalObject(const QJsonObject &record, QLatin1StringView key, const JsonPath &path)
{
    const QJsonValue value = record.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // A present value that is not an object raises rather than being skipped.
    return object(value, path.key(key));
}

} // namespace tamsorel::json
