#pragma once

#include "services/device/bezel_led_settings.h"

#include <QWidget>

class QLabel;

namespace tamsorel {

class BezelLed;
class DeviceSwitch;
class PopupSlider;

// On/off, colour and brightness of the bezel LED; every change is applied
// at once and saved.
class BezelLedControls final : public QWidget {
    Q_OBJECT
public:
    explicit BezelLedControls(BezelLed &led, QWidget *parent = nullptr);

    const BezelLedSettings &settings() const { return m_settings; }
    void change(const BezelLedSettings &settings);

private:
    void rebuildOptions();

    BezelLed &m_led;
    BezelLedSettings m_settings;
    DeviceSwitch *m_switch = nullptr;
    QWidget *m_options = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace tamsorel
