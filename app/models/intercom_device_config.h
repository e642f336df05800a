#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tamsorel {

// An intercom door station the gateway's SIP service knows, and what the
// panel does when it rings.
class IntercomDeviceConfig {
public:
    static IntercomDeviceConfig fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"intercomDevice"));
    // "systemFunctions" → "sip-gateway" → "intercomDevices" of the document's
    // "project" object; empty when any step is missing.
    static QList<IntercomDeviceConfig> listFromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));

    QString id() const { return m_id; }
    QString sipUsername() const { return m_sipUsername; }
    bool ringPageNavigationEnabled() const { return m_ringPageNavigationEnabled; }
    QString ringPageFunctionId() const { return m_ringPageFunctionId; }
    QString ringPageTargetPageId() const { return m_ringPageTargetPageId; }
    bool ringtoneEnabled() const { return m_ringtoneEnabled; }
    QString ringtoneId() const { return m_ringtoneId; }

    bool operator==(const IntercomDeviceConfig &other) const = default;

private:
    QString m_id;
    QString m_sipUsername;
    bool m_ringPageNavigationEnabled = false;
    QString m_ringPageFunctionId;
    QString m_ringPageTargetPageId;
    bool m_ringtoneEnabled = true;
    QString m_ringtoneId;
};

// The project-wide ringtone: the first ring group's "ringtoneId" ("" when
// there is no ring group)...
QString defaultRingtoneIdFromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));
// ...and whether it rings: true unless that group's "ringtoneEnabled" is
// exactly false.
bool defaultRingtoneEnabledFromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));

} // namespace tamsorel
