/*
 * Drives a Zigbee RGB light on top of LightPopup. It adds a power toggle and an Apply button, and
 * turns the view's hue, saturation, brightness and colour temperature into one ZigbeeLightState
 * sent for the light's device id. Every send goes through send(), which hands the gateway call to
 * run(). sendCurrent() chooses between colour and white from m_view.whiteMode.
 */
#include "screens/popups/zigbee_light_popup.h"

#include "screens/popups/popup_button.h"
#include "services/actions/integration_light_commands.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tamsorel {

ZigbeeLightPopup::ZigbeeLightPopup(const SmartObject &object, GatewayClient &client, const SystemValueMap &liveValues,
                                   QWidget *parent)
    : LightPopup(titleFor(object, QStringLiteral("RGB Light")), object, client,
                 Reading{zigbeeLightBindingKeys(), &zigbeeLightStartState}, true, parent),
      m_deviceId(zigbeeLightDeviceId(object))
{
    setObjectName(QStringLiteral("zigbee-light-popup"));
    m_power = new PopupButton(QString(), PopupButton::Shape::State);
    m_power->setObjectName(QStringLiteral("light-power"));
    auto *apply = new PopupButton(QStringLiteral("Apply"), PopupButton::Shape::State);
    apply->setObjectName(QStringLiteral("light-apply"));
    controls()->addLayout(pairRow(m_power, apply));
    // The power button sends the opposite of what the view shows, so each tap toggles.
    connect(m_power, &QAbstractButton::clicked, this, [this] { sendPower(!m_view.on); });
    connect(apply, &QAbstractButton::clicked, this, [this] { sendCurrent(); });
    start(liveValues);
    // Said at once rather than after the first tap that cannot work.
    if (m_deviceId.isEmpty())
        setErrorText(kZigbeeLightNotLinked);
}

void ZigbeeLightPopup::refreshOwn()
{
    m_power->setText(m_view.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    m_power->setSelected(m_view.on);
}

QCoro::Task<> ZigbeeLightPopup::send(GatewayClient::ZigbeeLightState state)
{
    GatewayClient *gateway = &client();
    // The gateway pointer, id and state are copied into the callable, so run() invokes it without
    // reading this popup's members.
    const QString deviceId = m_deviceId;
    std::function<QCoro::Task<>()> call = [gateway, deviceId, state] {
        return sendZigbeeLightState(*gateway, deviceId, state);
    };
    co_await run(call);
}

QCoro::Task<> ZigbeeLightPopup::sendColor()
{
    // A light sent at no brightness is off, whatever it was told before.
    if (m_view.brightness <= 0 && m_view.on)
        m_view.on = false;
    // Sending a colour puts the view in colour mode, so Apply and brightness steps keep sending
    // colours until a temperature is sent.
    m_view.whiteMode = false;
    const GatewayClient::ZigbeeLightState state =
        zigbee_light_states::color(m_view.hue, m_view.saturation, m_view.brightness);
    co_await send(state);
}

QCoro::Task<> ZigbeeLightPopup::sendColorTemp()
{
    if (m_view.brightness <= 0 && m_view.on)
        m_view.on = false;
    m_view.whiteMode = true;
    const GatewayClient::ZigbeeLightState state = zigbee_light_states::colorTemp(m_view.colorTemp, m_view.brightness);
    co_await send(state);
}

QCoro::Task<> ZigbeeLightPopup::sendPower(bool on)
{
    // Turning on at zero brightness raises it to 1 so the light comes on rather than straight off
    // again; any higher brightness is kept.
    if (on)
        m_view.brightness = std::max(m_view.brightness, 1.0);
    m_view.on = on;
    const GatewayClient::ZigbeeLightState state = zigbee_light_states::power(
        on, m_view.whiteMode, m_view.hue, m_view.saturation, m_view.brightness, m_view.colorTemp);
    co_await send(state);
}

QCoro::Task<> ZigbeeLightPopup::sendCurrent()
{
    if (m_view.whiteMode)
        co_await sendColorTemp();
    else
        co_await sendColor();
}

void ZigbeeLightPopup::stepBrightness(int direction)
{
    const double current = std::clamp(m_view.brightness, 0.0, 100.0);
    // Brightness moves in steps of 5 within 0 to 100: at 3, minus gives 0, and at 98, plus gives
    // 100.
    m_view.brightness = direction < 0 ? std::max(current - 5, 0.0) : std::min(m_view.brightness + 5, 100.0);
    sendCurrent();
}

} // namespace tamsorel
