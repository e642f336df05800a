#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// One valve of the irrigation controller.
class WateringZone {
public:
    // `index` is the zone's position in the list; it names unnamed zones.
    static WateringZone fromJson(const QJsonObject &entry, int index, const JsonPath &path = JsonPath(u"zone"));
    // All seven keys; an address that is none is written as null.
    QJsonObject toJson() const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    std::optional<QString> groupAddress() const { return m_groupAddress; }
    std::optional<QString> feedbackAddress() const { return m_feedbackAddress; }
    int defaultTime() const { return m_defaultTime; } // minutes
    bool enabled() const { return m_enabled; }
    int zoneNumber() const { return m_zoneNumber; }

    bool operator==(const WateringZone &other) const = default;

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_groupAddress;
    std::optional<QString> m_feedbackAddress;
    int m_defaultTime = 10;
    bool m_enabled = true;
    int m_zoneNumber = 1;
};

} // namespace tamsorel
