#pragma once

#include "services/device/bezel_led_settings.h"
#include "services/device/ffi_bezel_led_backend.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tamsorel {

class PreferenceStore;

// The coloured LED in a wall panel's bezel and the user's saved choice for
// it. A panel without the device node reports the LED unavailable.
class BezelLed {
public:
    static BezelLed &instance();

    BezelLed(std::unique_ptr<FfiBezelLedBackend> backend, std::shared_ptr<PreferenceStore> preferences);
    ~BezelLed();

    bool isAvailable() const;

    // None when the LED was never configured.
    std::optional<BezelLedSettings> loadSettings() const;
    void saveSettings(const BezelLedSettings &settings);
    bool apply(const BezelLedSettings &settings);
    bool show(int red, int green, int blue);

    // Re-applies the state the user saved; never raises.
    QCoro::Task<> applySaved();

private:
    std::unique_ptr<FfiBezelLedBackend> m_backend;
    std::shared_ptr<PreferenceStore> m_preferences;
};

} // namespace tamsorel
