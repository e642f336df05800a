/*
 * Declares the zones card with its start and toggle request signals, plus the cached list, built
 * flag and badge labels that let showZones avoid rebuilding rows.
 */
#pragma once

#include "models/watering_manager_config.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "services/facility/watering_status.h"

namespace tamsorel {

class PowerPanelText;

// The irrigation zones: name, state badge, default time, "Start" and
// "Enable"/"Disable" for each.
class IrrigationZonesCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit IrrigationZonesCard(QWidget *parent = nullptr);

    void showZones(const QList<WateringZone> &zones, const WateringStatus &status);

Q_SIGNALS:
    // zoneIndex is the row's position in the list last passed to showZones.
    void startRequested(const QString &zoneId, int zoneIndex);
    void toggleRequested(int zoneIndex);

private:
    void rebuild(const QList<WateringZone> &zones);

    QVBoxLayout *m_rows;
    QList<WateringZone> m_shown;
    bool m_built = false;
    QList<PowerPanelText *> m_badges;
};

} // namespace tamsorel
