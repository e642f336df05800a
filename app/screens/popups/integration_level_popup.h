#pragma once

#include "models/smart_object.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>

class QLabel;

namespace tamsorel {

class GatewayClient;
class PopupSlider;
struct IntegrationCommand;

// Sets the level of a Hue or Lutron light through the gateway's integration
// commands: a slider and "Off" / "On". Both share one look and differ only
// in the commands they send (Hue switches on and off and sets brightness
// apart; Lutron only knows levels). A refused command puts the level back
// to the last one the gateway accepted.
class IntegrationLevelPopup final : public ControlPopup {
    Q_OBJECT
public:
    enum class Protocol { Hue, Lutron };

    IntegrationLevelPopup(Protocol protocol, const SmartObject &object, GatewayClient &client,
                          QWidget *parent = nullptr);

    double level() const { return m_level; }

    QCoro::Task<> release(double value);
    QCoro::Task<> switchOn(bool on);

private:
    QCoro::Task<> run(IntegrationCommand command, double level);
    void refresh();

    Protocol m_protocol;
    SmartObject m_object;
    GatewayClient &m_client;
    double m_level = 0;
    ConfirmedValue<double> m_confirmed{0};
    QLabel *m_readout = nullptr;
    PopupSlider *m_slider = nullptr;
};

} // namespace tamsorel
