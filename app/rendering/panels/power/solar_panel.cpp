/*
 * Shows a solar inverter's status, polled from the gateway through a StatusFeed<SolarStatus>. The
 * constructor wires the feed to the gateway client when one exists, then stacks the page's widgets
 * in one column. Two connections drive updates: the feed's changed signal triggers a redraw, and
 * the panel's visibility switches polling on and off. refreshView rebuilds every widget from the
 * feed's latest status and error, and from the object's custom fields. Before the first answer the
 * status is empty, and each reading shows as unknown.
 */
#include "rendering/panels/power/solar_panel.h"

#include "rendering/panels/blocks/custom_fields_card.h"
#include "rendering/panels/blocks/panel_visibility.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "services/gateway/gateway_client.h"
#include "services/power/readout_format.h"

#include <QVBoxLayout>

namespace tamsorel {

namespace {

// Divides by 1000 and passes an empty reading through, so 2500 becomes 2.5; it turns watts into kW
// for the gauge and Wh into kWh for lifetime energy.
std::optional<double> kilo(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return *value / 1000;
}

} // namespace

SolarPanel::SolarPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings,
    QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // Without a gateway client, the fetch stays empty; the feed is still created so refreshView
    // always has a feed to read.
    StatusFeed<SolarStatus>::Fetch fetch;
    if (GatewayClient *client = this->services().client)
        fetch = [client] { return client->fetchSolarStatus(); };
    // The empty command means this panel sends no commands; the feed is parented to the panel and
    // deleted with it.
    m_feed = new StatusFeed<SolarStatus>(fetch, {}, timings, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(900, int(power_style::kPageMargin), this);
    layout->addWidget(page);
    QVBoxLayout *column = page->column();

    m_banner = new PowerPanelConnectionBanner;
    m_notConnected = new PowerPanelText(QStringLiteral("Solar inverter not connected."),
        power_style::labelFont(15, QFont::Medium), power_style::kAmber);
    m_notConnected->setObjectName(QStringLiteral("power-panel-not-connected"));
    m_state = new PowerPanelStatusLine(QStringLiteral("State"));
    m_state->setObjectName(QStringLiteral("solar-state"));

    auto *gaugeCard = new PowerPanelCard;
    m_gauge = new SemicircleGauge(180);
    m_gauge->setObjectName(QStringLiteral("solar-production-gauge"));
    m_gauge->setUnit(QStringLiteral("kW"));
    m_gauge->setCaption(QStringLiteral("Production"));
    gaugeCard->body()->addWidget(m_gauge, 0, Qt::AlignHCenter);

    auto *readoutCard = new PowerPanelCard;
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readoutCard->body()->addWidget(m_readouts);

    m_customFields = new CustomFieldsCard;
    // The list order is the top-to-bottom order on the page, and the trailing stretch keeps the
    // cards packed at the top.
    for (QWidget *widget : QList<QWidget *>{m_banner, m_notConnected, m_state, gaugeCard, readoutCard, m_customFields})
        column->addWidget(widget);
    column->addStretch(1);

    connect(m_feed, &StatusFeedBase::changed, this, &SolarPanel::refreshView);
    m_visibility = new PanelVisibility(this);
    // Polling follows visibility: shownChanged toggles the feed's active state, so the gateway is
    // queried only while the panel is shown.
    connect(m_visibility, &PanelVisibility::shownChanged, m_feed, &StatusFeedBase::setActive);
    // Fills the widgets from the feed's current state right away, rather than leaving them blank
    // until the first changed signal.
    refreshView();
}

void SolarPanel::refreshView()
{
    const std::optional<SolarStatus> &status = m_feed->status();
    // The error banner depends only on the feed's error, so it can show alongside the last known
    // status.
    m_banner->setVisible(m_feed->error().has_value());
    // Shown only when an answer exists and reports the adapter as disconnected; before any answer,
    // the notice stays hidden.
    m_notConnected->setVisible(status && !status->adapterConnected());
    const std::optional<QString> state = status ? status->stateText() : std::nullopt;
    m_state->setVisible(state.has_value());
    if (state)
        m_state->setValue(*state);

    // Before the first answer nothing is known; an answer without a power
    // reading means the inverter produces nothing.
    const std::optional<double> powerKw = status ? std::optional<double>(kilo(status->acPower()).value_or(0))
                                                 : std::nullopt;
    // With an answer of 4200 W, the gauge reads 4.2 against solarCapacityKw. With no answer, the
    // needle rests at 0, but the text is formatted from an empty value, so it shows the value as
    // unknown rather than as 0.
    m_gauge->setReading(powerKw.value_or(0), services().solarCapacityKw, power_style::kSolarGreen,
        formatReadout(powerKw, 1));

    // Calls the given SolarStatus reading through a member-function pointer, and yields empty
    // while no status has arrived.
    const auto get = [&](std::optional<double> (SolarStatus::*reading)() const) {
        return status ? (*status.*reading)() : std::nullopt;
    };
    m_readouts->setItems({
        {QStringLiteral("AC Voltage"), formatReadout(get(&SolarStatus::acVoltageAN), 1, QStringLiteral(" V"))},
        {QStringLiteral("AC Current"), formatReadout(get(&SolarStatus::acCurrentTotal), 1, QStringLiteral(" A"))},
        {QStringLiteral("AC Frequency"), formatReadout(get(&SolarStatus::acFrequency), 1, QStringLiteral(" Hz"))},
        {QStringLiteral("Power Factor"), formatReadout(get(&SolarStatus::acPowerFactor), 2)},
        {QStringLiteral("DC Voltage"), formatReadout(get(&SolarStatus::dcVoltage), 1, QStringLiteral(" V"))},
        {QStringLiteral("DC Current"), formatReadout(get(&SolarStatus::dcCurrent), 1, QStringLiteral(" A"))},
        {QStringLiteral("DC Power"), formatReadout(get(&SolarStatus::dcPower), 1, QStringLiteral(" W"))},
        {QStringLiteral("Cabinet Temperature"),
            formatReadout(get(&SolarStatus::cabinetTemperature), 0, QStringLiteral(" °C"))},
        {QStringLiteral("MPPT1 DC Power"), formatReadout(get(&SolarStatus::mppt1DcPower), 1, QStringLiteral(" W"))},
        {QStringLiteral("Lifetime Energy"),
            formatReadout(kilo(get(&SolarStatus::lifetimeActiveEnergyWh)), 1, QStringLiteral(" kWh"))},
    });
    // Custom fields are re-rendered on every refresh, so edits to the object's JSON or new system
    // values appear here too.
    m_customFields->showFields(panelObject().rawJson(), services().systemValues->map());
}

} // namespace tamsorel
