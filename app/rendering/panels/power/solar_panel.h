#pragma once

#include "models/solar_status.h"
#include "rendering/panels/equipment_panel.h"
#include "services/power/status_feed.h"

namespace tamsorel {

class CustomFieldsCard;
class PanelVisibility;
class PowerPanelConnectionBanner;
class PowerPanelReadoutGrid;
class PowerPanelStatusLine;
class PowerPanelText;
class SemicircleGauge;

// A solar inverter as the gateway reads it: its production against the
// array's rating, and its AC and DC readings, polled while shown.
class SolarPanel : public EquipmentPanel {
    Q_OBJECT
public:
    SolarPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings = {},
        QWidget *parent = nullptr);

    StatusFeed<SolarStatus> &feed() const { return *m_feed; }

protected:
    void panelObjectChanged() override { refreshView(); }
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();

    StatusFeed<SolarStatus> *m_feed;
    PanelVisibility *m_visibility;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelText *m_notConnected;
    PowerPanelStatusLine *m_state;
    SemicircleGauge *m_gauge;
    PowerPanelReadoutGrid *m_readouts;
    CustomFieldsCard *m_customFields;
};

} // namespace tamsorel
