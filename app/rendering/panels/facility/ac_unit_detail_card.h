#pragma once

#include "models/ac_system_status.h"
#include "models/ac_unit_config.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "services/gateway/gateway_client.h"

#include <optional>

namespace tamsorel {

class PanelFillBar;
class PowerPanelButton;
class PowerPanelText;

// The controls of the selected indoor unit: power, set-point, mode, fan speed
// and, when the unit reports a fault, the filter reset. Each press asks for
// one command; what the card shows follows the unit's next status.
class AcUnitDetailCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit AcUnitDetailCard(QWidget *parent = nullptr);

    // None: "No indoor units configured."
    void showUnit(const std::optional<AcUnitConfig> &unit, const std::optional<AcUnitStatus> &status);

Q_SIGNALS:
    void controlRequested(const tamsorel::GatewayClient::AcControl &control);
    void filterResetRequested();

private:
    void send(const GatewayClient::AcControl &control);
    // The segments show what the unit reports, never a press.
    void applyChecks();

    std::optional<AcUnitStatus> m_status;
    PowerPanelText *m_empty;
    QWidget *m_content;
    PowerPanelText *m_name;
    PowerPanelText *m_details;
    PowerPanelButton *m_power;
    PowerPanelText *m_setpoint;
    PanelFillBar *m_setpointBar;
    PowerPanelText *m_room;
    PowerPanelText *m_roomDelta;
    QList<PowerPanelButton *> m_modes;
    QList<PowerPanelButton *> m_fans;
    QWidget *m_faultRow;
    PowerPanelText *m_fault;
};

} // namespace tamsorel
