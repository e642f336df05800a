#pragma once

#include "models/watering_manager_config.h"
#include "services/facility/watering_status.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tamsorel {

class GatewayClient;

// How often the irrigation status is read; tests shorten it.
struct IrrigationTimings {
    std::chrono::milliseconds busyInterval{1000}; // while watering or held back by rain
    std::chrono::milliseconds idleInterval{5000};
};

// What the irrigation panel does with the gateway: the live watering status
// (read every second while watering, else every five), the commands, and the
// saves of zones, programs and the rain delay. A save changes the
// configuration only when the gateway accepted it, and then hands the new
// configuration on so that the project in memory stays in step; a refused
// one leaves everything as it was and reports the message.
class IrrigationController : public QObject {
    Q_OBJECT
public:
    IrrigationController(GatewayClient *client, WateringManagerConfig config, IrrigationTimings timings = {},
        QObject *parent = nullptr);

    // Reads at once when made active, then keeps polling until inactive.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    const WateringManagerConfig &config() const { return m_config; }
    // The configuration given from outside (a newer project): shown from now on.
    void setConfig(const WateringManagerConfig &config);
    const WateringStatus &status() const { return m_status; }
    const QJsonObject &knxValues() const { return m_knxValues; }
    // The failure of the last status read, none after a good one.
    const std::optional<QString> &statusError() const { return m_statusError; }

    void startSchedule(const QString &scheduleId);
    void startZone(const QString &zoneId, int zoneIndex);
    void stopAll();
    void toggleZone(int index);
    void toggleMainSchedule();
    // The rain delay as typed (clamped to 1..168 hours, 6 when not a number).
    void saveRainDelay(const QString &text);
    void saveZones(QList<WateringZone> zones);
    // The list the gateway saved and read back; none when it refused (the
    // message is reported).
    QCoro::Task<std::optional<QList<WateringSchedule>>> saveSchedules(QList<WateringSchedule> schedules);

    QCoro::Task<> refreshStatus();

Q_SIGNALS:
    // The status, its failure or the configuration changed.
    void changed();
    // The gateway accepted a change of the configuration.
    void configChanged(const tamsorel::WateringManagerConfig &config);
    // A command or save failed; the text is for the user.
    void failed(const QString &message);

private:
    QCoro::Task<> runCommand(std::function<QCoro::Task<>(GatewayClient *)> command);
    QCoro::Task<> saveZonesTask(QList<WateringZone> zones);
    QCoro::Task<> saveRainDelayTask(int hours);
    void adopt(const WateringManagerConfig &config);
    void schedulePoll();
    GatewayClient *requireClient() const;

    GatewayClient *m_client;
    WateringManagerConfig m_config;
    IrrigationTimings m_timings;
    WateringStatus m_status;
    QJsonObject m_knxValues;
    std::optional<QString> m_statusError;
    QTimer m_pollTimer;
    bool m_active = false;
    bool m_refreshing = false;
};

} // namespace tamsorel
