/*
 * Builds the selected-unit card once and afterwards only refreshes it: showUnit stores the latest
 * status and rewrites the labels, fill bar and segment checks from it, while every button builds a
 * GatewayClient::AcControl with a single field set and hands it to send. send first re-applies the
 * checks from the stored status, so a pressed segment falls back to what the unit last reported,
 * and then emits controlRequested. The new state appears only when a later showUnit brings a
 * status that reflects it. Power and the set-point steps both read the stored status, so they act
 * on the last reported value, not on presses still in flight.
 */
#include "rendering/panels/facility/ac_unit_detail_card.h"

#include "rendering/panels/blocks/panel_fill_bar.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "services/facility/ac_panel_logic.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

// Segment i (from 1) sends kFanCodes.at(i - 1), and applyChecks compares the reported fan volume
// against the same entries, so this list and the button order must stay aligned.
const QList<int> kFanCodes = {2, 3, 4}; // "Low", "Med", "High"; "Auto" sends nothing

} // namespace

AcUnitDetailCard::AcUnitDetailCard(QWidget *parent) : PowerPanelCard({}, {}, parent)
{
    using namespace facility_ui;
    // m_empty and m_content are alternatives: showUnit makes exactly one of them visible,
    // depending on whether a unit is given.
    m_empty = text(QStringLiteral("No indoor units configured."), 15, power_style::kFaint);
    body()->addWidget(m_empty);
    m_content = new QWidget;
    body()->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(caption(QStringLiteral("SELECTED UNIT")));
    m_name = text({}, 24, power_style::kText, QFont::DemiBold);
    m_name->setObjectName(QStringLiteral("ac-unit-name"));
    m_details = text({}, 13, power_style::kFaint);
    m_details->setObjectName(QStringLiteral("ac-unit-details"));
    titles->addWidget(m_name);
    titles->addWidget(m_details, 0, Qt::AlignLeft);
    head->addLayout(titles, 1);
    m_power = new PowerPanelButton(QStringLiteral("Off"));
    m_power->setObjectName(QStringLiteral("ac-power"));
    m_power->setSymbol(PowerPanelButton::Symbol::Power);
    m_power->setLarge(true);
    connect(m_power, &QAbstractButton::clicked, this, [this] {
        GatewayClient::AcControl control;
        // Flips the last reported state; with no status or no on/off reading the unit counts as
        // off, so the press sends onOff = true.
        control.onOff = !(m_status ? m_status->onOff().value_or(false) : false);
        send(control);
    });
    head->addWidget(m_power, 0, Qt::AlignTop);
    column->addLayout(head);

    auto *temperatures = new QHBoxLayout;
    temperatures->setSpacing(14);
    auto *setCard = subCard();
    setCard->body()->addWidget(caption(QStringLiteral("SET TEMPERATURE")));
    auto *setRow = new QHBoxLayout;
    auto *minus = roundButton(QStringLiteral("−"));
    minus->setObjectName(QStringLiteral("ac-setpoint-minus"));
    auto *plus = roundButton(QStringLiteral("+"));
    plus->setObjectName(QStringLiteral("ac-setpoint-plus"));
    m_setpoint = number({}, 40);
    m_setpoint->setObjectName(QStringLiteral("ac-setpoint"));
    m_setpoint->setAlignment(Qt::AlignCenter);
    setRow->addWidget(minus);
    setRow->addStretch(1);
    setRow->addWidget(m_setpoint, 0, Qt::AlignVCenter);
    setRow->addStretch(1);
    setRow->addWidget(plus);
    setCard->body()->addLayout(setRow);
    const auto step = [this](double delta) {
        // Steps from the reported set-point, or from kAcDefaultSetpoint when none is known; with
        // 22 reported, a plus press sends steppedAcSetpoint(22, 0.5). Two quick presses before a
        // new status both step from the same value.
        const double current =
            m_status && m_status->setpoint() ? *m_status->setpoint() : kAcDefaultSetpoint;
        GatewayClient::AcControl control;
        control.setpoint = steppedAcSetpoint(current, delta);
        send(control);
    };
    connect(minus, &QAbstractButton::clicked, this, [step] { step(-0.5); });
    connect(plus, &QAbstractButton::clicked, this, [step] { step(0.5); });
    m_setpointBar = new PanelFillBar(8);
    setCard->body()->addWidget(m_setpointBar);
    auto *ends = new QHBoxLayout;
    // Fixed end labels under the bar; the bar's fill itself comes from acSetpointFill in showUnit.
    auto *low = text(QStringLiteral("16 °C"), 12, power_style::kFaint);
    auto *high = text(QStringLiteral("30 °C"), 12, power_style::kFaint);
    high->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Both ends get the same width, so the stretch between them has the same inset on each side.
    for (PowerPanelText *end : {low, high})
        end->setFixedWidth(60);
    ends->addWidget(low);
    ends->addStretch(1);
    ends->addWidget(high);
    setCard->body()->addLayout(ends);
    temperatures->addWidget(setCard, 1);

    auto *roomCard = subCard();
    roomCard->body()->addWidget(caption(QStringLiteral("ROOM TEMPERATURE")));
    m_room = number({}, 40);
    m_room->setObjectName(QStringLiteral("ac-room"));
    m_roomDelta = text({}, 13, power_style::kAmber, QFont::Medium);
    m_roomDelta->setObjectName(QStringLiteral("ac-room-delta"));
    roomCard->body()->addWidget(m_room, 0, Qt::AlignLeft);
    roomCard->body()->addWidget(m_roomDelta, 0, Qt::AlignLeft);
    auto *humidity = new QHBoxLayout;
    humidity->addWidget(text(QStringLiteral("Humidity"), 13, power_style::kFaint));
    humidity->addStretch(1);
    humidity->addWidget(text(QStringLiteral("--"), 13, power_style::kText));
    roomCard->body()->addLayout(humidity);
    roomCard->body()->addStretch(1);
    temperatures->addWidget(roomCard, 1);
    column->addLayout(temperatures);

    column->addWidget(caption(QStringLiteral("MODE")));
    auto *modeRow = new QHBoxLayout;
    QStringList modeLabels;
    // Segment i stands for acModeCodes[i], which applyChecks relies on; modeLabelFor is
    // dereferenced unchecked, so every code in that list needs a label.
    for (int code : acModeCodes)
        modeLabels.append(*modeLabelFor(code));
    m_modes = segments(modeLabels, modeRow);
    for (int i = 0; i < m_modes.size(); ++i) {
        const int code = acModeCodes[i];
        m_modes[i]->setObjectName(QStringLiteral("ac-mode-") + modeLabels.at(i));
        connect(m_modes[i], &QAbstractButton::clicked, this, [this, code] {
            GatewayClient::AcControl control;
            control.mode = code;
            send(control);
        });
    }
    column->addLayout(modeRow);

    column->addWidget(caption(QStringLiteral("FAN SPEED")));
    auto *fanRow = new QHBoxLayout;
    const QStringList fanLabels = {QStringLiteral("Auto"), QStringLiteral("Low"), QStringLiteral("Med"),
        QStringLiteral("High")};
    m_fans = segments(fanLabels, fanRow);
    for (int i = 0; i < m_fans.size(); ++i) {
        m_fans[i]->setObjectName(QStringLiteral("ac-fan-") + fanLabels.at(i));
        // Auto has no code to send: its press only re-applies the checks, and applyChecks always
        // clears it, so the segment cannot stay pressed.
        if (i == 0) {
            connect(m_fans[0], &QAbstractButton::clicked, this, &AcUnitDetailCard::applyChecks);
            continue;
        }
        const int code = kFanCodes.at(i - 1);
        connect(m_fans[i], &QAbstractButton::clicked, this, [this, code] {
            GatewayClient::AcControl control;
            control.fanVolume = code;
            send(control);
        });
    }
    column->addLayout(fanRow);

    m_faultRow = new QWidget;
    auto *faultRow = new QHBoxLayout(m_faultRow);
    faultRow->setContentsMargins(0, 0, 0, 0);
    m_fault = text({}, 14, power_style::kRed, QFont::DemiBold);
    m_fault->setObjectName(QStringLiteral("ac-fault"));
    faultRow->addWidget(m_fault, 1);
    auto *reset = new PowerPanelButton(QStringLiteral("Reset Filter"));
    reset->setObjectName(QStringLiteral("ac-reset-filter"));
    // The reset carries no AcControl; it is forwarded as its own signal for the owner to handle.
    connect(reset, &QAbstractButton::clicked, this, &AcUnitDetailCard::filterResetRequested);
    faultRow->addWidget(reset);
    column->addWidget(m_faultRow);

    // Readings that change with every status keep one size, so a new value
    // repaints its own box instead of laying the whole page out again.
    m_setpoint->setFixedSize(200, 56);
    m_room->setFixedSize(220, 56);
    m_roomDelta->setFixedSize(420, 20);
    m_details->setFixedSize(720, 20);
    m_power->setFixedSize(140, 64);
    // Starts in the empty state until the owner calls showUnit with a unit.
    showUnit(std::nullopt, std::nullopt);
}

void AcUnitDetailCard::send(const GatewayClient::AcControl &control)
{
    // Re-checking before the emit undoes the checked state Qt gave the pressed segment, so the
    // segments keep showing the reported state until a status says otherwise.
    applyChecks();
    Q_EMIT controlRequested(control);
}

void AcUnitDetailCard::applyChecks()
{
    // With no status or no mode reading, mode is nullopt, which compares unequal to every code, so
    // every mode segment is left unchecked.
    const std::optional<int> mode = m_status ? m_status->mode() : std::nullopt;
    for (int i = 0; i < m_modes.size(); ++i)
        m_modes[i]->setChecked(mode == acModeCodes[i]);
    const std::optional<int> fan = m_status ? m_status->fanVolume() : std::nullopt;
    // Auto is never checked: there is no reported code that maps to it.
    m_fans[0]->setChecked(false);
    for (int i = 1; i < m_fans.size(); ++i)
        m_fans[i]->setChecked(fan == kFanCodes.at(i - 1));
}

void AcUnitDetailCard::showUnit(const std::optional<AcUnitConfig> &unit, const std::optional<AcUnitStatus> &status)
{
    // Stored before the early return, so later presses and applyChecks read this status even while
    // the empty text is shown.
    m_status = status;
    m_empty->setVisible(!unit);
    m_content->setVisible(unit.has_value());
    if (!unit)
        return;
    m_name->setText(unit->name());
    QStringList details;
    // An empty location is left out; with a location the line reads location · address · fan
    // label, without one address · fan label.
    if (!unit->location().isEmpty())
        details.append(unit->location());
    details.append(unit->address());
    details.append(QStringLiteral("fan ") + fanVolumeLabelFor(status ? status->fanVolume() : std::nullopt));
    m_details->setText(details.join(QStringLiteral(" · ")));

    // A missing status or on/off reading shows Off in the faint tone.
    const bool on = status && status->onOff().value_or(false);
    m_power->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    m_power->setTone(on ? power_style::kGreen : power_style::kFaint);

    // The text, the bar and the room delta all use this one value, so with no reading the default
    // is shown as if it were reported.
    const double setpoint = status && status->setpoint() ? *status->setpoint() : kAcDefaultSetpoint;
    m_setpoint->setText(formatFixed(setpoint, 0) + QStringLiteral("°C"));
    m_setpointBar->setFill(acSetpointFill(setpoint), power_style::kTeal);

    const std::optional<double> room = status ? status->roomTemperature() : std::nullopt;
    m_room->setText(room ? formatFixed(*room, 0) + QStringLiteral("°C") : QStringLiteral("--"));
    // Without a room reading the delta is hidden and keeps its old text.
    m_roomDelta->setVisible(room.has_value());
    if (room)
        m_roomDelta->setText(acRoomDeltaText(*room, setpoint));

    applyChecks();

    // A malfunction takes precedence over a warning: with both set, the line is the red
    // malfunction text. An empty error code becomes "Fault" for a malfunction; a warning shows its
    // code as given. With neither, the row is hidden and its text left unchanged.
    const bool malfunction = status && status->malfunction().value_or(false);
    const bool warning = status && status->warning().value_or(false);
    m_faultRow->setVisible(malfunction || warning);
    const QString code = status ? status->errorCode().value_or(QString()) : QString();
    if (malfunction) {
        m_fault->setText(QStringLiteral("Malfunction: ") + (code.isEmpty() ? QStringLiteral("Fault") : code));
        m_fault->setColor(power_style::kRed);
    } else if (warning) {
        m_fault->setText(QStringLiteral("Warning: ") + code);
        m_fault->setColor(power_style::kAmber);
    }
}

} // namespace tamsorel
