#pragma once

#include "screens/popups/light_popup.h"

namespace tamsorel {

struct IntegrationCommand;

// A Hue colour light: colour, colour temperature, brightness and on/off,
// each sent as its own integration command.
class HueLightPopup final : public LightPopup {
    Q_OBJECT
public:
    HueLightPopup(const SmartObject &object, GatewayClient &client, const SystemValueMap &liveValues,
                  QWidget *parent = nullptr);

    QCoro::Task<> switchOn(bool on);
    QCoro::Task<> sendColor();
    QCoro::Task<> sendColorTemp();
    QCoro::Task<> sendBrightness();

private:
    void colorChosen() override { sendColor(); }
    void colorTempChosen() override { sendColorTemp(); }
    void brightnessChosen() override { sendBrightness(); }
    void refreshOwn() override;
    QCoro::Task<> send(IntegrationCommand command);

    PopupButton *m_off = nullptr;
    PopupButton *m_on = nullptr;
};

} // namespace tamsorel
