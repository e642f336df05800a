/*
 * Builds the genset page from a StatusFeed that fetches GensetStatus and sends commands through
 * the gateway client, using the timings passed in. refreshView reads the feed's latest status,
 * error and in-flight command. It then rewrites the banner, the status lines, the power gauge and
 * the readout grid. It runs at construction and on every change the feed signals.
 * PanelVisibility's shownChanged sets the feed's active state, so the feed's activity follows
 * whether the panel is shown.
 */
#include "rendering/panels/power/genset_panel.h"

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

GensetPanel::GensetPanel(const SmartObject &panel, const CanvasServices &services, StatusFeedTimings timings,
    QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    StatusFeed<GensetStatus>::Fetch fetch;
    StatusFeed<GensetStatus>::Command command;
    // Both functions stay empty without a gateway client.
    if (GatewayClient *client = this->services().client) {
        fetch = [client] { return client->fetchGensetStatus(); };
        command = [client](QString word) { return client->sendGensetCommand(std::move(word)); };
    }
    // The feed is a Qt child of the panel and is deleted with it.
    m_feed = new StatusFeed<GensetStatus>(fetch, command, timings, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);

    m_banner = new PowerPanelConnectionBanner;
    m_notConnected = new PowerPanelText(QStringLiteral("Genset controller not connected."),
        power_style::labelFont(15, QFont::Medium), power_style::kAmber);
    m_notConnected->setObjectName(QStringLiteral("power-panel-not-connected"));

    auto *controls = new PowerPanelCard;
    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(10);
    headingRow->addWidget(new PowerPanelText(QStringLiteral("Genset Controls"), power_style::labelFont(17, QFont::DemiBold),
        power_style::kText), 1, Qt::AlignVCenter);
    // Pairs each button label with its command word; the Auto button sends "automatic".
    const QList<QPair<QString, QString>> commands = {
        {QStringLiteral("Start"), QStringLiteral("start")}, {QStringLiteral("Stop"), QStringLiteral("stop")},
        {QStringLiteral("Test"), QStringLiteral("test")}, {QStringLiteral("Manual"), QStringLiteral("manual")},
        {QStringLiteral("Auto"), QStringLiteral("automatic")}, {QStringLiteral("Mute"), QStringLiteral("mute")},
    };
    for (const auto &[label, word] : commands) {
        auto *button = new PowerPanelButton(label);
        button->setObjectName(QStringLiteral("genset-command-") + word);
        // The feed is the connection's context, so the connection ends if the feed goes. word is
        // copied because the structured binding refers into a local list that ends with the
        // constructor. These buttons are never disabled; only the sending line shows a command in
        // flight.
        connect(button, &QAbstractButton::clicked, m_feed, [feed = m_feed, word = word] { feed->sendCommand(word); });
        headingRow->addWidget(button);
    }
    controls->body()->addLayout(headingRow);
    m_mode = new PowerPanelStatusLine(QStringLiteral("Mode"));
    m_mode->setObjectName(QStringLiteral("genset-mode"));
    m_alarm = new PowerPanelStatusLine(QStringLiteral("Alarm"));
    m_alarm->setObjectName(QStringLiteral("genset-alarm"));
    m_process = new PowerPanelStatusLine(QStringLiteral("Status"));
    m_sending = new PowerPanelText({}, power_style::labelFont(12, QFont::Medium), power_style::kCommandCyan);
    m_sending->setObjectName(QStringLiteral("power-panel-sending"));
    for (QWidget *line : QList<QWidget *>{m_mode, m_alarm, m_process, m_sending})
        controls->body()->addWidget(line);

    auto *gaugeCard = new PowerPanelCard;
    m_gauge = new SemicircleGauge(180);
    m_gauge->setObjectName(QStringLiteral("genset-power-gauge"));
    m_gauge->setUnit(QStringLiteral("kW"));
    m_gauge->setCaption(QStringLiteral("Power Consumption"));
    gaugeCard->body()->addWidget(m_gauge, 0, Qt::AlignHCenter);

    auto *readoutCard = new PowerPanelCard;
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readoutCard->body()->addWidget(m_readouts);

    for (QWidget *widget : QList<QWidget *>{m_banner, m_notConnected, controls, gaugeCard, readoutCard})
        page->column()->addWidget(widget);
    page->column()->addStretch(1);

    connect(m_feed, &StatusFeedBase::changed, this, &GensetPanel::refreshView);
    // shownChanged's value goes straight to the feed's setActive.
    m_visibility = new PanelVisibility(this);
    connect(m_visibility, &PanelVisibility::shownChanged, m_feed, &StatusFeedBase::setActive);
    refreshView();
}

void GensetPanel::refreshView()
{
    const std::optional<GensetStatus> &status = m_feed->status();
    m_banner->setVisible(m_feed->error().has_value());
    // Shown only when a status has arrived and reports its adapter disconnected. With no status
    // yet, the line stays hidden.
    m_notConnected->setVisible(status && !status->adapterConnected());
    // Calls the given GensetStatus getter when a status exists, and returns empty otherwise.
    // Before the first fetch, every line therefore falls back to its placeholder.
    const auto text = [&](const std::optional<QString> &(GensetStatus::*field)() const) {
        return status ? (*status.*field)() : std::nullopt;
    };
    m_mode->setValue(text(&GensetStatus::mode).value_or(QStringLiteral("--")));
    const std::optional<QString> alarm = text(&GensetStatus::alarmText);
    m_alarm->setValue(alarm.value_or(QStringLiteral("--")), alarmColour(alarm));
    const std::optional<QString> process = text(&GensetStatus::processStatusText);
    // The process line is hidden entirely when there is no process text.
    m_process->setVisible(process.has_value());
    m_process->setValue(process.value_or(QString()));
    const auto &word = m_feed->commandInFlight();
    m_sending->setVisible(word.has_value());
    m_sending->setText(word ? QStringLiteral("Sending ") + *word + QStringLiteral("...") : QString());

    const auto get = [&](std::optional<double> (GensetStatus::*reading)() const) {
        return status ? (*status.*reading)() : std::nullopt;
    };
    const std::optional<double> power = get(&GensetStatus::activePowerTotal);
    // The gauge's full scale is the services' gensetCapacityKw, shared by all panels, not a rating
    // read from this object.
    m_gauge->setReading(power.value_or(0), services().gensetCapacityKw, power_style::kAccent, formatReadout(power, 1));
    const QString volts = QStringLiteral(" V");
    const QString amps = QStringLiteral(" A");
    m_readouts->setItems({
        {QStringLiteral("Voltage L1"), formatReadout(get(&GensetStatus::voltageL1), 1, volts)},
        {QStringLiteral("Voltage L2"), formatReadout(get(&GensetStatus::voltageL2), 1, volts)},
        {QStringLiteral("Voltage L3"), formatReadout(get(&GensetStatus::voltageL3), 1, volts)},
        {QStringLiteral("Current L1"), formatReadout(get(&GensetStatus::currentL1), 1, amps)},
        {QStringLiteral("Current L2"), formatReadout(get(&GensetStatus::currentL2), 1, amps)},
        {QStringLiteral("Current L3"), formatReadout(get(&GensetStatus::currentL3), 1, amps)},
        {QStringLiteral("Current Total"), formatReadout(get(&GensetStatus::currentTotal), 1, amps)},
        {QStringLiteral("Frequency"), formatReadout(get(&GensetStatus::frequency), 1, QStringLiteral(" Hz"))},
        {QStringLiteral("Speed"), formatReadout(get(&GensetStatus::speed), 0, QStringLiteral(" RPM"))},
        {QStringLiteral("Fuel Level"), formatReadout(get(&GensetStatus::fuelLevel), 0, QStringLiteral(" %"))},
        {QStringLiteral("Battery Voltage"), formatReadout(get(&GensetStatus::batteryVoltage), 1, volts)},
    });
}

} // namespace tamsorel
