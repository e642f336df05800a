#pragma once

#include "models/genset_status.h"
#include "rendering/panels/equipment_panel.h"
#include "services/power/recent_samples.h"
#include "services/power/status_feed.h"

namespace tamsorel {

class PowerHistoryBars;
class PowerPanelButton;
class PowerPanelHeading;
class PowerPanelReadoutGrid;
class PowerPanelTable;
class PowerPanelText;
class PowerPanelValueTile;
class SemicircleGauge;

// A generator read through the object's field bindings, with the genset
// commands: output against its rating, recent output, the engine and the
// grid side. Every control rests while a command is out.
class GeneratorPanel : public EquipmentPanel {
    Q_OBJECT
public:
    GeneratorPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

    const RecentSamples &recentSamples() const { return m_samples; }

protected:
    void panelObjectChanged() override { refreshView(); }
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();
    QWidget *buildControls();
    QWidget *buildOutput();

    StatusFeed<GensetStatus> *m_commands;
    RecentSamples m_samples;
    PowerPanelText *m_error;
    PowerPanelHeading *m_heading;
    QList<PowerPanelButton *> m_buttons;
    PowerPanelButton *m_auto;
    PowerPanelButton *m_manual;
    PowerPanelText *m_sending;
    PowerPanelValueTile *m_power;
    PowerPanelText *m_share;
    PowerHistoryBars *m_strip;
    PowerPanelTable *m_phases;
    PowerPanelValueTile *m_statusCard;
    PowerPanelValueTile *m_modeCard;
    PowerPanelValueTile *m_alarmCard;
    SemicircleGauge *m_fuel;
    SemicircleGauge *m_oil;
    PowerPanelReadoutGrid *m_readouts;
};

} // namespace tamsorel
