#pragma once

#include "screens/popups/light_popup.h"
#include "services/gateway/gateway_client.h"

namespace tamsorel {

// A Zigbee colour light: the whole light state goes to the device in one
// command (colour scaled by brightness, or a colour temperature with its
// brightness, with or without switching).
class ZigbeeLightPopup final : public LightPopup {
    Q_OBJECT
public:
    ZigbeeLightPopup(const SmartObject &object, GatewayClient &client, const SystemValueMap &liveValues,
                     QWidget *parent = nullptr);

    QCoro::Task<> sendColor();
    QCoro::Task<> sendColorTemp();
    QCoro::Task<> sendPower(bool on);
    QCoro::Task<> sendCurrent();
    void stepBrightness(int direction);

private:
    void colorChosen() override { sendColor(); }
    void colorTempChosen() override { sendColorTemp(); }
    void brightnessChosen() override { sendCurrent(); }
    void brightnessStepped(int direction) override { stepBrightness(direction); }
    void refreshOwn() override;
    QCoro::Task<> send(GatewayClient::ZigbeeLightState state);

    QString m_deviceId;
    PopupButton *m_power = nullptr;
};

} // namespace tamsorel
