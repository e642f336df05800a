/*
 * Builds the irrigation equipment panel: a heading with a status-error line, a fixed-width left
 * column holding two watering status cards, a history chart and a control card, and a right column
 * holding the programs and zones cards. Button presses and card signals are forwarded to an
 * IrrigationController that the panel creates and parents to itself. Both the controller's changed
 * signal and a one-second timer call refreshView; the timer runs only while the panel is shown.
 * refreshView derives a WateringView from the controller's config and status and the services
 * clock, then writes it into every widget. Controller failures and accepted config changes go to
 * optional callbacks in the canvas services.
 */
#include "rendering/panels/facility/irrigation_panel.h"

#include "rendering/panels/blocks/panel_visibility.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "rendering/panels/facility/irrigation_programs_card.h"
#include "rendering/panels/facility/irrigation_zones_card.h"
#include "rendering/panels/facility/schedule_editor_dialog.h"
#include "rendering/panels/facility/watering_history_chart.h"
#include "rendering/panels/facility/watering_status_card.h"
#include "services/facility/watering_logic.h"
#include "services/platform/clock.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tamsorel {

IrrigationPanel::IrrigationPanel(const SmartObject &panel, const CanvasServices &services, IrrigationTimings timings,
    QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // Created first because the connections below and the closing refreshView read it; parenting
    // it to the panel ties its lifetime to the panel's.
    m_controller = new IrrigationController(this->services().client, this->services().wateringManager, timings, this);
    using namespace facility_ui;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);
    m_heading = new PowerPanelHeading(QStringLiteral("Irrigation"));
    m_heading->setObjectName(QStringLiteral("irrigation-heading"));
    // Starts empty; refreshView shows it only while the controller reports a status error.
    m_statusError = text({}, 14, power_style::kRed, QFont::Medium);
    m_statusError->setObjectName(QStringLiteral("irrigation-status-error"));
    page->column()->addWidget(m_heading);
    page->column()->addWidget(m_statusError);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(int(power_style::kGap));
    auto *left = new QVBoxLayout;
    left->setSpacing(int(power_style::kGap));
    auto *leftBox = new QWidget;
    // The left column keeps this fixed width, while the right column (stretch 1 below) takes all
    // remaining width.
    leftBox->setFixedWidth(560);
    leftBox->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(int(power_style::kGap));
    m_firstCard = new WateringStatusCard;
    m_firstCard->setObjectName(QStringLiteral("irrigation-first-card"));
    m_secondCard = new WateringStatusCard;
    m_secondCard->setObjectName(QStringLiteral("irrigation-second-card"));
    cards->addWidget(m_firstCard, 1);
    cards->addWidget(m_secondCard, 1);
    left->addLayout(cards);

    auto *historyCard = new PowerPanelCard(QStringLiteral("Watering history"), QStringLiteral("last 7 days · minutes"));
    m_history = new WateringHistoryChart;
    m_history->setObjectName(QStringLiteral("irrigation-history"));
    historyCard->body()->addWidget(m_history);
    left->addWidget(historyCard);

    auto *controlCard = new PowerPanelCard;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *stop = new PowerPanelButton(QStringLiteral("Stop All"));
    stop->setObjectName(QStringLiteral("irrigation-stop-all"));
    stop->setSymbol(PowerPanelButton::Symbol::Stop);
    stop->setLarge(true);
    stop->setTone(power_style::kRed);
    // Only the initial label: refreshView rewrites its text and tone from view.mainEnabled on
    // every refresh.
    m_mainToggle = new PowerPanelButton(QStringLiteral("Enable"));
    m_mainToggle->setObjectName(QStringLiteral("irrigation-main-toggle"));
    m_mainToggle->setLarge(true);
    buttons->addWidget(stop, 1);
    buttons->addWidget(m_mainToggle, 1);
    controlCard->body()->addLayout(buttons);
    controlCard->body()->addWidget(divider());
    m_scheduleLine = new PowerPanelStatusLine(QStringLiteral("Watering schedule"));
    m_scheduleLine->setObjectName(QStringLiteral("irrigation-schedule-line"));
    m_pumpLine = new PowerPanelStatusLine(QStringLiteral("Pump feedback"));
    m_pumpLine->setObjectName(QStringLiteral("irrigation-pump-line"));
    m_rainDetectionLine = new PowerPanelStatusLine(QStringLiteral("Rain detection"));
    m_rainDetectionLine->setObjectName(QStringLiteral("irrigation-rain-detection"));
    // Empty until refreshView fills it; it is visible only when the view carries a rain line.
    m_rainLine = text({}, 14, power_style::kRed, QFont::Medium);
    m_rainLine->setObjectName(QStringLiteral("irrigation-rain-line"));
    for (QWidget *widget : QList<QWidget *>{m_scheduleLine, m_pumpLine, m_rainDetectionLine, m_rainLine})
        controlCard->body()->addWidget(widget);

    // The rain delay is set with the finger: minus and plus move it, "Save"
    // submits it as the field would.
    auto *rain = new QHBoxLayout;
    rain->setSpacing(10);
    rain->addWidget(text(QStringLiteral("Rain suspend"), 15, power_style::kFaint), 1, Qt::AlignVCenter);
    auto *less = roundButton(QStringLiteral("−"));
    less->setObjectName(QStringLiteral("irrigation-rain-minus"));
    auto *more = roundButton(QStringLiteral("+"));
    more->setObjectName(QStringLiteral("irrigation-rain-plus"));
    for (PowerPanelButton *button : {less, more}) {
        button->setFixedSize(52, 52);
        // While held, each button repeats its click after 400 ms and then every 90 ms, so holding
        // keeps stepping the delay by one hour per repeat through stepRainDelay.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(90);
    }
    // Holds the rain delay as text: stepRainDelay parses and rewrites it, Save hands its raw text
    // to the controller, and refreshView overwrites it only when the configured delay changes.
    m_rainDelay = number({}, 24);
    m_rainDelay->setObjectName(QStringLiteral("irrigation-rain-delay"));
    m_rainDelay->setAlignment(Qt::AlignCenter);
    m_rainDelay->setFixedWidth(64);
    auto *save = new PowerPanelButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("irrigation-rain-save"));
    save->setTone(power_style::kTeal);
    save->setMinimumHeight(52);
    rain->addWidget(less);
    rain->addWidget(m_rainDelay);
    rain->addWidget(more);
    rain->addWidget(text(QStringLiteral("hours"), 15, power_style::kFaint), 0, Qt::AlignVCenter);
    rain->addWidget(save);
    controlCard->body()->addLayout(rain);
    left->addWidget(controlCard);
    left->addStretch(1);
    columns->addWidget(leftBox, 0, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    right->setSpacing(int(power_style::kGap));
    m_programs = new IrrigationProgramsCard;
    m_programs->setObjectName(QStringLiteral("irrigation-programs"));
    m_zones = new IrrigationZonesCard;
    m_zones->setObjectName(QStringLiteral("irrigation-zones"));
    right->addWidget(m_programs, 1);
    // Stretch 1 to 2: the zones card gets twice the programs card's share of spare height.
    right->addWidget(m_zones, 2);
    right->addStretch(0);
    columns->addLayout(right, 1);
    page->column()->addLayout(columns);
    page->column()->addStretch(1);

    // Connections that name the controller as receiver are dropped by Qt when the controller is
    // destroyed.
    IrrigationController *controller = m_controller;
    connect(stop, &QAbstractButton::clicked, controller, &IrrigationController::stopAll);
    connect(m_mainToggle, &QAbstractButton::clicked, controller, &IrrigationController::toggleMainSchedule);
    connect(less, &QAbstractButton::clicked, this, [this] { stepRainDelay(-1); });
    connect(more, &QAbstractButton::clicked, this, [this] { stepRainDelay(1); });
    // The text goes unparsed; any check of its value is left to saveRainDelay.
    connect(save, &QAbstractButton::clicked, this, [this] { m_controller->saveRainDelay(m_rainDelay->text()); });
    connect(m_programs, &IrrigationProgramsCard::editRequested, this, [this] { openScheduleEditor(); });
    connect(m_programs, &IrrigationProgramsCard::startRequested, controller, &IrrigationController::startSchedule);
    connect(m_zones, &IrrigationZonesCard::startRequested, controller, &IrrigationController::startZone);
    connect(m_zones, &IrrigationZonesCard::toggleRequested, controller, &IrrigationController::toggleZone);
    connect(controller, &IrrigationController::changed, this, &IrrigationPanel::refreshView);
    // Both callbacks are optional members of the services and each is tested before the call, so
    // without one the message or config is dropped.
    connect(controller, &IrrigationController::failed, this, [this](const QString &message) {
        if (this->services().showMessage)
            this->services().showMessage(message);
    });
    connect(controller, &IrrigationController::configChanged, this, [this](const WateringManagerConfig &config) {
        if (this->services().wateringConfigChanged)
            this->services().wateringConfigChanged(config);
    });

    // Ticks once a second so the time-dependent parts of the view, which WateringView::compute
    // derives from the clock, stay current even when the controller reports no change.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &IrrigationPanel::refreshView);
    m_visibility = new PanelVisibility(this);
    // Showing the panel activates the controller and starts the tick; hiding it deactivates the
    // controller and stops the tick, so a hidden panel does no periodic redraw.
    connect(m_visibility, &PanelVisibility::shownChanged, this, [this](bool shown) {
        m_controller->setActive(shown);
        if (shown)
            m_tick.start();
        else
            m_tick.stop();
    });
    // Fills every widget before any signal arrives; with m_shownRainDelay starting at -1, the rain
    // delay field is written here unless the configured value is itself -1.
    refreshView();
}

void IrrigationPanel::stepRainDelay(int step)
{
    // The stepped value is formatted and parsed again, so whatever limits parseRainDelayHours
    // applies to typed text also bound the stepper. For a field showing 5 that parses as 5, a step
    // of +1 parses "6" and writes the result back.
    const int hours = parseRainDelayHours(QString::number(parseRainDelayHours(m_rainDelay->text()) + step));
    m_rainDelay->setText(QString::number(hours));
}

ScheduleEditorDialog *IrrigationPanel::openScheduleEditor()
{
    // The save callback may run after the panel or controller is gone; the QPointer lets it see a
    // null controller and return std::nullopt instead of calling a destroyed object.
    QPointer<IrrigationController> controller(m_controller);
    ScheduleEditorDialog::Save save =
        [controller](QList<WateringSchedule> schedules) -> QCoro::Task<std::optional<QList<WateringSchedule>>> {
        if (!controller)
            co_return std::nullopt;
        // Whatever saveSchedules yields, including std::nullopt, is handed back to the editor
        // unchanged.
        std::optional<QList<WateringSchedule>> saved = co_await controller->saveSchedules(schedules);
        co_return saved;
    };
    // The editor starts from the controller's current schedules and total duration; it receives
    // the services' showDialog callback and is also shown through it.
    auto *editor = new ScheduleEditorDialog(m_controller->config().schedules(),
        m_controller->config().totalDurationMinutes(), save, services().showDialog);
    services().showDialog(editor);
    return editor;
}

// Runs on each controller change and each tick. The programs and zones cards skip their rebuild
// when their data are unchanged, so a tick with nothing new only resets texts and colours.
void IrrigationPanel::refreshView()
{
    const WateringManagerConfig &config = m_controller->config();
    const WateringStatus &status = m_controller->status();
    const QDateTime now = services().clock->now();
    const WateringView view = WateringView::compute(config, status, now);

    const qsizetype zones = config.zones().size();
    // Singular only for exactly one zone: 1 gives "Garden controller · 1 zone", while 0 or 3 give
    // "0 zones" and "3 zones".
    m_heading->setSubtitle(QStringLiteral("Garden controller · ") + QString::number(zones)
        + (zones == 1 ? QStringLiteral(" zone") : QStringLiteral(" zones")));
    const auto &error = m_controller->statusError();
    // Visibility and text both follow the optional error, so a cleared error hides the line and
    // empties it.
    m_statusError->setVisible(error.has_value());
    m_statusError->setText(error ? QStringLiteral("Live status unavailable: ") + *error : QString());

    m_firstCard->showCard(view.firstCard);
    m_secondCard->showCard(view.secondCard);
    m_history->setHistory(status.history);

    m_mainToggle->setText(view.mainEnabled ? QStringLiteral("Disable") : QStringLiteral("Enable"));
    // An enabled main schedule offers "Disable" in the faint tone; a disabled one offers "Enable"
    // in green. The schedule line reads ENABLED in green or DISABLED in red.
    m_mainToggle->setTone(view.mainEnabled ? power_style::kFaint : power_style::kGreen);
    m_scheduleLine->setValue(view.mainEnabled ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED"),
        view.mainEnabled ? power_style::kGreen : power_style::kRed);
    // The pump line is shown, and its value resolved, only when the config uses pump control.
    m_pumpLine->setVisible(config.usePumpControl());
    if (config.usePumpControl()) {
        // resolvePumpOn may have no answer, and then the line shows "--" in the faint tone; true
        // shows PUMP IS ON in green, false PUMP IS OFF in red.
        const std::optional<bool> pump = resolvePumpOn(config, status, m_controller->knxValues());
        m_pumpLine->setValue(pump ? (*pump ? QStringLiteral("PUMP IS ON") : QStringLiteral("PUMP IS OFF"))
                                  : QStringLiteral("--"),
            pump ? (*pump ? power_style::kGreen : power_style::kRed) : power_style::kFaint);
    }
    // Hidden when rain detection is off, though its value is still written on each refresh.
    m_rainDetectionLine->setVisible(config.useRainDetection());
    m_rainDetectionLine->setValue(status.rainDetected ? QStringLiteral("Rain detected") : QStringLiteral("No rain"),
        status.rainDetected ? power_style::kRed : power_style::kGreen);
    m_rainLine->setVisible(view.rainLine.has_value());
    m_rainLine->setText(view.rainLine.value_or(QString()));
    // Only a change in the configured delay rewrites the field, so hours stepped with minus and
    // plus but not yet saved survive the next tick. With a saved delay of 2 stepped to 5,
    // refreshes leave "5" until the configured value itself changes.
    if (config.rainDelayHours() != m_shownRainDelay) {
        m_shownRainDelay = config.rainDelayHours();
        m_rainDelay->setText(QString::number(m_shownRainDelay));
    }

    m_programs->showConfig(config);
    m_zones->showZones(config.zones(), status);
}

} // namespace tamsorel
