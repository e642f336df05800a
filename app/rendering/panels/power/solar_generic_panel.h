/*
 * Declares a solar panel built on EquipmentPanel. It redraws its widgets through refreshView
 * whenever the live system values change, and it handles object changes in its own
 * panelObjectChanged. The widget types are only forward-declared here, so the header includes just
 * the base panel and RecentSamples, which is the one member held by value. Two static texts cover
 * the empty states of the history chart: no history source is bound, or no completed day has been
 * recorded yet.
 */
#pragma once

#include "rendering/panels/equipment_panel.h"
#include "services/power/recent_samples.h"

namespace tamsorel {

class EnergyHistoryChart;
class EnergyHistoryLoader;
class PowerHistoryBars;
class PowerPanelCard;
class PowerPanelConnectionBanner;
class PowerPanelHeading;
class PowerPanelStatusLine;
class PowerPanelTable;
class PowerPanelText;
class PowerPanelValueTile;
class SemicircleGauge;

// A solar array read through the object's field bindings: live production
// against the array's rating with its recent course, inverter performance,
// the strings and the grid side, and the daily production the gateway keeps.
class SolarGenericPanel : public EquipmentPanel {
    Q_OBJECT
public:
    static inline const QString kNoSourceText = QStringLiteral(
        "No history source configured - bind this object's own \"Solar production till date\" field under its properties.");
    static inline const QString kNoDaysText = QStringLiteral(
        "No completed days recorded yet - this chart fills in one bar at a time as each calendar day ends.");

    SolarGenericPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

    // Read-only access to the samples the panel holds by value; the reference stays valid only as
    // long as the panel exists.
    const RecentSamples &recentSamples() const { return m_samples; }

protected:
    void panelObjectChanged() override;
    // A change of system values needs only a redraw, while object changes go through the separate
    // panelObjectChanged override.
    void systemValuesChanged() override { refreshView(); }

private:
    void refreshView();
    void loadHistory();
    QWidget *buildLiveProduction();
    QWidget *buildPerformance();
    QWidget *buildLineVoltage();

    EnergyHistoryLoader *m_history;
    RecentSamples m_samples;
    PowerPanelHeading *m_heading;
    PowerPanelConnectionBanner *m_banner;
    PowerPanelValueTile *m_output;
    PowerPanelText *m_share;
    PowerHistoryBars *m_strip;
    PowerPanelValueTile *m_export;
    PowerPanelValueTile *m_selfConsumption;
    PowerPanelValueTile *m_dcInput;
    PowerPanelValueTile *m_inverterTemp;
    SemicircleGauge *m_efficiency;
    SemicircleGauge *m_irradiance;
    PowerPanelTable *m_strings;
    PowerPanelValueTile *m_today;
    PowerPanelValueTile *m_previousDay;
    PowerPanelValueTile *m_thisMonth;
    PowerPanelValueTile *m_total;
    PowerPanelCard *m_lineCard;
    QList<PowerPanelValueTile *> m_lines;
    PowerPanelStatusLine *m_frequency;
    PowerPanelStatusLine *m_powerFactor;
    PowerPanelStatusLine *m_reactive;
    EnergyHistoryChart *m_chart;
};

} // namespace tamsorel
