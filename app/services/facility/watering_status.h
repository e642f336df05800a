#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The zone the gateway is watering now, and the run it belongs to.
struct WateringRun {
    QString sourceName;
    bool pumpOn = false;
    std::optional<QString> activeZoneId;
    QString activeZoneName;
    int activeZoneIndex = -1;
    std::optional<qint64> zoneEndsAt; // epoch ms
    qint64 remainingMs = 0;
    qint64 durationMs = 0;
    QList<QJsonObject> zones; // the run's zone sequence

    static WateringRun fromJson(const QJsonObject &json);
    // What is left of the zone at `now`: from its end time when known.
    qint64 remainingMsNow(const QDateTime &now) const;
    // The zone after the active one in the run, if any.
    std::optional<QJsonObject> nextZone() const;
};

// Watering held back by rain until `resumeAt`.
struct WateringRainSuspension {
    qint64 resumeAt = 0; // epoch ms

    static WateringRainSuspension fromJson(const QJsonObject &json);
    qint64 remainingMsNow(const QDateTime &now) const;
};

struct WateringHistoryEntry {
    QString date;
    QString label;
    double minutes = 0;

    static WateringHistoryEntry fromJson(const QJsonObject &json);
};

// The gateway's watering status. Read leniently: it is a raw answer, so a
// key of the wrong type takes its default instead of losing the whole status.
struct WateringStatus {
    bool active = false;
    std::optional<WateringRun> activeRun;
    bool rainDetected = false;
    qint64 rainStopRemainingMs = 0;
    std::optional<WateringRainSuspension> rainSuspension;
    QList<WateringHistoryEntry> history;

    static WateringStatus fromJson(const QJsonObject &json);
};

} // namespace tamsorel
