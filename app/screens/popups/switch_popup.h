#pragma once

#include "models/smart_object.h"
#include "screens/popups/configure_time_button.h"
#include "screens/popups/control_popup.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;

namespace tamsorel {

class GatewayClient;
class PopupButton;

// Switches one KNX load on or off. The page shows the new state at once;
// a write that fails puts the popup and the page back as they were.
class SwitchPopup final : public ControlPopup {
    Q_OBJECT
public:
    SwitchPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                TimerScheduleLink schedule = {}, QWidget *parent = nullptr);

    bool isOn() const { return m_isOn; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<> send(bool requested);

private:
    void refresh();
    void report(bool on);

    SmartObject m_object;
    GatewayClient &m_client;
    std::function<void(double)> m_onValue;
    bool m_isOn = false;
    bool m_busy = false;
    PopupButton *m_on = nullptr;
    PopupButton *m_off = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace tamsorel
