/*
 * Shows the readouts worked out from an object's JSON and the current system values in a readout
 * grid inside a power panel card.
 */
#include "rendering/panels/blocks/custom_fields_card.h"

#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "services/power/field_binding.h"

#include <QVBoxLayout>

namespace tamsorel {

CustomFieldsCard::CustomFieldsCard(QWidget *parent) : PowerPanelCard(QStringLiteral("Custom fields"), {}, parent)
{
    setObjectName(QStringLiteral("power-panel-custom-fields"));
    m_grid = new PowerPanelReadoutGrid(this);
    body()->addWidget(m_grid);
}

void CustomFieldsCard::showFields(const QJsonObject &rawJson, const SystemValueMap &values)
{
    const auto readouts = customFieldReadouts(rawJson, values);
    m_grid->setItems(readouts);
    // The whole card hides when no readouts result.
    setVisible(!readouts.isEmpty());
}

} // namespace tamsorel
