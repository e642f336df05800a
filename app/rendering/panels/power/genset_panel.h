#pragma once

#include "models/genset_status.h"
#include "rendering/panels/equipment_panel.h"
#include "services/power/status_feed.h"

namespace tamsorel {

class PanelVisibility;
class PowerPanelConnectionBanner;
class PowerPanelReadoutGrid;
class PowerPanelStatusLine;
class PowerPanelText;
class SemicircleGauge;

// A genset as the gateway's controller adapter reads it, with its start,
// stop, test, mode and mute commands. Polled while shown; a command's
// returned status is shown at once.
class GensetPanel : public EquipmentPanel {
    Q_OBJECT
public:
    GensetPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings = {},
        QWidget *parent = nullptr);

    StatusFeed<GensetStatus> &feed() const { return *m_feed; }

protected:
    void panelObjectChanged() override { refreshView(); }

private:
    void refreshView();

    StatusFeed<GensetStatus> *m_feed;
    PanelVisibility *m_visibility;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelText *m_notConnected;
    PowerPanelStatusLine *m_mode;
    PowerPanelStatusLine *m_alarm;
    PowerPanelStatusLine *m_process;
    PowerPanelText *m_sending;
    SemicircleGauge *m_gauge;
    PowerPanelReadoutGrid *m_readouts;
};

} // namespace tamsorel
