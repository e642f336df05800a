/*
 * Turns a panel's field bindings and the live system value map into numbers and display texts.
 * Every lookup goes through resolveSystemValueRaw, which treats a missing entry and JSON null
 * alike as no value and retries a "system:" id without its prefix. resolveFieldRaw first maps a
 * field key to its bound id. The numeric and text resolvers then convert the raw value with
 * numberFromValue or textFromValue. customFieldReadouts uses the same lookup on the object's own
 * "customFields" list and shows "--" when an id resolves to nothing.
 */
#include "services/power/field_binding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace tamsorel {

namespace {

const QString kSystemPrefix = QStringLiteral("system:");

// Folds undefined and null into a single "no value", so every caller tests one optional.
std::optional<QJsonValue> present(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QJsonValue> resolveSystemValueRaw(const SystemValueMap &values, const QString &id)
{
    if (id.isEmpty())
        return std::nullopt;
    if (auto value = present(values.value(id)))
        return value;
    // Reached only when the full id missed, so "system:power" retries as "power". An id without
    // the prefix gets no second try.
    if (id.startsWith(kSystemPrefix))
        return present(values.value(id.mid(kSystemPrefix.size())));
    return std::nullopt;
}

std::optional<QJsonValue> resolveFieldRaw(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key)
{
    // An unbound key yields an empty id, which resolveSystemValueRaw rejects before any lookup.
    return resolveSystemValueRaw(values, bindings.value(key));
}

std::optional<double> numberFromValue(const QJsonValue &value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // A text may spell "nan" or "inf"; no reading of a meter is either, and
    // neither may reach a gauge or a sum.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

QString textFromValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers without a fraction, the rest in their shortest form.
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    // Null and undefined give an empty text, though resolved values never arrive here as such
    // because present() filters them out.
    default:
        return {};
    }
}

std::optional<double> resolveFieldNumeric(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key)
{
    if (const auto raw = resolveFieldRaw(bindings, values, key))
        return numberFromValue(*raw);
    return std::nullopt;
}

std::optional<QString> resolveFieldText(const QMap<QString, QString> &bindings, const SystemValueMap &values,
    const QString &key)
{
    if (const auto raw = resolveFieldRaw(bindings, values, key))
        return textFromValue(*raw);
    return std::nullopt;
}

QString formatCustomFieldValue(const SystemValueMap &values, const QString &id)
{
    if (const auto raw = resolveSystemValueRaw(values, id))
        return textFromValue(*raw);
    return QStringLiteral("--");
}

QList<QPair<QString, QString>> customFieldReadouts(const QJsonObject &rawJson, const SystemValueMap &values)
{
    QList<QPair<QString, QString>> readouts;
    const QJsonArray fields = rawJson.value(QLatin1StringView("customFields")).toArray();
    for (const QJsonValue &entry : fields) {
        if (!entry.isObject())
            continue;
        const QJsonObject field = entry.toObject();
        const QJsonValue label = field.value(QLatin1StringView("label"));
        // A label that is missing or not a string counts as empty and falls back to "Custom
        // field". A valueId that is not a string becomes an empty id, which reads "--".
        const QString text = label.isString() ? label.toString() : QString();
        const QJsonValue id = field.value(QLatin1StringView("valueId"));
        readouts.append({text.isEmpty() ? QStringLiteral("Custom field") : text,
            formatCustomFieldValue(values, id.isString() ? id.toString() : QString())});
    }
    return readouts;
}

} // namespace tamsorel
