#pragma once

#include <QString>

namespace tamsorel {

class EquipmentPanel;
class SmartObject;
struct CanvasServices;

using EquipmentPanelFactory = EquipmentPanel *(*)(const SmartObject &panel, const CanvasServices &services);

// The panel that draws a full-screen panel object of this type; null for a
// type whose panel is not built yet.
EquipmentPanelFactory equipmentPanelFor(const QString &type);

// The panel for this object: its own, or an empty frame with its title.
EquipmentPanel *createEquipmentPanel(const SmartObject &panel, const CanvasServices &services);

} // namespace tamsorel
