#pragma once

#include "models/json_path.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace tamsorel {

// The Zigbee device and gang behind a system value id, so a tap on a Zigbee
// switch can address the right channel of a multi-gang device.
class ZigbeeValueTarget {
public:
    ZigbeeValueTarget() = default; // no device; what a map lookup of a missing id gives
    ZigbeeValueTarget(const QString &ieeeAddr, int channel);

    // Value id → target, from "systemFunctions" → "zigbee" → "devices" of the
    // document's "project" object. The Zigbee settings are read as the bridge
    // writes them: a device list of another type, or a device without an
    // address, contributes nothing instead of refusing the project.
    static QHash<QString, ZigbeeValueTarget> mapFromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));

    QString ieeeAddr() const { return m_ieeeAddr; }
    int channel() const { return m_channel; } // 1 for the first gang

    bool operator==(const ZigbeeValueTarget &other) const = default;

private:
    QString m_ieeeAddr;
    int m_channel = 1;
};

} // namespace tamsorel
