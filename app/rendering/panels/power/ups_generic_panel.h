#pragma once

#include "rendering/panels/equipment_panel.h"

namespace tamsorel {

class PowerPanelReadoutGrid;
class PowerPanelStatusLine;
class SemicircleGauge;

// A UPS read through the object's field bindings into the live system
// values: states, alarms, load power and battery, and its readings per phase.
class UpsGenericPanel : public EquipmentPanel {
    Q_OBJECT
public:
    UpsGenericPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

protected:
    void panelObjectChanged() override { refreshView(); }
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();

    PowerPanelStatusLine *m_states;
    PowerPanelStatusLine *m_alarms;
    PowerPanelStatusLine *m_status;
    SemicircleGauge *m_loadGauge;
    SemicircleGauge *m_batteryGauge;
    PowerPanelReadoutGrid *m_readouts;
};

} // namespace tamsorel
