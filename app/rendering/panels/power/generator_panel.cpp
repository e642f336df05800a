/*
 * Builds the generator page. Every reading comes from the object's field bindings, and the buttons
 * send genset commands through a StatusFeed that is given no fetch function. refreshView rewrites
 * all widgets. It runs at construction, after each button press, whenever the feed signals a
 * change, and whenever the panel object or system values change. The feed's error and in-flight
 * command drive the error line, the sending line and the enabled state of every button. Each
 * refresh records total active power into m_samples, and the strip draws those samples against the
 * rated capacity.
 */
#include "rendering/panels/power/generator_panel.h"

#include "rendering/panels/blocks/power_history_bars.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_heading.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_table.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/blocks/power_panel_value_tile.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "services/gateway/gateway_client.h"
#include "services/live/system_values.h"
#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

// The rated capacity in kW, or 15 when the object gives none. It feeds the heading, the share line
// and the strip scale.
double capacityOf(const SmartObject &object)
{
    return object.generatorCapacityKw().value_or(15);
}

} // namespace

GeneratorPanel::GeneratorPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    // Only the commands: the readings come from the bindings, so the status a
    // command returns is not shown.
    StatusFeed<GensetStatus>::Command command;
    // The command function stays empty without a gateway client.
    if (GatewayClient *client = this->services().client)
        command = [client](QString word) { return client->sendGensetCommand(std::move(word)); };
    // The fetch function and timings are left empty, so this feed only carries commands. Its
    // changed signal still drives refreshView.
    m_commands = new StatusFeed<GensetStatus>({}, command, {}, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);
    QVBoxLayout *column = page->column();

    // Hidden until the feed reports an error; refreshView toggles it.
    m_error = new PowerPanelText({}, power_style::labelFont(15, QFont::Medium), power_style::kRed);
    m_error->setObjectName(QStringLiteral("generator-command-error"));
    m_heading = new PowerPanelHeading({});
    column->addWidget(m_error);
    column->addWidget(m_heading);

    auto *top = new QHBoxLayout;
    top->setSpacing(int(power_style::kGap));
    // Equal stretch factors split the top row evenly between controls and output.
    top->addWidget(buildControls(), 1);
    top->addWidget(buildOutput(), 1);
    column->addLayout(top);

    auto *summary = new QHBoxLayout;
    summary->setSpacing(int(power_style::kGap));
    m_statusCard = new PowerPanelValueTile(QStringLiteral("Status"), 20, true);
    // The status tile's dot is always green, whatever the status text says.
    m_statusCard->setDot(power_style::kGreen);
    m_modeCard = new PowerPanelValueTile(QStringLiteral("Mode"), 20, true);
    m_alarmCard = new PowerPanelValueTile(QStringLiteral("Alarms"), 20, true);
    m_alarmCard->setObjectName(QStringLiteral("generator-alarms"));
    m_modeCard->setObjectName(QStringLiteral("generator-mode"));
    for (QWidget *card : QList<QWidget *>{m_statusCard, m_modeCard, m_alarmCard})
        summary->addWidget(card, 1);
    column->addLayout(summary);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(int(power_style::kGap));
    auto *engine = new PowerPanelCard(QStringLiteral("Engine"), QStringLiteral("live"));
    auto *gauges = new QHBoxLayout;
    m_fuel = new SemicircleGauge(140);
    m_fuel->setUnit(QStringLiteral("%"));
    m_fuel->setCaption(QStringLiteral("Fuel level"));
    m_oil = new SemicircleGauge(140);
    m_oil->setUnit(QStringLiteral("bar"));
    m_oil->setCaption(QStringLiteral("Engine oil pressure"));
    gauges->addStretch(1);
    gauges->addWidget(m_fuel);
    gauges->addSpacing(32);
    gauges->addWidget(m_oil);
    gauges->addStretch(1);
    engine->body()->addLayout(gauges);
    engine->body()->addStretch(1);
    auto *readings = new PowerPanelCard(QStringLiteral("Status readings"));
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readings->body()->addWidget(m_readouts);
    readings->body()->addStretch(1);
    bottom->addWidget(engine, 1);
    bottom->addWidget(readings, 1);
    column->addLayout(bottom);
    column->addStretch(1);

    // Connected before the first refreshView, so any later feed change reaches the view.
    connect(m_commands, &StatusFeedBase::changed, this, &GeneratorPanel::refreshView);
    refreshView();
}

QWidget *GeneratorPanel::buildControls()
{
    auto *card = new PowerPanelCard(QStringLiteral("Controls"));
    // Every button made here goes into m_buttons, so refreshView can disable them all while a
    // command is out. Object names carry the command word, for example "generator-command-start".
    const auto commandButton = [this](const QString &label, const QString &word) {
        auto *button = new PowerPanelButton(label);
        button->setObjectName(QStringLiteral("generator-command-") + word);
        // word is captured by value, so each button keeps sending its own command.
        connect(button, &QAbstractButton::clicked, this, [this, word] {
            m_commands->sendCommand(word);
            // A segment shows the bound mode, never just the press.
            refreshView();
        });
        m_buttons.append(button);
        return button;
    };
    auto *startStop = new QHBoxLayout;
    startStop->setSpacing(12);
    auto *start = commandButton(QStringLiteral("Start"), QStringLiteral("start"));
    start->setLarge(true);
    start->setSymbol(PowerPanelButton::Symbol::Play);
    start->setTone(power_style::kGreen);
    auto *stop = commandButton(QStringLiteral("Stop"), QStringLiteral("stop"));
    stop->setLarge(true);
    stop->setSymbol(PowerPanelButton::Symbol::Stop);
    stop->setTone(power_style::kRed);
    startStop->addWidget(start, 1);
    startStop->addWidget(stop, 1);
    card->body()->addLayout(startStop);

    auto *caption = new PowerPanelText(QStringLiteral("OPERATING MODE"), power_style::labelFont(12, QFont::Medium),
        power_style::kFaint);
    card->body()->addWidget(caption);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_auto = commandButton(QStringLiteral("Auto"), QStringLiteral("automatic"));
    m_manual = commandButton(QStringLiteral("Manual"), QStringLiteral("manual"));
    // These segments are checkable, so a click toggles them. refreshView then resets both from the
    // bound mode, overriding that toggle.
    for (PowerPanelButton *segment : {m_auto, m_manual}) {
        segment->setCheckable(true);
        segment->setTone(power_style::kTeal);
        segments->addWidget(segment, 1);
    }
    card->body()->addLayout(segments);

    auto *more = new QHBoxLayout;
    more->setSpacing(12);
    // These two buttons are held only by the layout and m_buttons; no member points to them.
    more->addWidget(commandButton(QStringLiteral("Test run"), QStringLiteral("test")), 1);
    more->addWidget(commandButton(QStringLiteral("Mute alarm"), QStringLiteral("mute")), 1);
    card->body()->addLayout(more);
    // Hidden unless a command is in flight.
    m_sending = new PowerPanelText({}, power_style::labelFont(12, QFont::Medium), power_style::kTeal);
    m_sending->setObjectName(QStringLiteral("power-panel-sending"));
    card->body()->addWidget(m_sending);
    card->body()->addStretch(1);
    return card;
}

QWidget *GeneratorPanel::buildOutput()
{
    auto *card = new PowerPanelCard(QStringLiteral("Alternator output"), QStringLiteral("per phase"));
    m_power = new PowerPanelValueTile(QStringLiteral("Power consumption"), 40, false);
    m_power->setObjectName(QStringLiteral("generator-power"));
    m_share = new PowerPanelText({}, power_style::labelFont(14), power_style::kFaint);
    m_share->setObjectName(QStringLiteral("generator-share"));
    m_strip = new PowerHistoryBars;
    // A one-pixel rule. autoFillBackground makes the palette's Window colour fill it in the
    // divider colour.
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, power_style::kDivider);
    divider->setPalette(palette);
    m_phases = new PowerPanelTable({QStringLiteral("PHASE"), QStringLiteral("VOLTAGE"), QStringLiteral("CURRENT")});
    m_phases->setObjectName(QStringLiteral("generator-phases"));
    // Widgets are added in this order, top to bottom: value, share, strip, rule, table.
    for (QWidget *widget : QList<QWidget *>{m_power, m_share, m_strip, divider, m_phases})
        card->body()->addWidget(widget);
    card->body()->addStretch(1);
    return card;
}

void GeneratorPanel::refreshView()
{
    const SmartObject &object = panelObject();
    const FieldReader field(object.fieldBindings(), services().systemValues->map());
    const double capacity = capacityOf(object);
    const auto power = field.number(QStringLiteral("activePowerTotal"));
    m_samples.record(power);

    // Shows the feed's last command error, and hides the line while the feed reports none.
    const auto &failure = m_commands->error();
    m_error->setVisible(failure.has_value());
    m_error->setText(failure.value_or(QString()));
    // An unlabelled object is titled "Generator". The subtitle states the rated capacity in kW.
    m_heading->setTitle(object.label().isEmpty() ? QStringLiteral("Generator") : object.label());
    m_heading->setSubtitle(formatRounded(capacity) + QStringLiteral(" kW rated"));

    const auto &word = m_commands->commandInFlight();
    // Every button, the mode segments included, is disabled while a command is in flight and
    // enabled again once the feed reports none.
    for (PowerPanelButton *button : std::as_const(m_buttons))
        button->setEnabled(!word);
    m_sending->setVisible(word.has_value());
    m_sending->setText(word ? QStringLiteral("Sending ") + *word + QStringLiteral("...") : QString());
    const auto mode = field.text(QStringLiteral("mode"));
    // The comparison uses lower case, so "AUTO" and "Auto" both check Auto. An unbound mode, or
    // any other word, leaves both segments unchecked.
    const QString lowerMode = mode.value_or(QString()).toLower();
    m_auto->setChecked(lowerMode == QLatin1StringView("auto"));
    m_manual->setChecked(lowerMode == QLatin1StringView("manual"));

    m_power->setValue(formatReadout(power, 1, QStringLiteral(" kW")));
    // The share needs a power reading and a positive capacity to divide by. For example, 12 kW
    // against 15 kW rated gives 80%. The result is clamped to 0..999, so negative or runaway
    // readings stay in range.
    const bool shareKnown = capacity > 0 && power;
    m_share->setVisible(shareKnown);
    if (shareKnown)
        m_share->setText(formatRounded(std::clamp(*power / capacity * 100, 0.0, 999.0)) + QStringLiteral("% of ") +
                         formatRounded(capacity) + QStringLiteral(" kW rated"));
    // Strip bars are scaled to the rated capacity, not to the recorded peak.
    m_strip->setSamples(m_samples.samples(), capacity);
    QList<PowerPanelTable::Row> phases;
    // There are always three phase rows, each with voltage and current and no colour mark.
    for (int phase = 1; phase <= 3; ++phase) {
        const QString n = QString::number(phase);
        phases.append({QStringLiteral("L") + n, {},
            {formatReadout(field.number(QStringLiteral("voltageL") + n), 1, QStringLiteral(" V")),
                formatReadout(field.number(QStringLiteral("currentL") + n), 1, QStringLiteral(" A"))}});
    }
    m_phases->setRows(phases);

    m_statusCard->setValue(field.text(QStringLiteral("processStatusText")).value_or(QStringLiteral("--")));
    // The bound mode is shown in upper case in teal, or "--" when unbound.
    m_modeCard->setValue(mode ? mode->toUpper() : QStringLiteral("--"), power_style::kTeal);
    const auto alarm = field.text(QStringLiteral("alarmText"));
    // Only a missing alarm or the exact text "None" counts as quiet and shows green. A missing
    // alarm is displayed as "None", and any other text shows in red.
    const bool quiet = !alarm || *alarm == QLatin1StringView("None");
    m_alarmCard->setValue(alarm.value_or(QStringLiteral("None")), quiet ? power_style::kGreen : power_style::kRed);

    const auto fuel = field.number(QStringLiteral("fuelLevel"));
    // The fuel gauge's full scale is 100 and the oil gauge's is 10. Missing readings draw at 0,
    // labelled with formatReadout's text for an empty value.
    m_fuel->setReading(fuel.value_or(0), 100, power_style::kGreen, formatReadout(fuel, 0));
    const auto oil = field.number(QStringLiteral("oilPressure"));
    m_oil->setReading(oil.value_or(0), 10, power_style::kAmber, formatReadout(oil, 1));
    // Each row pairs a label with its bound value, formatted to the given decimals and unit.
    const auto reading = [&](const QString &label, const QString &key, int decimals, const QString &unit) {
        return QPair<QString, QString>(label, formatReadout(field.number(key), decimals, unit));
    };
    m_readouts->setItems({
        reading(QStringLiteral("Grid Voltage L1"), QStringLiteral("gridVoltageL1"), 1, QStringLiteral(" V")),
        reading(QStringLiteral("Grid Voltage L2"), QStringLiteral("gridVoltageL2"), 1, QStringLiteral(" V")),
        reading(QStringLiteral("Grid Voltage L3"), QStringLiteral("gridVoltageL3"), 1, QStringLiteral(" V")),
        reading(QStringLiteral("Water Temp"), QStringLiteral("waterTemp"), 0, QStringLiteral(" °C")),
        reading(QStringLiteral("Engine Temp"), QStringLiteral("engineTemp"), 0, QStringLiteral(" °C")),
        reading(QStringLiteral("Frequency"), QStringLiteral("frequency"), 1, QStringLiteral(" Hz")),
        reading(QStringLiteral("Speed"), QStringLiteral("speed"), 0, QStringLiteral(" RPM")),
        reading(QStringLiteral("Battery Voltage"), QStringLiteral("batteryVoltage"), 1, QStringLiteral(" V")),
        reading(QStringLiteral("Crank Attempts"), QStringLiteral("crankTimes"), 0, {}),
        reading(QStringLiteral("Total Running Time"), QStringLiteral("runningTime"), 0, QStringLiteral(" hrs")),
    });
}

} // namespace tamsorel
