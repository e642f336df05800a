#pragma once

#include "rendering/panels/equipment_panel.h"

namespace tamsorel {

class CustomFieldsCard;
class PowerPanelHeading;
class PowerPanelReadoutGrid;
class PowerPanelStatusLine;
class PowerPanelTable;
class SemicircleGauge;

// The grid connection from the gateway's fixed "grid:" system values:
// whether the building imports or exports, how much, the energy counters,
// and the supply's voltage, current and quality.
class GridMeterPanel : public EquipmentPanel {
    Q_OBJECT
public:
    GridMeterPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

protected:
    void panelObjectChanged() override { refreshView(); }
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();

    PowerPanelHeading *m_heading;
    PowerPanelStatusLine *m_state;
    PowerPanelStatusLine *m_activePower;
    SemicircleGauge *m_import;
    SemicircleGauge *m_export;
    PowerPanelTable *m_energy;
    PowerPanelReadoutGrid *m_readouts;
    CustomFieldsCard *m_customFields;
};

} // namespace tamsorel
