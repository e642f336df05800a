/*
 * Builds the fixed colour presets once and maps a settings record to the channel levels the LED is
 * driven with. Lookup falls back to the last preset.
 */
#include "services/device/bezel_led_settings.h"

#include <algorithm>

namespace tamsorel {

const QList<BezelLedPreset> &bezelLedPresets()
{
    static const QList<BezelLedPreset> presets{
        {QStringLiteral("red"), QStringLiteral("Red"), true, false, false},
        {QStringLiteral("green"), QStringLiteral("Green"), false, true, false},
        {QStringLiteral("blue"), QStringLiteral("Blue"), false, false, true},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), true, true, false},
        {QStringLiteral("magenta"), QStringLiteral("Magenta"), true, false, true},
        {QStringLiteral("cyan"), QStringLiteral("Cyan"), false, true, true},
        {QStringLiteral("white"), QStringLiteral("White"), true, true, true},
    };
    return presets;
}

const BezelLedPreset &bezelLedPresetById(const QString &id)
{
    const QList<BezelLedPreset> &presets = bezelLedPresets();
    const auto found = std::find_if(presets.begin(), presets.end(), [&id](const BezelLedPreset &p) { return p.id == id; });
    // An unknown id gives the last entry, which is white only while white stays at the end of the
    // list.
    return found != presets.end() ? *found : presets.back();
}

BezelLedSettings::Levels BezelLedSettings::levels() const
{
    // A disabled LED gives {0, 0, 0} whatever the colour.
    if (!enabled)
        return {};
    const BezelLedPreset &preset = bezelLedPresetById(color);
    // For example yellow at brightness 20 gives level 15 and thus {15, 15, 0}; brightness 0 is
    // lifted to 1.
    const int level = std::clamp(brightness, 1, 15);
    return {preset.red ? level : 0, preset.green ? level : 0, preset.blue ? level : 0};
}

} // namespace tamsorel
