#pragma once

#include "rendering/panels/equipment_panel.h"
#include "services/facility/ac_panel_logic.h"
#include "services/power/status_feed.h"

#include <QList>

class QVBoxLayout;

namespace tamsorel {

class AcAdditionalUnitCard;
class AcGlobalCard;
class AcPanelController;
class AcUnitDetailCard;
class AcUnitTile;
class PanelVisibility;
class PowerPanelConnectionBanner;
class PowerPanelHeading;
class PowerPanelText;

// The AC manager: the indoor units with their live state, the controls of
// the selected unit and the commands to all units. Polled while shown.
class AcPanel : public EquipmentPanel {
    Q_OBJECT
public:
    AcPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings = {},
        QWidget *parent = nullptr);

    AcPanelController &controller() const { return *m_controller; }
    // A configured unit's id or "additional:" + an additional unit's id.
    const std::optional<QString> &selectedKey() const { return m_selected; }
    void select(const QString &key);

protected:
    void panelObjectChanged() override;
    void systemValuesChanged() override { refreshView(); }

private:
    void rebuildTiles();
    void refreshView();
    std::optional<AcUnitConfig> selectedConfigured() const;

    AcPanelController *m_controller;
    QList<AdditionalAcUnit> m_additional;
    std::optional<QString> m_selected;
    PanelVisibility *m_visibility;
    PowerPanelHeading *m_heading;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelText *m_notConnected;
    PowerPanelText *m_commandError;
    QVBoxLayout *m_tileColumn;
    QList<AcUnitTile *> m_tiles;
    AcUnitDetailCard *m_detail;
    AcAdditionalUnitCard *m_additionalCard;
    AcGlobalCard *m_global;
};

} // namespace tamsorel
