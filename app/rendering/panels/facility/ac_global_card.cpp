/*
 * Builds the AC panel's global card: a set-point stepper with an apply button, a row of mode
 * buttons, and all-on, all-off and lock buttons. Every button only forwards to the
 * AcPanelController, which holds the set-point, the lock and the busy state. refresh copies that
 * state back into the labels and enabled flags, so the card shows a change only after its owner
 * calls refresh.
 */
#include "rendering/panels/facility/ac_global_card.h"

#include "models/ac_system_status.h"
#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "services/facility/ac_panel_controller.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>

namespace tamsorel {

AcGlobalCard::AcGlobalCard(AcPanelController *controller, QWidget *parent)
    : PowerPanelCard(QStringLiteral("Global settings"), {}, parent), m_controller(controller)
{
    using namespace facility_ui;
    auto *setCard = subCard();
    setCard->body()->addWidget(caption(QStringLiteral("GLOBAL SET TEMPERATURE  ·  Pushes one setpoint to every indoor unit")));
    auto *row = new QHBoxLayout;
    m_minus = roundButton(QStringLiteral("−"));
    m_minus->setObjectName(QStringLiteral("ac-global-minus"));
    m_plus = roundButton(QStringLiteral("+"));
    m_plus->setObjectName(QStringLiteral("ac-global-plus"));
    m_setpoint = number({}, 36);
    m_setpoint->setObjectName(QStringLiteral("ac-global-setpoint"));
    m_setpoint->setAlignment(Qt::AlignCenter);
    m_apply = new PowerPanelButton(QStringLiteral("Apply to all"));
    m_apply->setObjectName(QStringLiteral("ac-global-apply"));
    m_apply->setTone(power_style::kTeal);
    m_apply->setMinimumHeight(52);
    row->addWidget(m_minus);
    row->addWidget(m_setpoint, 1);
    row->addWidget(m_plus);
    row->addSpacing(12);
    row->addWidget(m_apply);
    setCard->body()->addLayout(row);
    body()->addWidget(setCard);
    // The controller is the connection's context, so these connections end with it. Each click
    // steps by one, and the shown number moves at the next refresh.
    connect(m_minus, &QAbstractButton::clicked, controller, [controller] { controller->stepGlobalSetpoint(-1); });
    connect(m_plus, &QAbstractButton::clicked, controller, [controller] { controller->stepGlobalSetpoint(1); });
    // Apply sends whatever set-point the controller currently holds.
    connect(m_apply, &QAbstractButton::clicked, controller, &AcPanelController::applyGlobalSetpoint);

    body()->addWidget(caption(QStringLiteral("GLOBAL MODE")));
    auto *modeRow = new QHBoxLayout;
    QStringList labels;
    // Labels are built in acModeCodes order, so index i pairs segments[i] with acModeCodes[i]
    // below. The optional from modeLabelFor is dereferenced, so each listed code needs a label.
    for (int code : acModeCodes)
        labels.append(*modeLabelFor(code));
    m_modes = segments(labels, modeRow);
    for (int i = 0; i < m_modes.size(); ++i) {
        PowerPanelButton *segment = m_modes[i];
        // Mode buttons send a command per click and keep no checked state of their own.
        segment->setCheckable(false);
        segment->setObjectName(QStringLiteral("ac-global-mode-") + labels.at(i));
        const int code = acModeCodes[i];
        // Each segment captures its own mode code by value.
        connect(segment, &QAbstractButton::clicked, controller, [controller, code] { controller->applyGlobalMode(code); });
    }
    body()->addLayout(modeRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_allOn = new PowerPanelButton(QStringLiteral("Turn all on"));
    m_allOn->setObjectName(QStringLiteral("ac-global-on"));
    m_allOn->setTone(power_style::kGreen);
    m_allOff = new PowerPanelButton(QStringLiteral("Turn all off"));
    m_allOff->setObjectName(QStringLiteral("ac-global-off"));
    m_allOff->setTone(power_style::kRed);
    m_lock = new PowerPanelButton({});
    m_lock->setObjectName(QStringLiteral("ac-global-lock"));
    // The three buttons share the row equally, at the same 52 px minimum height as the apply
    // button.
    for (PowerPanelButton *button : {m_allOn, m_allOff, m_lock}) {
        button->setMinimumHeight(52);
        buttons->addWidget(button, 1);
    }
    connect(m_allOn, &QAbstractButton::clicked, controller, [controller] { controller->applyGlobalOnOff(true); });
    connect(m_allOff, &QAbstractButton::clicked, controller, [controller] { controller->applyGlobalOnOff(false); });
    connect(m_lock, &QAbstractButton::clicked, controller, &AcPanelController::toggleSetpointLock);
    body()->addLayout(buttons);
}

void AcGlobalCard::refresh(int unitCount)
{
    // Example: unitCount 12 gives "applies to all 12 units".
    setSubtitle(QStringLiteral("applies to all ") + QString::number(unitCount) + QStringLiteral(" units"));
    const bool locked = m_controller->setpointsLocked();
    const bool busy = m_controller->globalBusy();
    // The set-point is shown with no decimals.
    m_setpoint->setText(formatFixed(m_controller->globalSetpoint(), 0) + QStringLiteral("°C"));
    // The lock disables the stepper and apply. Busy disables apply, all-on and all-off, and turns
    // apply's text to "Applying...".
    m_minus->setEnabled(!locked);
    m_plus->setEnabled(!locked);
    m_apply->setEnabled(!locked && !busy);
    m_apply->setText(busy ? QStringLiteral("Applying...") : QStringLiteral("Apply to all"));
    m_allOn->setEnabled(!busy);
    m_allOff->setEnabled(!busy);
    m_lock->setText(locked ? QStringLiteral("Lock setpoints") : QStringLiteral("Setpoints unlocked"));
    m_lock->setTone(locked ? power_style::kFaint : power_style::kTeal);
}

} // namespace tamsorel
