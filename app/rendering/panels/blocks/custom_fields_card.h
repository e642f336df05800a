#pragma once

#include "rendering/panels/blocks/power_panel_card.h"
#include "services/live/system_values.h"

#include <QJsonObject>

namespace tamsorel {

class PowerPanelReadoutGrid;

// "Custom fields": the readings an installer added to a panel by system
// value id. Hidden while the object lists none.
class CustomFieldsCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit CustomFieldsCard(QWidget *parent = nullptr);

    void showFields(const QJsonObject &rawJson, const SystemValueMap &values);
    PowerPanelReadoutGrid *grid() const { return m_grid; }

private:
    PowerPanelReadoutGrid *m_grid;
};

} // namespace tamsorel
