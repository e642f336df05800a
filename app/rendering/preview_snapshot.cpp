/*
 * Reads a gateway snapshot into two maps and overlays their values on a page's objects for a
 * preview. fromJson checks only the shape of each top-level key and skips malformed systemValues
 * entries. applyTo walks the page's objects in order. It looks each object up in systemValues by
 * its system value key, or in knxValues by its candidate addresses, and swaps in the live copy
 * only when it finds a number or text. Objects without a match are kept unchanged.
 */
#include "rendering/preview_snapshot.h"

#include "models/smart_object.h"

#include <QJsonArray>

#include <stdexcept>

namespace tamsorel {

namespace {

// A number as it is, a boolean as 1 or 0, anything else its text read as a real.
std::optional<double> valueAsNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    if (value.isString()) {
        bool ok = false;
        // Surrounding spaces are trimmed, so " 21.5 " gives 21.5; text such as "on" gives no
        // number.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

PreviewSnapshot PreviewSnapshot::fromJson(const QJsonObject &snapshot)
{
    PreviewSnapshot result;
    const QJsonValue knx = snapshot.value(QStringLiteral("knxValues"));
    // A missing or null key leaves the map empty instead of failing.
    if (!knx.isUndefined() && !knx.isNull()) {
        if (!knx.isObject())
            throw std::invalid_argument("\"knxValues\" must be an object of group address to entry");
        result.knxValues = knx.toObject();
    }
    const QJsonValue system = snapshot.value(QStringLiteral("systemValues"));
    if (!system.isUndefined() && !system.isNull()) {
        if (!system.isArray())
            throw std::invalid_argument("\"systemValues\" must be a list of {\"valueId\", \"value\"} objects");
        for (const QJsonValue &entry : system.toArray()) {
            // A non-object entry becomes an empty object and, like any entry without a string
            // valueId, is skipped.
            const QJsonObject item = entry.toObject();
            if (item.value(QStringLiteral("valueId")).isString())
                result.systemValues.insert(item.value(QStringLiteral("valueId")).toString(), item.value(QStringLiteral("value")));
        }
    }
    return result;
}

NavigationPage PreviewSnapshot::applyTo(const NavigationPage &page) const
{
    QList<SmartObject> objects;
    objects.reserve(page.objects().size());
    for (const SmartObject &object : page.objects()) {
        std::optional<double> value;
        std::optional<QString> text;
        if (const auto key = object.genericSystemValueKey()) {
            // An object with a system value key never reads bus addresses.
            const auto entry = systemValues.constFind(*key);
            // With no entry for the key, the object stays unchanged.
            if (entry != systemValues.constEnd()) {
                value = valueAsNumber(*entry);
                // Text that is not a number is kept as text: "Closed" stays text, "12" becomes the
                // number 12 with no text, and an empty string yields neither.
                if (!value && entry->isString() && !entry->toString().isEmpty())
                    text = entry->toString();
            }
        } else {
            // Dimmer lights follow their brightness addresses instead of their general bus value
            // addresses.
            const QStringList candidates = object.type() == QStringLiteral("dimmer-light")
                ? object.dimmerBrightnessAddressCandidates()
                : object.busValueAddressCandidates();
            // Candidates are tried in order. The first one stored as an object decides, even if
            // its value is not numeric, and later candidates are ignored.
            for (const QString &address : candidates) {
                const QJsonValue entry = knxValues.value(address);
                if (entry.isObject()) {
                    value = valueAsNumber(entry.toObject().value(QStringLiteral("value")));
                    break;
                }
            }
        }
        objects.append(value || text ? object.withLiveValue(value, text) : object);
    }
    return page.withObjects(objects);
}

} // namespace tamsorel
