/*
 * Shows a UPS read through the gateway by a StatusFeed<UpsStatus>, which polls its status and also
 * sends command words. Each control button sends a fixed word through the feed. Whenever the feed
 * changes, refreshView redraws the mode, the alarm, the command in flight, the battery gauge, the
 * readouts and the custom fields. As on the solar panel, polling runs only while the panel is
 * shown, and refreshView copes with having no status yet by showing every reading as unknown.
 */
#include "rendering/panels/power/ups_panel.h"

#include "rendering/panels/blocks/custom_fields_card.h"
#include "rendering/panels/blocks/panel_visibility.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_connection_banner.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/alarm_colour.h"
#include "services/gateway/gateway_client.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

UpsPanel::UpsPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // Both callbacks stay empty when no gateway client is configured; the feed is still created,
    // so the panel renders.
    StatusFeed<UpsStatus>::Fetch fetch;
    StatusFeed<UpsStatus>::Command command;
    if (GatewayClient *client = this->services().client) {
        fetch = [client] { return client->fetchUpsStatus(); };
        // The command word is moved into the client call, which returns whatever sendUpsCommand
        // yields to the feed.
        command = [client](QString word) { return client->sendUpsCommand(std::move(word)); };
    }
    m_feed = new StatusFeed<UpsStatus>(fetch, command, timings, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(900, int(power_style::kPageMargin), this);
    layout->addWidget(page);

    m_banner = new PowerPanelConnectionBanner;
    m_notConnected = new PowerPanelText(QStringLiteral("UPS not connected."), power_style::labelFont(15, QFont::Medium),
        power_style::kAmber);
    m_notConnected->setObjectName(QStringLiteral("power-panel-not-connected"));

    auto *controls = new PowerPanelCard(QStringLiteral("UPS Controls"));
    m_mode = new PowerPanelStatusLine(QStringLiteral("Mode"));
    m_mode->setObjectName(QStringLiteral("ups-mode"));
    m_alarm = new PowerPanelStatusLine(QStringLiteral("Alarm"));
    m_alarm->setObjectName(QStringLiteral("ups-alarm"));
    m_sending = new PowerPanelText({}, power_style::labelFont(12, QFont::Medium), power_style::kCommandCyan);
    m_sending->setObjectName(QStringLiteral("power-panel-sending"));
    controls->body()->addWidget(m_mode);
    controls->body()->addWidget(m_alarm);
    controls->body()->addWidget(m_sending);
    // Each pair is a button label and the command word it sends. The word also names the button,
    // for example "ups-command-buzzeron". Each inner list becomes one row of buttons.
    const QList<QList<QPair<QString, QString>>> rows = {
        {{QStringLiteral("Buzzer On"), QStringLiteral("buzzeron")},
            {QStringLiteral("Buzzer Off"), QStringLiteral("buzzeroff")},
            {QStringLiteral("Battery Test"), QStringLiteral("batterytest")}},
        {{QStringLiteral("Alarm Reset"), QStringLiteral("alarmreset")}, {QStringLiteral("UPS Off"), QStringLiteral("off")}},
    };
    for (const auto &row : rows) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        for (const auto &[label, word] : row) {
            auto *button = new PowerPanelButton(label);
            button->setObjectName(QStringLiteral("ups-command-") + word);
            // Presses while a command is out are dropped by the feed; the
            // buttons stay enabled so the panel never looks frozen.
            connect(button, &QAbstractButton::clicked, m_feed, [feed = m_feed, word = word] { feed->sendCommand(word); });
            buttons->addWidget(button);
        }
        // The stretch keeps each row's buttons packed to the left.
        buttons->addStretch(1);
        controls->body()->addLayout(buttons);
    }
    controls->body()->addWidget(new PowerPanelText(
        QStringLiteral("Alarm Reset and UPS Off are Masterys-only per the JBUS protocol."), power_style::labelFont(12),
        power_style::kFaint));

    auto *gaugeCard = new PowerPanelCard;
    m_gauge = new SemicircleGauge(180);
    m_gauge->setObjectName(QStringLiteral("ups-battery-gauge"));
    m_gauge->setUnit(QStringLiteral("%"));
    m_gauge->setCaption(QStringLiteral("Battery Capacity"));
    gaugeCard->body()->addWidget(m_gauge, 0, Qt::AlignHCenter);

    auto *readoutCard = new PowerPanelCard;
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readoutCard->body()->addWidget(m_readouts);
    m_customFields = new CustomFieldsCard;

    // The list order is the top-to-bottom order on the page.
    for (QWidget *widget : QList<QWidget *>{m_banner, m_notConnected, controls, gaugeCard, readoutCard, m_customFields})
        page->column()->addWidget(widget);
    page->column()->addStretch(1);

    connect(m_feed, &StatusFeedBase::changed, this, &UpsPanel::refreshView);
    m_visibility = new PanelVisibility(this);
    // shownChanged toggles polling, so the UPS is queried only while the panel is visible.
    connect(m_visibility, &PanelVisibility::shownChanged, m_feed, &StatusFeedBase::setActive);
    // Draws the widgets from the feed's current state before its first changed signal.
    refreshView();
}

void UpsPanel::refreshView()
{
    const std::optional<UpsStatus> &status = m_feed->status();
    m_banner->setVisible(m_feed->error().has_value());
    // Hidden until an answer arrives; shown only when that answer reports the adapter as
    // disconnected.
    m_notConnected->setVisible(status && !status->adapterConnected());
    // Reads a text field through a member-function pointer, and yields empty while no status has
    // arrived.
    const auto text = [&](const std::optional<QString> &(UpsStatus::*field)() const) {
        return status ? (*status.*field)() : std::nullopt;
    };
    m_mode->setValue(text(&UpsStatus::mode).value_or(QStringLiteral("--")));
    const std::optional<QString> alarm = text(&UpsStatus::alarmText);
    // The colour comes from the optional alarm, so an absent alarm shows "--" in alarmColour's
    // empty-value colour.
    m_alarm->setValue(alarm.value_or(QStringLiteral("--")), alarmColour(alarm));
    const auto &word = m_feed->commandInFlight();
    m_sending->setVisible(word.has_value());
    // While the word "batterytest" is in flight, this reads "Sending batterytest..."; once no
    // command is in flight, the line is hidden and cleared.
    m_sending->setText(word ? QStringLiteral("Sending ") + *word + QStringLiteral("...") : QString());

    const auto get = [&](std::optional<double> (UpsStatus::*reading)() const) {
        return status ? (*status.*reading)() : std::nullopt;
    };
    const std::optional<double> battery = get(&UpsStatus::batteryCapacity);
    // Battery capacity is drawn on a fixed 0 to 100 scale; with no reading, the needle rests at 0
    // and the text shows as unknown.
    m_gauge->setReading(battery.value_or(0), 100, power_style::kAmber, formatReadout(battery, 0));
    // Only phase L1's per-phase readings are shown, under labels without a phase suffix, and the
    // row order is fixed.
    m_readouts->setItems({
        {QStringLiteral("Load"), formatReadout(get(&UpsStatus::loadPercentL1), 0, QStringLiteral(" %"))},
        {QStringLiteral("Load Total"), formatReadout(get(&UpsStatus::loadPercentTotal), 0, QStringLiteral(" %"))},
        {QStringLiteral("Output Voltage"), formatReadout(get(&UpsStatus::outputVoltageL1), 1, QStringLiteral(" V"))},
        {QStringLiteral("Output Current"), formatReadout(get(&UpsStatus::outputCurrentL1), 1, QStringLiteral(" A"))},
        {QStringLiteral("Output Frequency"), formatReadout(get(&UpsStatus::outputFrequency), 1, QStringLiteral(" Hz"))},
        {QStringLiteral("Output Power"), formatReadout(get(&UpsStatus::outputActivePower), 1, QStringLiteral(" kW"))},
        {QStringLiteral("Battery Voltage"), formatReadout(get(&UpsStatus::batteryVoltage), 1, QStringLiteral(" V"))},
        {QStringLiteral("Temperature"), formatReadout(get(&UpsStatus::temperature), 0, QStringLiteral(" °C"))},
        {QStringLiteral("Backup Time"), formatReadout(get(&UpsStatus::backupTimeRemaining), 0, QStringLiteral(" min"))},
        {QStringLiteral("Input Mains Voltage"),
            formatReadout(get(&UpsStatus::inputMainsVoltageL1), 1, QStringLiteral(" V"))},
        {QStringLiteral("Input Mains Frequency"),
            formatReadout(get(&UpsStatus::inputMainsFrequency), 1, QStringLiteral(" Hz"))},
    });
    // Custom fields are re-rendered on each refresh from the object's JSON and the current system
    // values.
    m_customFields->showFields(panelObject().rawJson(), services().systemValues->map());
}

} // namespace tamsorel
