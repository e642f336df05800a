#pragma once

#include "rendering/panels/equipment_panel.h"
#include "services/facility/irrigation_controller.h"

#include <QTimer>

namespace tamsorel {

class IrrigationProgramsCard;
class IrrigationZonesCard;
class PanelVisibility;
class PowerPanelButton;
class PowerPanelHeading;
class PowerPanelStatusLine;
class PowerPanelText;
class ScheduleEditorDialog;
class WateringHistoryChart;
class WateringStatusCard;

// The irrigation controller: live watering status, programs and zones to
// start, stop, enable and edit, and the rain delay. Every change is saved to
// the gateway at once; an accepted one goes back to the dashboard's project.
class IrrigationPanel : public EquipmentPanel {
    Q_OBJECT
public:
    IrrigationPanel(const SmartObject &panel, const CanvasServices &services, IrrigationTimings timings = {},
        QWidget *parent = nullptr);

    IrrigationController &controller() const { return *m_controller; }
    // Opens the programs editor (also what "Edit schedule" does).
    ScheduleEditorDialog *openScheduleEditor();

private:
    void refreshView();
    void stepRainDelay(int step);

    IrrigationController *m_controller;
    PanelVisibility *m_visibility;
    QTimer m_tick;
    PowerPanelHeading *m_heading;
    PowerPanelText *m_statusError;
    WateringStatusCard *m_firstCard;
    WateringStatusCard *m_secondCard;
    WateringHistoryChart *m_history;
    PowerPanelButton *m_mainToggle;
    PowerPanelStatusLine *m_scheduleLine;
    PowerPanelStatusLine *m_pumpLine;
    PowerPanelStatusLine *m_rainDetectionLine;
    PowerPanelText *m_rainLine;
    PowerPanelText *m_rainDelay;
    int m_shownRainDelay = -1;
    IrrigationProgramsCard *m_programs;
    IrrigationZonesCard *m_zones;
};

} // namespace tamsorel
