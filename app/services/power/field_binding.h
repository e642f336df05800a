#pragma once

#include "services/live/system_values.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QMap>
#include <QString>

#include <optional>

namespace tamsorel {

// How a panel reads a value of its own through the object's field bindings
// (panel field key → system value id). Ids may carry a "system:" prefix that
// the live map does not, so a miss retries without it.

// The system value under an id, or without its "system:" prefix; none for an
// empty id, an absent value or JSON null.
std::optional<QJsonValue> resolveSystemValueRaw(const SystemValueMap &values, const QString &id);

// The raw value bound under `key`; none when unbound.
std::optional<QJsonValue> resolveFieldRaw(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key);
// A bound number, or a bound text that reads as one.
std::optional<double> resolveFieldNumeric(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key);
std::optional<QString> resolveFieldText(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key);

// A number as it is; a text trimmed and read as a decimal number; none for
// anything else, a text that is no number, and what is not finite.
std::optional<double> numberFromValue(const QJsonValue &value);
// The value as a panel writes it: texts as they are, numbers in their
// shortest form, true/false.
QString textFromValue(const QJsonValue &value);

// The bound values of one panel object, read by field key.
class FieldReader {
public:
    FieldReader(const QMap<QString, QString> &bindings, const SystemValueMap &values)
        : m_bindings(bindings), m_values(values)
    {
    }

    std::optional<double> number(const QString &key) const { return resolveFieldNumeric(m_bindings, m_values, key); }
    std::optional<QString> text(const QString &key) const { return resolveFieldText(m_bindings, m_values, key); }
    bool isBound(const QString &key) const { return m_bindings.contains(key); }

private:
    const QMap<QString, QString> &m_bindings;
    const SystemValueMap &m_values;
};

// A custom field's value: "--" when the id resolves to nothing.
QString formatCustomFieldValue(const SystemValueMap &values, const QString &id);

// The object's "customFields" (a list of {"label", "valueId"}) as label and
// value pairs; entries that are not objects are skipped, an empty label
// reads "Custom field".
QList<QPair<QString, QString>> customFieldReadouts(const QJsonObject &rawJson, const SystemValueMap &values);

} // namespace tamsorel
