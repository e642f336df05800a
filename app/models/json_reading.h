#pragma once

#include "models/json_path.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Strict reading of project JSON: a present value must have the expected JSON
// type, otherwise the whole document is refused with a ProjectFormatError
// naming the path. A missing key and JSON null both leave the default.
namespace tamsorel::json {

using OptionalText = std::optional<QString>;
using OptionalReal = std::optional<double>;
using OptionalWhole = std::optional<int>;
using OptionalBool = std::optional<bool>;

// Every reader takes a QJsonValue or, straight from an iterator, a
// FieldValue, which saves materialising a value per key.
template <typename Value>
bool isAbsent(const Value &value)
{
    const QJsonValue::Type type = value.type();
    return type == QJsonValue::Null || type == QJsonValue::Undefined;
}

// A value met while walking an object, with its type fetched once: every
// look at a QJsonValueConstRef's type is a call into Qt, and a large project
// has a hundred thousand keys.
class FieldValue {
public:
    explicit FieldValue(QJsonValueConstRef value)
        : m_value(value)
        , m_type(value.type())
    {
    }

    QJsonValue::Type type() const { return m_type; }
    bool isString() const { return m_type == QJsonValue::String; }
    bool isDouble() const { return m_type == QJsonValue::Double; }
    bool isBool() const { return m_type == QJsonValue::Bool; }
    bool isArray() const { return m_type == QJsonValue::Array; }
    bool isObject() const { return m_type == QJsonValue::Object; }
    QString toString() const { return m_value.toString(); }
    double toDouble() const { return m_value.toDouble(); }
    bool toBool() const { return m_value.toBool(); }
    QJsonArray toArray() const { return m_value.toArray(); }
    QJsonObject toObject() const { return m_value.toObject(); }
    operator QJsonValue() const { return m_value; }

private:
    QJsonValueConstRef m_value;
    QJsonValue::Type m_type;
};

// "text", "a number", "a boolean", "a list", "an object", "null".
QString describeType(QJsonValue::Type type);

[[noreturn]] void throwWrongType(QJsonValue::Type found, const char *expected, const JsonPath &path);

// Each takes a present, non-null value and raises on a wrong type.
template <typename Value>
QString text(const Value &value, const JsonPath &path)
{
    if (!value.isString())
        throwWrongType(value.type(), "text", path);
    return value.toString();
}

template <typename Value>
double number(const Value &value, const JsonPath &path)
{
    if (!value.isDouble())
        throwWrongType(value.type(), "a number", path);
    return value.toDouble();
}

// A number truncated toward zero and saturated to the range of int.
int truncatedToInt(double value);

template <typename Value>
int wholeNumber(const Value &value, const JsonPath &path)
{
    return truncatedToInt(number(value, path));
}

template <typename Value>
bool boolean(const Value &value, const JsonPath &path)
{
    if (!value.isBool())
        throwWrongType(value.type(), "a boolean", path);
    return value.toBool();
}

template <typename Value>
QJsonArray list(const Value &value, const JsonPath &path)
{
    if (!value.isArray())
        throwWrongType(value.type(), "a list", path);
    return value.toArray();
}

template <typename Value>
QJsonObject object(const Value &value, const JsonPath &path)
{
    if (!value.isObject())
        throwWrongType(value.type(), "an object", path);
    return value.toObject();
}

// Any JSON value as text, for the keys that accept "any value turned into
// text": texts as they are, 1 as "1", 2.5 as "2.5", true as "true", lists and
// objects as compact JSON, null as "null".
QString toText(const QJsonValue &value);

// Field readers by target type, for present, non-null values. An int member
// is a whole number (a real is truncated), a double member a real.
template <typename Value>
void readInto(const Value &value, QString &out, const JsonPath &path) { out = text(value, path); }
template <typename Value>
void readInto(const Value &value, OptionalText &out, const JsonPath &path) { out = text(value, path); }
template <typename Value>
void readInto(const Value &value, double &out, const JsonPath &path) { out = number(value, path); }
template <typename Value>
void readInto(const Value &value, OptionalReal &out, const JsonPath &path) { out = number(value, path); }
template <typename Value>
void readInto(const Value &value, int &out, const JsonPath &path) { out = wholeNumber(value, path); }
template <typename Value>
void readInto(const Value &value, OptionalWhole &out, const JsonPath &path) { out = wholeNumber(value, path); }
template <typename Value>
void readInto(const Value &value, bool &out, const JsonPath &path) { out = boolean(value, path); }
template <typename Value>
void readInto(const Value &value, OptionalBool &out, const JsonPath &path) { out = boolean(value, path); }
template <typename Value>
void readInto(const Value &value, QJsonObject &out, const JsonPath &path) { out = object(value, path); }

// Reads `key` of a small record into `out` when it is present and not null.
template <typename T>
void readKey(const QJsonObject &record, QLatin1StringView key, T &out, const JsonPath &path)
{
    const QJsonValue value = record.value(key);
    if (!isAbsent(value))
        readInto(value, out, path.key(key));
}

// Checks the type of a key that is read but not kept ("name" of a clipart).
void checkTextKey(const QJsonObject &record, QLatin1StringView key, const JsonPath &path);

// `key` as an optional object: none when missing or null, an error when of
// another type.
std::optional<QJsonObject> optionalObject(const QJsonObject &record, QLatin1StringView key, const JsonPath &path);

// Calls `readEntry(entryObject, entryPath, index)` for each entry of a list
// of objects; an entry that is not an object is an error.
template <typename ReadEntry>
void forEachObject(const QJsonArray &entries, const JsonPath &path, ReadEntry &&readEntry)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const JsonPath entryPath = path.index(i);
        const QJsonValue entry = entries.at(i);
        readEntry(object(entry, entryPath), entryPath, i);
    }
}

} // namespace tamsorel::json
