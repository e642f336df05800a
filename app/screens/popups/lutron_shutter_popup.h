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

// Moves a Lutron shade: a position by slider (shown as how far it is
// closed, sent as how far it is open), and "Open", "Stop", "Close". A
// refused position puts the slider back to the last accepted one.
class LutronShutterPopup final : public ControlPopup {
    Q_OBJECT
public:
    LutronShutterPopup(const SmartObject &object, GatewayClient &client, QWidget *parent = nullptr);

    double closed() const { return m_closed; }

    QCoro::Task<> release(double closed);
    QCoro::Task<> openShade();
    QCoro::Task<> closeShade();
    QCoro::Task<> stop();

private:
    QCoro::Task<> run(IntegrationCommand command, std::optional<double> closed);
    void refresh();

    SmartObject m_object;
    GatewayClient &m_client;
    double m_closed = 0;
    ConfirmedValue<double> m_confirmed{0};
    QLabel *m_readout = nullptr;
    PopupSlider *m_slider = nullptr;
};

} // namespace tamsorel
