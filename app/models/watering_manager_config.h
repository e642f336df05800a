#pragma once

#include "models/json_path.h"
#include "models/watering_schedule.h"
#include "models/watering_zone.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The irrigation controller: its zones, its weekly schedules, the pump and
// the rain sensor.
class WateringManagerConfig {
public:
    struct Changes {
        std::optional<int> rainDelayHours = {};
        std::optional<QList<WateringSchedule>> schedules = {};
        std::optional<QList<WateringZone>> zones = {};
    };

    // From the document's "project" object: "systemFunctions" →
    // "watering-manager", or "irrigation" when that is missing; all defaults
    // when neither exists.
    static WateringManagerConfig fromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));
    static WateringManagerConfig fromJson(const QJsonObject &settings, const JsonPath &path = JsonPath(u"watering-manager"));

    WateringManagerConfig copyWith(const Changes &changes) const;

    QString label() const { return m_label; }
    int safetyDelaySeconds() const { return m_safetyDelaySeconds; }
    bool usePumpControl() const { return m_usePumpControl; }
    std::optional<QString> pumpGroupAddress() const { return m_pumpGroupAddress; }
    std::optional<QString> pumpFeedbackGroupAddress() const { return m_pumpFeedbackGroupAddress; }
    std::optional<QString> activeZoneStatusGroupAddress() const { return m_activeZoneStatusGroupAddress; }
    bool useRainDetection() const { return m_useRainDetection; }
    std::optional<QString> rainDetectionGroupAddress() const { return m_rainDetectionGroupAddress; }
    QString rainDetectedValue() const { return m_rainDetectedValue; }
    int rainDelayHours() const { return m_rainDelayHours; }
    const QList<WateringZone> &zones() const { return m_zones; }
    const QList<WateringSchedule> &schedules() const { return m_schedules; }

    // The sum of every zone's default time, enabled or not, in minutes,
    // saturated to the range of int.
    int totalDurationMinutes() const;

    bool operator==(const WateringManagerConfig &other) const = default;

private:
    QString m_label = QStringLiteral("Watering Manager");
    int m_safetyDelaySeconds = 2;
    bool m_usePumpControl = false;
    std::optional<QString> m_pumpGroupAddress;
    std::optional<QString> m_pumpFeedbackGroupAddress;
    std::optional<QString> m_activeZoneStatusGroupAddress;
    bool m_useRainDetection = false;
    std::optional<QString> m_rainDetectionGroupAddress;
    QString m_rainDetectedValue = QStringLiteral("1");
    int m_rainDelayHours = 6;
    QList<WateringZone> m_zones;
    QList<WateringSchedule> m_schedules;
};

} // namespace tamsorel
