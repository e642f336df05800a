/*
 * Base of the full-screen panels: it keeps the panel object and the completed services, and
 * forwards every system-value change to systemValuesChanged.
 */
#include "rendering/panels/equipment_panel.h"

#include "services/live/system_values.h"

namespace tamsorel {

EquipmentPanel::EquipmentPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : QWidget(parent), m_panel(panel), m_services(CanvasServices::completed(services))
{
    connect(m_services.systemValues.get(), &SystemValues::changed, this, [this] { systemValuesChanged(); });
}

void EquipmentPanel::setPanelObject(const SmartObject &panel)
{
    // An object that shares data with the held one is treated as unchanged, so panelObjectChanged
    // is not called.
    if (panel.sharesDataWith(m_panel))
        return;
    m_panel = panel;
    panelObjectChanged();
}

} // namespace tamsorel
