#pragma once

#include "models/ups_status.h"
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

// A UPS as the gateway's adapter reads it, with its controls (buzzer,
// battery test, alarm reset, switching off). Polled while shown; a command's
// returned status is shown at once.
class UpsPanel : public EquipmentPanel {
    Q_OBJECT
public:
    UpsPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings = {},
        QWidget *parent = nullptr);

    StatusFeed<UpsStatus> &feed() const { return *m_feed; }

protected:
    void panelObjectChanged() override { refreshView(); }
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();

    StatusFeed<UpsStatus> *m_feed;
    PanelVisibility *m_visibility;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelText *m_notConnected;
    PowerPanelStatusLine *m_mode;
    PowerPanelStatusLine *m_alarm;
    PowerPanelText *m_sending;
    SemicircleGauge *m_gauge;
    PowerPanelReadoutGrid *m_readouts;
    CustomFieldsCard *m_customFields;
};

} // namespace tamsorel
