/*
 * A LightPopup for Hue lights that adds an OFF/ON pair and turns each switch, brightness,
 * colour-temperature or colour choice into a Hue integration command. Each send method first
 * updates the shared m_view (brightness 0 marks the light off; a colour or temperature marks it on
 * and sets the white mode), then builds its command and hands it to send(), which wraps
 * runHueCommand in a callable and awaits the base's run() with it.
 */
#include "screens/popups/hue_light_popup.h"

#include "screens/popups/popup_button.h"
#include "services/actions/integration_light_commands.h"
#include "services/actions/object_actions_integration.h"

#include <QVBoxLayout>

namespace tamsorel {

HueLightPopup::HueLightPopup(const SmartObject &object, GatewayClient &client, const SystemValueMap &liveValues,
                             QWidget *parent)
    : LightPopup(titleFor(object, QStringLiteral("Hue light")), object, client,
                 Reading{hueLightBindingKeys(), &hueLightStartState}, false, parent)
{
    setObjectName(QStringLiteral("hue-light-popup"));
    m_off = new PopupButton(QStringLiteral("OFF"), PopupButton::Shape::State);
    m_off->setObjectName(QStringLiteral("state-off"));
    m_on = new PopupButton(QStringLiteral("ON"), PopupButton::Shape::State);
    m_on->setObjectName(QStringLiteral("state-on"));
    controls()->addLayout(pairRow(m_off, m_on));
    connect(m_off, &QAbstractButton::clicked, this, [this] { switchOn(false); });
    connect(m_on, &QAbstractButton::clicked, this, [this] { switchOn(true); });
    start(liveValues);
}

void HueLightPopup::refreshOwn()
{
    m_off->setSelected(!m_view.on);
    m_on->setSelected(m_view.on);
}

QCoro::Task<> HueLightPopup::send(IntegrationCommand command)
{
    // The gateway pointer, the object and the command are copied into the callable, so invoking it
    // does not go back through this popup's members.
    GatewayClient *gateway = &client();
    const SmartObject target = object();
    std::function<QCoro::Task<>()> call = [gateway, target, command] {
        return runHueCommand(*gateway, target, command.commandId, command.value);
    };
    co_await run(call);
}

QCoro::Task<> HueLightPopup::switchOn(bool on)
{
    m_view.on = on;
    const IntegrationCommand command = integration_commands::hueOnOff(on);
    co_await send(command);
}

QCoro::Task<> HueLightPopup::sendBrightness()
{
    // Brightness 0 counts as off, so refreshOwn then marks the OFF button.
    m_view.on = m_view.brightness > 0;
    const IntegrationCommand command = integration_commands::hueBrightness(m_view.brightness);
    co_await send(command);
}

QCoro::Task<> HueLightPopup::sendColorTemp()
{
    // Choosing a temperature puts the view in white mode; sendColor takes it back out.
    m_view.whiteMode = true;
    m_view.on = true;
    const IntegrationCommand command = integration_commands::hueColorTemp(m_view.colorTemp);
    co_await send(command);
}

QCoro::Task<> HueLightPopup::sendColor()
{
    m_view.whiteMode = false;
    m_view.on = true;
    const IntegrationCommand command = integration_commands::hueColor(m_view.hue, m_view.saturation);
    co_await send(command);
}

} // namespace tamsorel
