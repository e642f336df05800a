/*
 * Builds the Hue or Lutron level popup: a percent readout, a 0–100 slider and Off/On buttons, all
 * showing one level field. Dragging only moves what is shown. The slider's release and the two
 * buttons go through run, which shows the new level at once and sends the protocol's command. When
 * the gateway refuses, run puts the level back from the confirmed-value tracker. The level is
 * written into the readout and slider through refresh.
 */
#include "screens/popups/integration_level_popup.h"

#include "screens/popups/popup_button.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/popup_slider.h"
#include "services/actions/integration_light_commands.h"
#include "services/actions/object_actions_integration.h"
#include "services/actions/percent.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

using namespace popup_palette;

IntegrationLevelPopup::IntegrationLevelPopup(Protocol protocol, const SmartObject &object, GatewayClient &client,
                                             QWidget *parent)
    : ControlPopup(titleFor(object, QStringLiteral("Light")), 380, parent), m_protocol(protocol), m_object(object),
      m_client(client), m_level(clampedPercent(object.displayValue().value_or(0)))
{
    setObjectName(protocol == Protocol::Hue ? QStringLiteral("hue-level-popup") : QStringLiteral("lutron-level-popup"));
    // Seeds the accepted level with the one the page showed, so a failed first command has a level
    // to fall back to.
    m_confirmed.reset(m_level);

    m_readout = makeLabel(QString(), 40, QFont::Bold, kText);
    m_readout->setObjectName(QStringLiteral("level-value"));
    m_readout->setAlignment(Qt::AlignHCenter);
    body()->addWidget(m_readout);
    m_slider = new PopupSlider(0, 100, 1);
    m_slider->setObjectName(QStringLiteral("level-slider"));
    body()->addWidget(m_slider);
    auto *off = new PopupButton(QStringLiteral("Off"), PopupButton::Shape::State);
    off->setObjectName(QStringLiteral("state-off"));
    auto *on = new PopupButton(QStringLiteral("On"), PopupButton::Shape::State);
    on->setObjectName(QStringLiteral("state-on"));
    body()->addLayout(pairRow(off, on));

    // A drag sends nothing. Only the release does, so one gesture makes one command.
    connect(m_slider, &PopupSlider::moved, this, [this](double value) {
        m_level = clampedPercent(value);
        refresh();
    });
    connect(m_slider, &PopupSlider::released, this, [this](double value) { release(value); });
    connect(off, &QAbstractButton::clicked, this, [this] { switchOn(false); });
    connect(on, &QAbstractButton::clicked, this, [this] { switchOn(true); });
    refresh();
}

void IntegrationLevelPopup::refresh()
{
    m_readout->setText(QString::number(std::lround(m_level)) + QStringLiteral("%"));
    // Leaves the slider alone while a finger holds it, so a refresh during a drag does not make
    // the knob jump.
    if (!m_slider->isDragging())
        m_slider->setValue(m_level);
}

QCoro::Task<> IntegrationLevelPopup::release(double value)
{
    const double level = clampedPercent(value);
    const IntegrationCommand command = m_protocol == Protocol::Hue ? integration_commands::hueBrightness(level)
                                                                   : integration_commands::lutronSetLevel(level);
    co_await run(command, level);
}

QCoro::Task<> IntegrationLevelPopup::switchOn(bool on)
{
    // Lutron has no separate switch, so On sends level 100 and Off sends level 0, both through
    // set-level.
    if (m_protocol == Protocol::Lutron) {
        const double level = on ? 100 : 0;
        const IntegrationCommand command = integration_commands::lutronSetLevel(level);
        co_await run(command, level);
        co_return;
    }
    // A Hue light comes back at its own brightness; from 0 % that is full.
    const double level = !on ? 0 : (m_level > 0 ? m_level : 100);
    const IntegrationCommand command = integration_commands::hueOnOff(on);
    co_await run(command, level);
}

QCoro::Task<> IntegrationLevelPopup::run(IntegrationCommand command, double level)
{
    // The serial is taken before the level is shown, so a later outcome can be matched to this
    // command. The new level appears before the gateway answers.
    const quint64 serial = m_confirmed.begin();
    m_level = level;
    setErrorText(QString());
    refresh();

    // Everything the command needs is copied before the first await, because the popup may be
    // closed and deleted while it waits. self then tells whether it still exists.
    QPointer<IntegrationLevelPopup> self(this);
    GatewayClient &client = m_client;
    const SmartObject object = m_object;
    std::optional<ControlFailure> failure;
    try {
        if (m_protocol == Protocol::Hue)
            co_await runHueCommand(client, object, command.commandId, command.value);
        else
            co_await runLutronCommand(client, object, command.commandId, command.value);
    } catch (...) {
        failure = currentControlFailure();
    }
    if (!self)
        co_return;
    if (!failure) {
        m_confirmed.confirm(serial, level);
        co_return;
    }
    showFailure(*failure);
    // When the tracker hands back a level, the readout and slider return to it. When it hands back
    // none, the shown level stays.
    if (const auto back = m_confirmed.rollBackTo(serial)) {
        m_level = *back;
        refresh();
    }
}

} // namespace tamsorel
