/*
 * Builds a page of cards for the grid connection and fills it from the live system values whenever
 * the panel object or those values change. The constructor lays out a summary card (heading, grid
 * state, active power) beside a card holding the import and export gauges, then adds an energy
 * table, a readout grid and a custom-fields card below them. refreshView wraps the current value
 * map in GridMeterReadings and pushes formatted text into every widget. It keeps nothing between
 * calls, so each refresh rebuilds the table rows and the readout items from scratch.
 */
#include "rendering/panels/power/grid_meter_panel.h"

#include "rendering/panels/blocks/custom_fields_card.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "services/live/system_values.h"
#include "services/power/grid_meter_readings.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

GridMeterPanel::GridMeterPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);
    QVBoxLayout *column = page->column();

    auto *summary = new PowerPanelCard;
    // Created with no title; refreshView sets it from the object's label, with "Grid Meter" as the
    // fallback.
    m_heading = new PowerPanelHeading({});
    m_heading->setFixedHeight(44);
    m_state = new PowerPanelStatusLine(QStringLiteral("Grid"));
    m_state->setObjectName(QStringLiteral("grid-state"));
    m_activePower = new PowerPanelStatusLine(QStringLiteral("Active Power"));
    for (QWidget *widget : QList<QWidget *>{m_heading, m_state, m_activePower})
        summary->body()->addWidget(widget);

    auto *gaugeCard = new PowerPanelCard;
    auto *gauges = new QHBoxLayout;
    m_import = new SemicircleGauge(130);
    m_import->setObjectName(QStringLiteral("grid-import-gauge"));
    m_import->setUnit(QStringLiteral("kW"));
    m_import->setCaption(QStringLiteral("Import (from grid)"));
    m_export = new SemicircleGauge(130);
    m_export->setObjectName(QStringLiteral("grid-export-gauge"));
    m_export->setUnit(QStringLiteral("kW"));
    m_export->setCaption(QStringLiteral("Export (to grid)"));
    gauges->addStretch(1);
    gauges->addWidget(m_import);
    gauges->addSpacing(48);
    gauges->addWidget(m_export);
    gauges->addStretch(1);
    gaugeCard->body()->addLayout(gauges);

    auto *top = new QHBoxLayout;
    top->setSpacing(int(power_style::kGap));
    // Both cards get stretch factor 1, so the summary and the gauges split the row's width
    // equally.
    top->addWidget(summary, 1);
    top->addWidget(gaugeCard, 1);
    column->addLayout(top);

    auto *energy = new PowerPanelCard(QStringLiteral("Energy"));
    m_energy = new PowerPanelTable({QString(), QStringLiteral("CONSUMED"), QStringLiteral("GENERATED")});
    m_energy->setObjectName(QStringLiteral("grid-energy"));
    // The first column holds the row labels and gets no colour. The consumed and generated
    // headings reuse the orange and green of the import and export gauges.
    m_energy->setHeadingColours({QColor(), power_style::kGridOrange, power_style::kGreen});
    energy->body()->addWidget(m_energy);
    column->addWidget(energy);

    auto *readoutCard = new PowerPanelCard;
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readoutCard->body()->addWidget(m_readouts);
    column->addWidget(readoutCard);
    m_customFields = new CustomFieldsCard;
    column->addWidget(m_customFields);
    // The trailing stretch keeps the cards packed at the top when the page is taller than its
    // content.
    column->addStretch(1);
    // Filled once here so the widgets show data before the first change notification arrives.
    refreshView();
}

void GridMeterPanel::refreshView()
{
    const SmartObject &object = panelObject();
    const SystemValueMap &values = services().systemValues->map();
    const GridMeterReadings grid(values);

    m_heading->setTitle(object.label().isEmpty() ? QStringLiteral("Grid Meter") : object.label());
    const auto state = grid.state();
    // Importing is drawn orange and exporting green, matching the gauges. Any other state gets a
    // default-constructed QColor.
    const QColor stateColour = state == GridMeterReadings::State::Importing   ? power_style::kGridOrange
                               : state == GridMeterReadings::State::Exporting ? power_style::kGreen
                                                                               : QColor();
    m_state->setValue(GridMeterReadings::stateText(state), stateColour);
    m_activePower->setValue(formatReadout(grid.value(QStringLiteral("activePower")), 2, QStringLiteral(" kW")));

    const auto imported = grid.importPower();
    const auto exported = grid.exportPower();
    // A missing reading counts as 0, both for the needle and for the scale gaugeMax picks. The
    // label text is formatted from the optional itself rather than from the 0 fallback.
    m_import->setReading(imported.value_or(0), GridMeterReadings::gaugeMax(imported.value_or(0)),
        power_style::kGridOrange, formatReadout(imported, 2));
    m_export->setReading(exported.value_or(0), GridMeterReadings::gaugeMax(exported.value_or(0)), power_style::kGreen,
        formatReadout(exported, 2));

    // Builds one energy row: the period label, no colour, then the consumed and generated counters
    // read under the two given keys, each with one decimal in kWh.
    const auto energyRow = [&](const QString &label, const QString &consumed, const QString &generated) {
        return PowerPanelTable::Row{label, {},
            {formatReadout(grid.value(consumed), 1, QStringLiteral(" kWh")),
                formatReadout(grid.value(generated), 1, QStringLiteral(" kWh"))}};
    };
    // Five rows in a fixed order, from today through yesterday, this month and last month to the
    // lifetime totals.
    m_energy->setRows({
        energyRow(QStringLiteral("Today"), QStringLiteral("consumedDay"), QStringLiteral("generatedDay")),
        energyRow(QStringLiteral("Yesterday"), QStringLiteral("consumedPrevDay"), QStringLiteral("generatedPrevDay")),
        energyRow(QStringLiteral("This month"), QStringLiteral("consumedMonth"), QStringLiteral("generatedMonth")),
        energyRow(QStringLiteral("Last month"), QStringLiteral("consumedPrevMonth"), QStringLiteral("generatedPrevMonth")),
        energyRow(QStringLiteral("Total"), QStringLiteral("consumedTotal"), QStringLiteral("generatedTotal")),
    });

    ReadoutItems items;
    // Phase 1 is always listed; phases 2 and 3 only when the meter reports them. Keys and labels
    // get the phase number appended, e.g. "voltageL2" is shown as "Voltage L2". A single-phase
    // meter yields Voltage L1 and Current L1, then Frequency and Power Factor, which is four
    // items. A three-phase meter yields eight.
    const auto perShownPhase = [&](const QString &label, const QString &key, int decimals, const QString &unit) {
        for (int phase = 1; phase <= 3; ++phase) {
            if (phase > 1 && !grid.showsPhase(phase))
                continue;
            const QString n = QString::number(phase);
            items.append({label + n, formatReadout(grid.value(key + n), decimals, unit)});
        }
    };
    perShownPhase(QStringLiteral("Voltage L"), QStringLiteral("voltageL"), 1, QStringLiteral(" V"));
    perShownPhase(QStringLiteral("Current L"), QStringLiteral("currentL"), 2, QStringLiteral(" A"));
    items.append({QStringLiteral("Frequency"), formatReadout(grid.value(QStringLiteral("frequency")), 1, QStringLiteral(" Hz"))});
    items.append({QStringLiteral("Power Factor"), formatReadout(grid.value(QStringLiteral("powerFactor")), 2)});
    m_readouts->setItems(items);
    // The custom fields are resolved against the same value map as the rest of this refresh.
    m_customFields->showFields(object.rawJson(), values);
}

} // namespace tamsorel
