#pragma once

#include "models/smart_object.h"
#include "screens/popups/configure_time_button.h"
#include "screens/popups/control_popup.h"
#include "services/actions/confirmed_value.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;

namespace tamsorel {

class DragThrottle;
class GatewayClient;
class PopupButton;
class PopupSlider;

// Sets the level of one KNX dimmer: switching on 1.001, brightness on 5.001.
// While the finger drags the slider, brightness goes out at a paced rate;
// the release sends the final level. A failed write puts the popup and the
// page back to the last level the gateway accepted.
class DimmerPopup final : public ControlPopup {
    Q_OBJECT
public:
    DimmerPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                TimerScheduleLink schedule = {}, QWidget *parent = nullptr);
    ~DimmerPopup() override;

    double draftValue() const { return m_draft; }

    QCoro::Task<> sendState(bool on, std::optional<double> brightness);

    void done(int result) override;

private:
    void dragTo(double value);
    void release(double value);
    QCoro::Task<> writeBrightness(double value);
    void rollBack();
    void refresh();
    void report(double level);
    QString subject() const;

    SmartObject m_object;
    GatewayClient &m_client;
    std::function<void(double)> m_onValue;
    double m_draft = 100;
    // What the gateway last accepted (at first: what the page showed).
    ConfirmedValue<double> m_confirmed{100};
    DragThrottle *m_throttle = nullptr;
    PopupSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
    PopupButton *m_on = nullptr;
    PopupButton *m_off = nullptr;
};

} // namespace tamsorel
