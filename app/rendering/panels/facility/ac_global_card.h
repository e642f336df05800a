#pragma once

#include "rendering/panels/blocks/power_panel_card.h"

namespace tamsorel {

class AcPanelController;
class PowerPanelButton;
class PowerPanelText;

// One command for every indoor unit: the set-point (behind a lock, so it is
// not pushed by a stray touch), the mode, and all on or all off.
class AcGlobalCard : public PowerPanelCard {
    Q_OBJECT
public:
    AcGlobalCard(AcPanelController *controller, QWidget *parent = nullptr);

    void refresh(int unitCount);

private:
    AcPanelController *m_controller;
    PowerPanelText *m_setpoint;
    PowerPanelButton *m_minus;
    PowerPanelButton *m_plus;
    PowerPanelButton *m_apply;
    PowerPanelButton *m_allOn;
    PowerPanelButton *m_allOff;
    PowerPanelButton *m_lock;
    QList<PowerPanelButton *> m_modes;
};

} // namespace tamsorel
