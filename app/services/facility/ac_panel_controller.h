#pragma once

#include "models/ac_system_status.h"
#include "services/gateway/gateway_client.h"
#include "services/power/status_feed.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tamsorel {

// What the AC manager panel does with the gateway: the polled status of every
// indoor unit, one-unit commands, the filter reset and the commands to all
// units. Commands change nothing on screen by themselves: the status read
// right after them does.
class AcPanelController : public QObject {
    Q_OBJECT
public:
    using Control = GatewayClient::AcControl;

    // Without a client nothing is read and every command fails.
    AcPanelController(GatewayClient *client, StatusFeedTimings timings = {}, QObject *parent = nullptr);

    // Polls while active (the panel is on screen).
    void setActive(bool active) { m_feed->setActive(active); }
    StatusFeedBase &feed() const { return *m_feed; }

    // The last status read; not connected and no units before the first.
    AcSystemStatus status() const { return m_feed->status().value_or(AcSystemStatus()); }
    bool hasStatus() const { return m_feed->status().has_value(); }
    // The failure of the last poll or command, until the next good poll.
    std::optional<QString> error() const;

    void controlUnit(const QString &unitId, Control control);
    void resetFilter(const QString &unitId);

    // The commands to every unit; ignored while one is out.
    bool globalBusy() const { return m_globalBusy; }
    void applyGlobalOnOff(bool on);
    void applyGlobalMode(int mode);
    void applyGlobalSetpoint();

    // The set-point the global card pushes; it can only change while the
    // set-points are unlocked.
    double globalSetpoint() const { return m_globalSetpoint; }
    bool setpointsLocked() const { return m_setpointsLocked; }
    void stepGlobalSetpoint(double step);
    void toggleSetpointLock();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> runUnitCommand(QString unitId, std::optional<Control> control);
    QCoro::Task<> runGlobalCommand(Control control);
    void onFeedChanged();

    GatewayClient *m_client;
    StatusFeed<AcSystemStatus> *m_feed;
    std::optional<QString> m_commandError;
    bool m_globalBusy = false;
    double m_globalSetpoint = 22;
    bool m_setpointsLocked = true;
};

} // namespace tamsorel
