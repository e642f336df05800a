/*
 * Maps a panel object's type to a function that builds its panel, and builds an EmptyPanelFrame
 * for any type the table lacks, so callers always get a widget. Each entry is an instance of the
 * make template, which gives every panel class the same plain function-pointer signature.
 */
#include "rendering/panels/equipment_panels.h"

#include "models/smart_object.h"
#include "rendering/panels/empty_panel_frame.h"
#include "rendering/panels/facility/ac_panel.h"
#include "rendering/panels/facility/irrigation_panel.h"
#include "rendering/panels/power/energy_meter_panel.h"
#include "rendering/panels/power/generator_panel.h"
#include "rendering/panels/power/genset_panel.h"
#include "rendering/panels/power/grid_meter_panel.h"
#include "rendering/panels/power/solar_generic_panel.h"
#include "rendering/panels/power/solar_panel.h"
#include "rendering/panels/power/ups_generic_panel.h"
#include "rendering/panels/power/ups_panel.h"

#include <QHash>

namespace tamsorel {

namespace {

template <typename Panel>
EquipmentPanel *make(const SmartObject &panel, const CanvasServices &services)
{
    return new Panel(panel, services);
}

} // namespace

EquipmentPanelFactory equipmentPanelFor(const QString &type)
{
    // One row per panel type; which types are full-screen panels at all is
    // the layout's rule (isFullscreenPanelType).
    static const QHash<QString, EquipmentPanelFactory> panels = {
        {QStringLiteral("solar-panel"), &make<SolarPanel>},
        {QStringLiteral("solar-generic-panel"), &make<SolarGenericPanel>},
        {QStringLiteral("energy-meter"), &make<EnergyMeterPanel>},
        {QStringLiteral("grid-meter-panel"), &make<GridMeterPanel>},
        {QStringLiteral("ups-panel"), &make<UpsPanel>},
        {QStringLiteral("ups-generic-panel"), &make<UpsGenericPanel>},
        {QStringLiteral("genset-panel"), &make<GensetPanel>},
        {QStringLiteral("generator-panel"), &make<GeneratorPanel>},
        {QStringLiteral("ac-panel"), &make<AcPanel>},
        {QStringLiteral("irrigation-panel"), &make<IrrigationPanel>},
    };
    // A type not in the table, an empty one included, gives a null factory.
    return panels.value(type, nullptr);
}

EquipmentPanel *createEquipmentPanel(const SmartObject &panel, const CanvasServices &services)
{
    // A null factory falls through to the titled empty frame.
    if (const EquipmentPanelFactory factory = equipmentPanelFor(panel.type()))
        return factory(panel, services);
    return new EmptyPanelFrame(panel, services);
}

} // namespace tamsorel
