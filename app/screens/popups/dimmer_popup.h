#pragma once

#include "models/smart_object.h"
#include "screens/popups/configure_time_button.h"
#include "screens/popups/knx_level_popup.h"

#include <functional>

class QLabel;

namespace tamsorel {

class GatewayClient;

// Sets the level of one KNX dimmer: switching on 1.001, brightness on 5.001.
// While the finger drags the slider, brightness goes out at a paced rate;
// the release sends the final level. A failed write puts the popup and the
// page back to the last level the gateway accepted.
class DimmerPopup final : public KnxLevelPopup {
    Q_OBJECT
public:
    DimmerPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                TimerScheduleLink schedule = {}, QWidget *parent = nullptr);
    ~DimmerPopup() override;

private:
    void refreshReadout() override;
    QString levelAddress() const override;
    QString missingLevelAddressText() const override;
    QString missingSwitchAddressText() const override;
    std::optional<double> levelToWrite(bool on, bool levelGiven, double value) const override;
    QString subject() const;

    QLabel *m_value = nullptr;
};

} // namespace tamsorel
