#pragma once

#include "rendering/panels/blocks/power_panel_card.h"
#include "services/facility/ac_panel_logic.h"

namespace tamsorel {

class PowerPanelText;

// An additional unit, read-only: what its live system values say, and a note
// that the AC manager cannot drive it.
class AcAdditionalUnitCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit AcAdditionalUnitCard(QWidget *parent = nullptr);

    void showUnit(const AdditionalAcUnit &unit, const SystemValueMap &values);

private:
    PowerPanelText *m_name;
    PowerPanelText *m_location;
    PowerPanelText *m_badge;
    PowerPanelText *m_setpoint;
    PowerPanelText *m_room;
    PowerPanelText *m_mode;
    PowerPanelText *m_fan;
};

} // namespace tamsorel
