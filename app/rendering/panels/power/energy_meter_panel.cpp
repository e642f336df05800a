/*
 * Builds the energy meter page. Live readings come from the object's field bindings resolved
 * against the current system values. Monthly figures come from an EnergyHistoryLoader that fetches
 * through the gateway client. refreshView rewrites every widget from those two sources. It runs at
 * construction, whenever system values change, whenever the loader signals a change, and after
 * panelObjectChanged has reloaded history. Each run records the total load into m_samples, and
 * their peak sets the scale of the load gauge and the strip.
 */
#include "rendering/panels/power/energy_meter_panel.h"

#include "rendering/panels/blocks/energy_history_chart.h"
#include "rendering/panels/blocks/power_history_bars.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/phase_share_bars.h"
#include "services/gateway/gateway_client.h"
#include "services/live/system_values.h"
#include "services/power/energy_history_loader.h"
#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tamsorel {

namespace {

// Colours for L1, L2 and L3 in that order. refreshView indexes this list with phase - 1 for phases
// 1 to 3.
const QList<QColor> &phaseColours()
{
    static const QList<QColor> colours = {power_style::kTeal, power_style::kGreen, power_style::kPhaseAmber};
    return colours;
}

bool isThreePhase(const SmartObject &object)
{
    // The parsed field defaults to "single"; a meter that never says counts
    // as three-phase, so the raw entry decides.
    const QJsonValue phase = object.rawJson().value(QLatin1StringView("phaseType"));
    // Only a missing entry, a null entry or the string "three" counts as three-phase. Anything
    // else, including a non-string value, means single-phase.
    return phase.isUndefined() || phase.isNull() || phase.toString() == QLatin1StringView("three");
}

} // namespace

EnergyMeterPanel::EnergyMeterPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // The fetch function stays empty without a gateway client.
    EnergyHistoryLoader::Fetch fetch;
    if (GatewayClient *client = this->services().client)
        fetch = [client](QString id) { return client->fetchEnergyMeterHistory(std::move(id)); };
    // Answers are parsed by EnergyHistory::fromMeterAnswer. The loader is a Qt child of the panel,
    // so it is deleted with it.
    m_history = new EnergyHistoryLoader(fetch, &EnergyHistory::fromMeterAnswer, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1880, int(power_style::kPageMargin), this);
    layout->addWidget(page);
    QVBoxLayout *column = page->column();

    m_heading = new PowerPanelHeading(QStringLiteral("Energy meter"));
    m_banner = new PowerPanelConnectionBanner;
    column->addWidget(m_heading);
    column->addWidget(m_banner);

    auto *row = new QHBoxLayout;
    row->setSpacing(int(power_style::kGap));
    auto *phasesCard = new PowerPanelCard(QStringLiteral("Phase measurements"), QStringLiteral("L-N"));
    m_phases = new PowerPanelTable(
        {QStringLiteral("PHASE"), QStringLiteral("VOLTAGE"), QStringLiteral("CURRENT"), QStringLiteral("LOAD")});
    m_phases->setObjectName(QStringLiteral("meter-phases"));
    m_shares = new PhaseShareBars;
    m_shares->setObjectName(QStringLiteral("meter-shares"));
    phasesCard->body()->addWidget(m_phases);
    phasesCard->body()->addWidget(m_shares);
    phasesCard->body()->addStretch(1);
    // Stretch factors 3 and 2 give the phase card three fifths of the row and the side column two
    // fifths.
    row->addWidget(phasesCard, 3);

    auto *side = new QVBoxLayout;
    side->setSpacing(int(power_style::kGap));
    auto *quality = new PowerPanelCard(QStringLiteral("Supply quality"), QStringLiteral("live"));
    auto *gauges = new QHBoxLayout;
    m_frequency = new SemicircleGauge(130);
    m_frequency->setUnit(QStringLiteral("HZ"));
    m_frequency->setCaption(QStringLiteral("Frequency"));
    m_powerFactor = new SemicircleGauge(130);
    m_powerFactor->setUnit(QStringLiteral("PF"));
    m_powerFactor->setCaption(QStringLiteral("Power factor"));
    gauges->addStretch(1);
    gauges->addWidget(m_frequency);
    gauges->addSpacing(32);
    gauges->addWidget(m_powerFactor);
    gauges->addStretch(1);
    quality->body()->addLayout(gauges);
    auto *active = new PowerPanelCard(QStringLiteral("Active load"), QStringLiteral("live"));
    m_load = new SemicircleGauge(180);
    m_load->setObjectName(QStringLiteral("meter-load-gauge"));
    m_load->setUnit(QStringLiteral("kW"));
    m_load->setCaption(QStringLiteral("Total load"));
    m_strip = new PowerHistoryBars;
    active->body()->addWidget(m_load, 0, Qt::AlignHCenter);
    active->body()->addWidget(m_strip);
    side->addWidget(quality);
    side->addWidget(active);
    row->addLayout(side, 2);
    column->addLayout(row);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(int(power_style::kGap));
    m_currentMonth = new PowerPanelValueTile(QStringLiteral("Current month"), 26, true);
    m_previousMonth = new PowerPanelValueTile(QStringLiteral("Previous month"), 26, true);
    m_total = new PowerPanelValueTile(QStringLiteral("Total till date"), 26, true);
    m_currentMonth->setObjectName(QStringLiteral("meter-current-month"));
    for (QWidget *tile : QList<QWidget *>{m_currentMonth, m_previousMonth, m_total})
        tiles->addWidget(tile, 1);
    column->addLayout(tiles);

    auto *monthly = new PowerPanelCard(QStringLiteral("Monthly consumption"), QStringLiteral("kWh · last 12 months"));
    m_chart = new EnergyHistoryChart;
    m_chart->setObjectName(QStringLiteral("meter-monthly-chart"));
    monthly->body()->addWidget(m_chart);
    column->addWidget(monthly);
    column->addStretch(1);

    // The loader is connected before loadHistory, so any change it signals reaches refreshView.
    // The direct refreshView call draws the page even when there is no history source and nothing
    // is fetched.
    connect(m_history, &EnergyHistoryLoader::changed, this, &EnergyMeterPanel::refreshView);
    loadHistory();
    refreshView();
}

bool EnergyMeterPanel::hasHistorySource() const
{
    // A source counts only when it is a non-empty string. A missing key or a non-string value
    // means no source: nothing is loaded and the chart shows kNoSourceText.
    const QJsonValue source = panelObject().energyHistorySource().value(QLatin1StringView("source"));
    return source.isString() && !source.toString().isEmpty();
}

void EnergyMeterPanel::panelObjectChanged()
{
    // History is reloaded first so the redraw uses the object's current id and source.
    loadHistory();
    refreshView();
}

void EnergyMeterPanel::loadHistory()
{
    if (hasHistorySource())
        m_history->loadFor(panelObject().id());
}

void EnergyMeterPanel::refreshView()
{
    const SmartObject &object = panelObject();
    // Each field name resolves through the object's bindings to an optional value. formatReadout
    // renders that value, whether present or empty.
    const FieldReader field(object.fieldBindings(), services().systemValues->map());
    const auto totalLoad = field.number(QStringLiteral("totalLoad"));
    // Every refresh records the reading, so the strip and the gauge scale follow all readings this
    // panel has seen.
    m_samples.record(totalLoad);

    QStringList subtitle;
    if (!object.label().isEmpty())
        subtitle.append(object.label());
    if (const auto &description = object.meterDescription(); description && !description->isEmpty())
        subtitle.append(*description);
    // Only non-empty parts are joined. For example, a label and a description give "label ·
    // description", and a label alone appears with no separator.
    m_heading->setSubtitle(subtitle.join(QStringLiteral(" · ")));
    // The banner reflects only a history fetch error, not the live readings.
    m_banner->setVisible(m_history->error().has_value());

    const bool threePhase = isThreePhase(object);
    QList<PowerPanelTable::Row> rows;
    QList<std::optional<double>> loads;
    // Three-phase meters get rows L1 to L3, and single-phase meters get only L1. A Total row,
    // marked by its trailing true, is always appended.
    for (int phase = 1; phase <= (threePhase ? 3 : 1); ++phase) {
        const QString n = QString::number(phase);
        const auto load = field.number(QStringLiteral("loadL") + n);
        loads.append(load);
        rows.append({QStringLiteral("L") + n, phaseColours().at(phase - 1),
            {formatReadout(field.number(QStringLiteral("voltageL") + n), 1, QStringLiteral(" V")),
                formatReadout(field.number(QStringLiteral("currentL") + n), 1, QStringLiteral(" A")),
                formatReadout(load, 3, QStringLiteral(" kW"))}});
    }
    rows.append({QStringLiteral("Total"), {},
        {formatReadout(field.number(QStringLiteral("totalVoltage")), 1, QStringLiteral(" V")),
            formatReadout(field.number(QStringLiteral("totalCurrent")), 1, QStringLiteral(" A")),
            formatReadout(totalLoad, 3, QStringLiteral(" kW"))},
        true});
    m_phases->setRows(rows);
    // Single-phase meters show no share bars. Three-phase shares come from the three phase loads,
    // coloured to match their rows.
    m_shares->setShares(threePhase ? PhaseShareBars::sharesOf(loads, phaseColours()) : QList<PhaseShareBars::Share>());

    const auto frequency = field.number(QStringLiteral("frequency"));
    // The frequency gauge's full scale is 55 and the power factor's is 1. A missing reading draws
    // at 0, and its label is formatReadout's text for an empty value.
    m_frequency->setReading(frequency.value_or(0), 55, power_style::kTeal, formatReadout(frequency, 2));
    const auto powerFactor = field.number(QStringLiteral("powerFactor"));
    m_powerFactor->setReading(powerFactor.value_or(0), 1, power_style::kGreen, formatReadout(powerFactor, 2));
    // With samples 1.2, 3.4 and 2.0, the scale is 3.4. With no samples it is the current load, or
    // 0 when that is missing. The floor of 0.05 keeps the scale above zero, even when every sample
    // is 0.
    double scale = totalLoad.value_or(0);
    if (!m_samples.samples().isEmpty())
        scale = *std::max_element(m_samples.samples().cbegin(), m_samples.samples().cend());
    scale = std::max(scale, 0.05);
    m_load->setReading(totalLoad.value_or(0), scale, power_style::kTeal, formatReadout(totalLoad, 3));
    m_strip->setSamples(m_samples.samples(), scale);

    const auto &history = m_history->history();
    const bool loading = m_history->isLoading();
    // Each tile prefers the gateway history's value and falls back to the bound override field.
    // The loading mark shows only while a fetch is running and neither source has a value.
    const auto energyTile = [&](PowerPanelValueTile *tile, std::optional<double> fromHistory, const QString &override) {
        const auto value = fromHistory ? fromHistory : field.number(override);
        tile->setLoading(loading && !value);
        tile->setValue(formatReadout(value, 0) + QStringLiteral(" kWh"));
    };
    energyTile(m_currentMonth, history ? history->currentMonth() : std::nullopt,
        QStringLiteral("currentMonthKwhOverride"));
    energyTile(m_previousMonth, history ? history->previousMonth() : std::nullopt,
        QStringLiteral("previousMonthKwhOverride"));
    energyTile(m_total, history ? history->total() : std::nullopt, QStringLiteral("totalTillDateKwhOverride"));

    // Without a source, the chart is emptied and explains why. With a source, it shows whatever
    // bars the history holds. Its message reads "Loading..." during a fetch and kNoMonthsText
    // otherwise.
    if (!hasHistorySource()) {
        m_chart->setBars({});
        m_chart->setMessage(kNoSourceText);
    } else {
        m_chart->setBars(history ? history->bars() : QList<EnergyHistoryBar>());
        m_chart->setMessage(loading ? QStringLiteral("Loading...") : kNoMonthsText);
    }
}

} // namespace tamsorel
