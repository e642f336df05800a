#include "rendering/panels/equipment_panels.h"

#include "models/smart_object.h"
#include "rendering/panels/empty_panel_frame.h"

#include <QHash>

namespace tamsorel {

EquipmentPanelFactory equipmentPanelFor(const QString &type)
{
    // One row per panel type; which types are full-screen panels at all is
    // the layout's rule (isFullscreenPanelType).
    static const QHash<QString, EquipmentPanelFactory> panels = {
    };
    return panels.value(type, nullptr);
}

EquipmentPanel *createEquipmentPanel(const SmartObject &panel, const CanvasServices &services)
{
    if (const EquipmentPanelFactory factory = equipmentPanelFor(panel.type()))
        return factory(panel, services);
    return new EmptyPanelFrame(panel, services);
}

} // namespace tamsorel
