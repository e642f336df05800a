/*
 * Matches a ringing call to a configured intercom device and derives from the match its ringtone,
 * whether the ringtone sounds, and the dashboard page to open. Each answer falls back to the
 * defaults when no device matched.
 */
#include "services/intercom/ringtone_choice.h"

namespace tamsorel {

std::optional<IntercomDeviceConfig> matchIntercomDevice(const QList<IntercomDeviceConfig> &devices,
                                                        const IntercomCall &call)
{
    const QString caller = call.caller.trimmed().toLower();
    for (const IntercomDeviceConfig &device : devices) {
        // An empty device id or an empty caller skips that test, so a call with neither matches no
        // device.
        if (!call.deviceId.isEmpty() && device.id() == call.deviceId)
            return device;
        if (!caller.isEmpty() && device.sipUsername().trimmed().toLower() == caller)
            return device;
    }
    return std::nullopt;
}

QString ringtoneIdFor(const std::optional<IntercomDeviceConfig> &device, const RingtoneDefaults &defaults)
{
    if (device && !device->ringtoneId().isEmpty())
        return device->ringtoneId();
    if (!defaults.id.isEmpty())
        return defaults.id;
    return QStringLiteral("classic-bell");
}

bool ringtoneEnabledFor(const std::optional<IntercomDeviceConfig> &device, const RingtoneDefaults &defaults)
{
    // A matched device decides even when it turns the ringtone off; the defaults apply only
    // without a match.
    return device ? device->ringtoneEnabled() : defaults.enabled;
}

std::pair<QString, QString> ringNavigationTarget(const std::optional<IntercomDeviceConfig> &device)
{
    if (device && device->ringPageNavigationEnabled() && !device->ringPageTargetPageId().isEmpty())
        return {device->ringPageFunctionId(), device->ringPageTargetPageId()};
    return {};
}

} // namespace tamsorel
