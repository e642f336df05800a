/*
 * Reads the intercom devices and the default ring group from a project object. All three entry
 * points walk systemFunctions → sip-gateway through the same helper. A missing or null step yields
 * an empty object, so the results fall back to an empty list, an empty ringtone id or an enabled
 * ringtone. A step of the wrong JSON type raises ProjectFormatError. Each level gets a named
 * JsonPath, so an error reads like project.systemFunctions.sip-gateway.intercomDevices[2].
 */
#include "models/intercom_device_config.h"

#include "models/json_reading.h"

namespace tamsorel {

namespace {

// "systemFunctions" → "sip-gateway" of the project, empty when missing.
QJsonObject sipGatewayOf(const QJsonObject &project, const JsonPath &path)
{
    // Named because a child path cannot be taken from a temporary, and the lookup below needs this
    // level.
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    return json::optionalObject(functions, QLatin1StringView("sip-gateway"), functionsPath).value_or(QJsonObject());
}

// The first entry of "ringGroups" when it is an object; a list that starts
// with something else has no usable default ring group.
QJsonObject firstRingGroupOf(const QJsonObject &sipGateway, const JsonPath &sipPath)
{
    const QJsonValue groups = sipGateway.value(QLatin1StringView("ringGroups"));
    if (json::isAbsent(groups))
        return {};
    const QJsonArray list = json::list(groups, sipPath.key(u"ringGroups"));
    // A first entry that is not an object turns into an empty object here, with no type error.
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
}

} // namespace

IntercomDeviceConfig IntercomDeviceConfig::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    using json::readKey;
    // label is only checked to be text when present; it is not kept.
    json::checkTextKey(entry, QLatin1StringView("label"), path);
    IntercomDeviceConfig device;
    readKey(entry, QLatin1StringView("id"), device.m_id, path);
    readKey(entry, QLatin1StringView("sipUsername"), device.m_sipUsername, path);
    readKey(entry, QLatin1StringView("ringPageNavigationEnabled"), device.m_ringPageNavigationEnabled, path);
    readKey(entry, QLatin1StringView("ringPageFunctionId"), device.m_ringPageFunctionId, path);
    readKey(entry, QLatin1StringView("ringPageTargetPageId"), device.m_ringPageTargetPageId, path);
    // Only an explicit false switches the ringtone off; missing, null or a non-boolean value
    // leaves it on without a type error.
    device.m_ringtoneEnabled = entry.value(QLatin1StringView("ringtoneEnabled")) != QJsonValue(false);
    readKey(entry, QLatin1StringView("ringtoneId"), device.m_ringtoneId, path);
    return device;
}

QList<IntercomDeviceConfig> IntercomDeviceConfig::listFromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const JsonPath sipPath = functionsPath.key(u"sip-gateway");
    const QJsonObject sipGateway = sipGatewayOf(project, path);
    const QJsonValue devices = sipGateway.value(QLatin1StringView("intercomDevices"));
    QList<IntercomDeviceConfig> result;
    // A missing or null intercomDevices means no devices rather than an error.
    if (json::isAbsent(devices))
        return result;
    const JsonPath devicesPath = sipPath.key(u"intercomDevices");
    json::forEachObject(json::list(devices, devicesPath), devicesPath,
                        [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype) {
                            // Each entry's path carries its index, so an error names the exact
                            // device.
                            result.append(fromJson(entry, entryPath));
                        });
    return result;
}

QString defaultRingtoneIdFromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const JsonPath sipPath = functionsPath.key(u"sip-gateway");
    const QJsonObject group = firstRingGroupOf(sipGatewayOf(project, path), sipPath);
    QString ringtoneId;
    const JsonPath groupsPath = sipPath.key(u"ringGroups");
    // The path names index 0 to match the group firstRingGroupOf picked; with no group the object
    // is empty and the id stays "".
    json::readKey(group, QLatin1StringView("ringtoneId"), ringtoneId, groupsPath.index(0));
    return ringtoneId;
}

bool defaultRingtoneEnabledFromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    const JsonPath sipPath = functionsPath.key(u"sip-gateway");
    const QJsonObject group = firstRingGroupOf(sipGatewayOf(project, path), sipPath);
    return group.value(QLatin1StringView("ringtoneEnabled")) != QJsonValue(false);
}

} // namespace tamsorel
