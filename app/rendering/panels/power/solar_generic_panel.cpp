/*
 * Builds the generic solar array page and keeps it current from the object's field bindings, the
 * live system values and a daily energy history fetched through the gateway. The constructor wires
 * an EnergyHistoryLoader to the gateway client when there is one, then builds the heading, the
 * live-production and performance cards, four energy tiles, the line-voltage card and the daily
 * chart. After that it loads history and refreshes. refreshView reads each figure through a
 * FieldReader and records the instant production into m_samples for the recent strip. For the
 * energy tiles it prefers history over bound fields. History is requested only when the object
 * binds productionTillDate, and every loader change re-runs refreshView.
 */
#include "rendering/panels/power/solar_generic_panel.h"

#include "rendering/panels/blocks/energy_history_chart.h"
#include "rendering/panels/blocks/power_history_bars.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "services/gateway/gateway_client.h"
#include "services/live/system_values.h"
#include "services/power/energy_history_loader.h"
#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

// The binding that gates both the history request and the daily chart.
const QString kTillDate = QStringLiteral("productionTillDate");

double capacityOf(const SmartObject &object)
{
    // An array with no configured capacity is treated as 10 kWp, for the subtitle, the share text
    // and the strip scale.
    return object.solarCapacityKw().value_or(10);
}

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // Without auto-fill the palette's Window colour would not be painted, and the 1-pixel line
    // would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, power_style::kDivider);
    line->setPalette(palette);
    return line;
}

} // namespace

SolarGenericPanel::SolarGenericPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    EnergyHistoryLoader::Fetch fetch;
    // When the services carry no client, fetch stays an empty function.
    if (GatewayClient *client = this->services().client)
        fetch = [client](QString id) { return client->fetchSolarPanelHistory(std::move(id)); };
    m_history = new EnergyHistoryLoader(fetch, &EnergyHistory::fromSolarAnswer, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1880, 16, this);
    layout->addWidget(page);
    QVBoxLayout *column = page->column();

    m_heading = new PowerPanelHeading(QStringLiteral("Solar"));
    m_heading->setBadge(QStringLiteral("PRODUCING"));
    m_banner = new PowerPanelConnectionBanner;
    column->addWidget(m_heading);
    column->addWidget(m_banner);

    auto *row = new QHBoxLayout;
    row->setSpacing(int(power_style::kGap));
    row->addWidget(buildLiveProduction(), 3);
    // The live-production and performance cards share the row 3 to 2.
    row->addWidget(buildPerformance(), 2);
    column->addLayout(row);

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(int(power_style::kGap));
    m_today = new PowerPanelValueTile(QStringLiteral("Today"), 26, true);
    m_previousDay = new PowerPanelValueTile(QStringLiteral("Previous day"), 26, true);
    m_thisMonth = new PowerPanelValueTile(QStringLiteral("This month"), 26, true);
    m_total = new PowerPanelValueTile(QStringLiteral("Total till date"), 26, true);
    m_today->setObjectName(QStringLiteral("solar-today"));
    m_total->setObjectName(QStringLiteral("solar-total"));
    for (QWidget *tile : QList<QWidget *>{m_today, m_previousDay, m_thisMonth, m_total})
        tiles->addWidget(tile, 1);
    column->addLayout(tiles);
    column->addWidget(buildLineVoltage());

    auto *daily = new PowerPanelCard(QStringLiteral("Daily production"), QStringLiteral("kWh · last 14 days"));
    m_chart = new EnergyHistoryChart;
    m_chart->setObjectName(QStringLiteral("solar-daily-chart"));
    daily->body()->addWidget(m_chart);
    column->addWidget(daily);
    column->addStretch(1);

    // Connected before the first load so every loader change from then on redraws the page.
    connect(m_history, &EnergyHistoryLoader::changed, this, &SolarGenericPanel::refreshView);
    loadHistory();
    refreshView();
}

QWidget *SolarGenericPanel::buildLiveProduction()
{
    auto *card = new PowerPanelCard(QStringLiteral("Live production"), QStringLiteral("updated now"));
    auto *split = new QHBoxLayout;
    split->setSpacing(24);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    m_output = new PowerPanelValueTile(QStringLiteral("Output now"), 52, false);
    m_output->setObjectName(QStringLiteral("solar-output"));
    m_share = new PowerPanelText({}, power_style::labelFont(15), power_style::kFaint);
    m_share->setObjectName(QStringLiteral("solar-share"));
    m_strip = new PowerHistoryBars;
    m_strip->setObjectName(QStringLiteral("solar-recent-strip"));
    left->addWidget(m_output);
    left->addWidget(m_share);
    left->addStretch(1);
    left->addWidget(m_strip);
    split->addLayout(left, 1);

    auto *right = new QWidget;
    right->setFixedWidth(190);
    auto *readings = new QVBoxLayout(right);
    readings->setContentsMargins(0, 0, 0, 0);
    readings->setSpacing(10);
    m_export = new PowerPanelValueTile(QStringLiteral("Export to grid"), 18, false);
    m_selfConsumption = new PowerPanelValueTile(QStringLiteral("Self consumption"), 18, false);
    m_dcInput = new PowerPanelValueTile(QStringLiteral("DC input power"), 18, false);
    m_inverterTemp = new PowerPanelValueTile(QStringLiteral("Inverter temp"), 18, false);
    for (QWidget *tile : QList<QWidget *>{m_export, m_selfConsumption, m_dcInput, m_inverterTemp})
        readings->addWidget(tile);
    split->addWidget(right);
    card->body()->addLayout(split);
    return card;
}

QWidget *SolarGenericPanel::buildPerformance()
{
    auto *card = new PowerPanelCard(QStringLiteral("Performance"), QStringLiteral("live"));
    auto *gauges = new QHBoxLayout;
    m_efficiency = new SemicircleGauge(130);
    m_efficiency->setUnit(QStringLiteral("%"));
    m_efficiency->setCaption(QStringLiteral("Inverter efficiency"));
    m_irradiance = new SemicircleGauge(130);
    m_irradiance->setUnit(QStringLiteral("W/M²"));
    m_irradiance->setCaption(QStringLiteral("Irradiance"));
    gauges->addStretch(1);
    gauges->addWidget(m_efficiency);
    gauges->addSpacing(32);
    gauges->addWidget(m_irradiance);
    gauges->addStretch(1);
    card->body()->addLayout(gauges);
    // Rows are filled by refreshView, one per DC string that has a voltage or current.
    m_strings = new PowerPanelTable({QStringLiteral("STRING"), QStringLiteral("DC VOLTAGE"), QStringLiteral("DC CURRENT")});
    m_strings->setObjectName(QStringLiteral("solar-strings"));
    card->body()->addWidget(m_strings);
    card->body()->addStretch(1);
    return card;
}

QWidget *SolarGenericPanel::buildLineVoltage()
{
    m_lineCard = new PowerPanelCard(QStringLiteral("Line voltage"));
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(int(power_style::kGap));
    // m_lines holds L1 to L3 in order; refreshView addresses them as phase - 1.
    for (int phase = 1; phase <= 3; ++phase) {
        auto *tile = new PowerPanelValueTile(QStringLiteral("L") + QString::number(phase), 20, false);
        m_lines.append(tile);
        tiles->addWidget(tile, 1);
    }
    m_lineCard->body()->addLayout(tiles);
    m_lineCard->body()->addWidget(divider());
    auto *lines = new QHBoxLayout;
    m_frequency = new PowerPanelStatusLine(QStringLiteral("Grid frequency"));
    m_powerFactor = new PowerPanelStatusLine(QStringLiteral("Power factor"));
    m_reactive = new PowerPanelStatusLine(QStringLiteral("Reactive power"));
    for (QWidget *line : QList<QWidget *>{m_frequency, m_powerFactor, m_reactive})
        lines->addWidget(line, 1);
    m_lineCard->body()->addLayout(lines);
    return m_lineCard;
}

void SolarGenericPanel::panelObjectChanged()
{
    // A changed object may have a new id or new bindings, so history is reloaded before the
    // redraw.
    loadHistory();
    refreshView();
}

void SolarGenericPanel::loadHistory()
{
    // Without the array's own production counter the gateway keeps no days.
    if (panelObject().fieldBindings().contains(kTillDate))
        m_history->loadFor(panelObject().id());
}

void SolarGenericPanel::refreshView()
{
    const SmartObject &object = panelObject();
    const FieldReader field(object.fieldBindings(), services().systemValues->map());
    const double capacity = capacityOf(object);
    const auto production = field.number(QStringLiteral("productionInstantKw"));
    // Every refresh records a sample, including a missing one, since the optional is passed as is.
    m_samples.record(production);

    // Example: label "Roof", no capacity and description "East" give "Roof · 10 kWp · East". An
    // empty label or description is left out.
    QStringList subtitle;
    if (!object.label().isEmpty())
        subtitle.append(object.label());
    subtitle.append(formatFixed(capacity, 0) + QStringLiteral(" kWp"));
    if (const auto &description = object.panelDescription(); description && !description->isEmpty())
        subtitle.append(*description);
    m_heading->setSubtitle(subtitle.join(QStringLiteral(" · ")));
    // The banner stays visible for as long as the loader reports an error.
    m_banner->setVisible(m_history->error().has_value());

    m_output->setValue(formatReadout(production) + QStringLiteral(" kW"));
    m_share->setVisible(production.has_value());
    if (production) {
        // Example: 4.2 kW on 10 kWp gives 42%. Output of 12 kW clamps to 100%. A zero or negative
        // capacity gives 0% instead of dividing by zero.
        const double share = capacity > 0 ? std::clamp(*production / capacity, 0.0, 1.0) : 0.0;
        m_share->setText(formatRounded(share * 100) + QStringLiteral("% of ") + formatFixed(capacity, 0) +
                         QStringLiteral(" kWp"));
    }
    m_strip->setSamples(m_samples.samples(), capacity);
    m_export->setValue(formatReadout(field.number(QStringLiteral("exportToGrid"))) + QStringLiteral(" kW"),
        power_style::kGreen);
    m_selfConsumption->setValue(formatReadout(field.number(QStringLiteral("selfConsumption"))) + QStringLiteral(" kW"));
    m_dcInput->setValue(formatReadout(field.number(QStringLiteral("dcInputPowerKw"))) + QStringLiteral(" kW"));
    m_inverterTemp->setValue(formatReadout(field.number(QStringLiteral("inverterTempC"))) + QStringLiteral(" °C"));

    const auto efficiency = field.number(QStringLiteral("inverterEfficiencyPercent"));
    m_efficiency->setReading(efficiency.value_or(0), 100, power_style::kGreen, formatReadout(efficiency, 1));
    const auto irradiance = field.number(QStringLiteral("irradiance"));
    // Efficiency is scaled against 100 and irradiance against 1200. A missing reading puts the
    // needle at 0.
    m_irradiance->setReading(irradiance.value_or(0), 1200, power_style::kTeal, formatReadout(irradiance, 0));
    QList<PowerPanelTable::Row> strings;
    // Only strings 1 and 2 are considered; a string with neither voltage nor current is left out.
    // String 1 is teal and string 2 amber.
    for (int string = 1; string <= 2; ++string) {
        const QString prefix = QStringLiteral("string") + QString::number(string);
        const auto volts = field.number(prefix + QStringLiteral("DcVoltage"));
        const auto amps = field.number(prefix + QStringLiteral("DcCurrent"));
        if (!volts && !amps)
            continue;
        strings.append({QStringLiteral("String ") + QString::number(string),
            string == 1 ? power_style::kTeal : power_style::kAmber,
            {formatReadout(volts, 1, QStringLiteral(" V")), formatReadout(amps, 1, QStringLiteral(" A"))}});
    }
    m_strings->setRows(strings);

    const auto &history = m_history->history();
    const bool loading = m_history->isLoading();
    // A history value wins over a bound field. The tile shows as loading only while history loads
    // and neither source has a value. Example: history still loading with productionDaily bound to
    // 12 shows 12 at once.
    const auto energyTile = [&](PowerPanelValueTile *tile, std::optional<double> fromHistory,
                                std::optional<double> fromBinding) {
        const auto value = fromHistory ? fromHistory : fromBinding;
        tile->setLoading(loading && !value);
        tile->setValue(formatReadout(value, 0) + QStringLiteral(" kWh"));
    };
    energyTile(m_today, history ? history->today() : std::nullopt, field.number(QStringLiteral("productionDaily")));
    energyTile(m_previousDay, history ? history->previousDay() : std::nullopt,
        field.number(QStringLiteral("toGridPreviousDay")));
    // This month has no bound fallback; it comes only from history.
    energyTile(m_thisMonth, history ? history->currentMonth() : std::nullopt, std::nullopt);
    energyTile(m_total, history ? history->total() : std::nullopt, field.number(kTillDate));

    const auto frequency = field.number(QStringLiteral("gridFrequency"));
    // The same frequency reading fills both the card subtitle and the frequency status line.
    m_lineCard->setSubtitle(QStringLiteral("grid side · ") + formatReadout(frequency) + QStringLiteral(" Hz"));
    for (int phase = 1; phase <= 3; ++phase) {
        const QString n = QString::number(phase);
        // Each phase tile shows the line voltage and the current together, separated by spaces.
        m_lines.at(phase - 1)->setValue(formatReadout(field.number(QStringLiteral("lineVoltageL") + n), 1, QStringLiteral(" V")) +
                                        QStringLiteral("   ") +
                                        formatReadout(field.number(QStringLiteral("currentL") + n), 1, QStringLiteral(" A")));
    }
    m_frequency->setValue(formatReadout(frequency) + QStringLiteral(" Hz"));
    m_powerFactor->setValue(formatReadout(field.number(QStringLiteral("powerFactor")), 2));
    m_reactive->setValue(formatReadout(field.number(QStringLiteral("reactivePower"))) + QStringLiteral(" kVAr"));

    // Without the till-date binding no history is ever requested, so the chart is cleared and
    // shows kNoSourceText. Otherwise it shows any loaded bars, with "Loading..." while a load runs
    // and kNoDaysText after it.
    if (!object.fieldBindings().contains(kTillDate)) {
        m_chart->setBars({});
        m_chart->setMessage(kNoSourceText);
    } else {
        m_chart->setBars(history ? history->bars() : QList<EnergyHistoryBar>());
        m_chart->setMessage(loading ? QStringLiteral("Loading...") : kNoDaysText);
    }
}

} // namespace tamsorel
