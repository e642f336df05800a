/*
 * Keeps the bezel LED's backend and the preference store, with the user's choice saved under the
 * bezel_led_keys names. BezelLedSettings::levels turns a choice into channel levels before it
 * reaches the backend. The shared instance uses the system backend and settings-backed
 * preferences, and applySaved shows the stored choice when the device node exists.
 */
#include "services/device/bezel_led.h"

#include "services/platform/preference_store.h"

#include <algorithm>

namespace tamsorel {

BezelLed &BezelLed::instance()
{
    static BezelLed led(std::make_unique<FfiBezelLedBackend>(), std::make_shared<SettingsPreferenceStore>());
    return led;
}

BezelLed::BezelLed(std::unique_ptr<FfiBezelLedBackend> backend, std::shared_ptr<PreferenceStore> preferences)
    : m_backend(std::move(backend)), m_preferences(std::move(preferences))
{
}

BezelLed::~BezelLed() = default;

bool BezelLed::isAvailable() const
{
    return m_backend->isAvailable();
}

std::optional<BezelLedSettings> BezelLed::loadSettings() const
{
    // The enabled key marks whether the LED was ever configured; without it, colour and brightness
    // are not read.
    const std::optional<bool> enabled = m_preferences->boolean(bezel_led_keys::enabled);
    if (!enabled)
        return std::nullopt;
    BezelLedSettings settings;
    settings.enabled = *enabled;
    // A missing colour keeps the default, white.
    settings.color = m_preferences->string(bezel_led_keys::color).value_or(settings.color);
    // Missing means 15. A stored value is clamped as a 64-bit number before it becomes an int, so
    // 40 reads as 15 and 0 as 1.
    settings.brightness = int(std::clamp<qint64>(m_preferences->integer(bezel_led_keys::brightness).value_or(15), 1, 15));
    return settings;
}

void BezelLed::saveSettings(const BezelLedSettings &settings)
{
    m_preferences->setValue(bezel_led_keys::enabled, settings.enabled);
    m_preferences->setValue(bezel_led_keys::color, settings.color);
    // Clamped like the loaded value, so a save followed by a load gives the same brightness.
    m_preferences->setValue(bezel_led_keys::brightness, std::clamp(settings.brightness, 1, 15));
}

bool BezelLed::apply(const BezelLedSettings &settings)
{
    const BezelLedSettings::Levels levels = settings.levels();
    // Disabled settings give all channels 0, which turns the LED off.
    return show(levels.red, levels.green, levels.blue);
}

bool BezelLed::show(int red, int green, int blue)
{
    // Any exception from the backend becomes false, which is what lets applySaved promise never to
    // raise.
    try {
        return m_backend->show(red, green, blue);
    } catch (...) {
        return false;
    }
}

QCoro::Task<> BezelLed::applySaved()
{
    if (!isAvailable())
        co_return;
    if (const std::optional<BezelLedSettings> settings = loadSettings())
        apply(*settings);
}

} // namespace tamsorel
