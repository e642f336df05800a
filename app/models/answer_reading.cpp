/*
 * Decodes gateway answer bodies into JSON objects and provides the strict typed readers that
 * records use on them. A missing or null key yields none, and a value of another type throws
 * AnswerFormatError naming the key. Records that hold other records rewrap such errors with
 * within(), so the reported place grows outward, as "setpoint" becomes "units[2].setpoint".
 * anyAsText and isoTime are the lenient exceptions.
 */
#include "models/answer_reading.h"

#include "models/json_reading.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace tamsorel {

// The std::runtime_error text is "where: problem", or only the problem when no place is known.
AnswerFormatError::AnswerFormatError(const QString &where, const QString &problem)
    : std::runtime_error(
          (where.isEmpty() ? problem : QStringLiteral("%1: %2").arg(where, problem)).toStdString())
    , m_where(where)
    , m_problem(problem)
{
}

// The text for display adds the fixed prefix to the same detail that what() carries.
QString AnswerFormatError::message() const
{
    const QString detail = m_where.isEmpty() ? m_problem : QStringLiteral("%1: %2").arg(m_where, m_problem);
    return QStringLiteral("The gateway's answer could not be read: %1").arg(detail);
}

AnswerFormatError AnswerFormatError::within(const QString &outer) const
{
    // The outer place is prefixed rather than substituted: "setpoint" within "units[2]" becomes
    // "units[2].setpoint", and an empty inner place gives just the outer one.
    return AnswerFormatError(m_where.isEmpty() ? outer : QStringLiteral("%1.%2").arg(outer, m_where), m_problem);
}

QJsonObject decodeAnswerObject(const QByteArray &body)
{
    // A body holding only whitespace is treated like an empty one and yields an empty object, not
    // an error.
    if (body.trimmed().isEmpty())
        return {};
    // The whole body is decoded in one call, so hasError reports any invalid byte anywhere in it,
    // and invalid UTF-8 gets its own message before JSON parsing is tried.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not UTF-8 text."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The reported offset counts into the re-encoded text.
    if (error.error != QJsonParseError::NoError)
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not JSON (%1 at offset %2).")
                                               .arg(error.errorString())
                                               .arg(error.offset));
    // A valid JSON array or scalar is refused here, since every record reads keys from an object.
    if (!document.isObject())
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not a JSON object."));
    return document.object();
}

namespace answer {

namespace {

// The value under `key`, or none when it is missing or null.
std::optional<QJsonValue> present(const QJsonObject &source, QLatin1StringView key)
{
    const QJsonValue value = source.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value;
}

// The key becomes the error's place, so an enclosing record can prefix its own position with
// within().
[[noreturn]] void refuse(QLatin1StringView key, const char *expected, const QJsonValue &found)
{
    throw AnswerFormatError(QString(key),
                            QStringLiteral("expected %1, found %2")
                                .arg(QLatin1StringView(expected), describeType(found)));
}

} // namespace

QString describeType(const QJsonValue &value)
{
    return json::describeType(value.type());
}

std::optional<double> number(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return std::nullopt;
    // Only the JSON number type is accepted; a numeric text such as "21.5" raises.
    if (!value->isDouble())
        refuse(key, "a number", *value);
    return value->toDouble();
}

std::optional<QString> text(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        refuse(key, "text", *value);
    return value->toString();
}

std::optional<bool> boolean(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        refuse(key, "a boolean", *value);
    return value->toBool();
}

std::optional<QJsonObject> object(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        refuse(key, "an object", *value);
    return value->toObject();
}

QJsonArray list(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return {};
    if (!value->isArray())
        refuse(key, "a list", *value);
    return value->toArray();
}

// Only the type check is wanted; the value is discarded.
void checkText(const QJsonObject &source, QLatin1StringView key)
{
    text(source, key);
}

std::optional<QString> anyAsText(const QJsonObject &source, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = present(source, key);
    if (!value)
        return std::nullopt;
    // The project's own rule, so that ids read here match ids in the project.
    return json::toText(*value);
}

std::optional<QDateTime> isoTime(const QJsonObject &source, QLatin1StringView key)
{
    // No present() check here: a missing, null or non-text value simply gives none, and nothing in
    // this function raises.
    const QJsonValue value = source.value(key);
    if (!value.isString())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // The parsed time is converted to local time before it is returned.
    return time.toLocalTime();
}

} // namespace answer
} // namespace tamsorel
