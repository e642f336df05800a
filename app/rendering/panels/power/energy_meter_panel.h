#pragma once

#include "rendering/panels/equipment_panel.h"
#include "services/power/recent_samples.h"

namespace tamsorel {

class EnergyHistoryChart;
class EnergyHistoryLoader;
class PowerHistoryBars;
class PowerPanelConnectionBanner;
class PowerPanelHeading;
class PowerPanelTable;
class PowerPanelValueTile;
class PhaseShareBars;
class SemicircleGauge;

// An energy meter read through the object's field bindings: per-phase
// voltage, current and load with each phase's share, supply quality, the
// active load with its recent course, and the monthly consumption the
// gateway keeps.
class EnergyMeterPanel : public EquipmentPanel {
    Q_OBJECT
public:
    static inline const QString kNoSourceText =
        QStringLiteral("No history source configured - set one under this object's own properties.");
    static inline const QString kNoMonthsText = QStringLiteral(
        "No completed months recorded yet - this chart fills in one bar at a time as each calendar month ends.");

    EnergyMeterPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

    const RecentSamples &recentSamples() const { return m_samples; }

protected:
    void panelObjectChanged() override;
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();
    void loadHistory();
    bool hasHistorySource() const;

    EnergyHistoryLoader *m_history;
    RecentSamples m_samples;
    PowerPanelHeading *m_heading;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelTable *m_phases;
    PhaseShareBars *m_shares;
    SemicircleGauge *m_frequency;
    SemicircleGauge *m_powerFactor;
    SemicircleGauge *m_load;
    PowerHistoryBars *m_strip;
    PowerPanelValueTile *m_currentMonth;
    PowerPanelValueTile *m_previousMonth;
    PowerPanelValueTile *m_total;
    EnergyHistoryChart *m_chart;
};

} // namespace tamsorel
