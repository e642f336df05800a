/*
 * Builds the lookup from a system value id to the Zigbee device address and gang channel it
 * switches. mapFromProject walks "systemFunctions" → "zigbee" → "devices". It skips any device
 * without a text "ieeeAddr" and adds one target for each gang value id the device names.
 */
#include "models/zigbee_value_target.h"

#include "models/json_reading.h"

#include <QJsonArray>

namespace tamsorel {

namespace {

// A non-empty text value id, or an empty string for anything else.
QString valueIdOf(const QJsonObject &entry, QLatin1StringView key)
{
    // Any non-string value, such as a number or null, gives an empty string, which the add lambda
    // treats as no id.
    const QJsonValue value = entry.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

ZigbeeValueTarget::ZigbeeValueTarget(const QString &ieeeAddr, int channel)
    : m_ieeeAddr(ieeeAddr)
    , m_channel(channel)
{
}

QHash<QString, ZigbeeValueTarget> ZigbeeValueTarget::mapFromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    const QJsonObject zigbee = json::optionalObject(functions, QLatin1StringView("zigbee"), functionsPath).value_or(QJsonObject());

    QHash<QString, ZigbeeValueTarget> targets;
    // Empty ids are skipped. A repeated id overwrites the earlier target through QHash::insert, so
    // the last device or gang listed wins.
    const auto add = [&targets](const QString &valueId, const QString &ieeeAddr, int channel) {
        if (!valueId.isEmpty())
            targets.insert(valueId, ZigbeeValueTarget(ieeeAddr, channel));
    };
    // toArray of a missing or non-array value gives an empty array, so no targets are added.
    for (const QJsonValue entry : zigbee.value(QLatin1StringView("devices")).toArray()) {
        const QJsonObject device = entry.toObject();
        const QString ieeeAddr = valueIdOf(device, QLatin1StringView("ieeeAddr"));
        if (ieeeAddr.isEmpty())
            continue;
        add(valueIdOf(device, QLatin1StringView("onOffValueId")), ieeeAddr, 1);
        // Only a literal JSON true enables the second gang; the text "true" or the number 1 does
        // not.
        if (device.value(QLatin1StringView("twoGang")) == QJsonValue(true))
            add(valueIdOf(device, QLatin1StringView("onOff2ValueId")), ieeeAddr, 2);
        const QJsonArray extraGangs = device.value(QLatin1StringView("extraGangs")).toArray();
        // Extra gangs number on from the first two: position 0 is channel 3 and position 1 is
        // channel 4. A non-object entry is skipped but still uses up its position, so later gangs
        // keep their channel numbers.
        for (qsizetype i = 0; i < extraGangs.size(); ++i) {
            if (extraGangs.at(i).isObject())
                add(valueIdOf(extraGangs.at(i).toObject(), QLatin1StringView("valueId")), ieeeAddr, int(i) + 3);
        }
    }
    return targets;
}

} // namespace tamsorel
