#pragma once

#include "models/intercom_device_config.h"
#include "services/intercom/call_manager.h"

#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// How a ringing call is matched to the project's intercom devices, and what
// that decides: its ringtone and the page the dashboard shows for it.
struct RingtoneDefaults {
    bool enabled = true;
    QString id = QStringLiteral("classic-bell");
};

// The first device named by the call's device id, or whose SIP user name is
// the caller (trimmed, any case); both tests are made per device, in order.
std::optional<IntercomDeviceConfig> matchIntercomDevice(const QList<IntercomDeviceConfig> &devices,
                                                        const IntercomCall &call);

QString ringtoneIdFor(const std::optional<IntercomDeviceConfig> &device, const RingtoneDefaults &defaults);
bool ringtoneEnabledFor(const std::optional<IntercomDeviceConfig> &device, const RingtoneDefaults &defaults);

// (function id, page id) for the ring navigation; ("", "") asks the
// dashboard for the first page with an intercom object.
std::pair<QString, QString> ringNavigationTarget(const std::optional<IntercomDeviceConfig> &device);

} // namespace tamsorel
