#pragma once

#include <QList>
#include <QString>

namespace tamsorel {

class PreferenceStore;

// One colour the bezel LED can show: each channel fully on or off.
struct BezelLedPreset {
    QString id;
    QString label;
    bool red = false;
    bool green = false;
    bool blue = false;
};

// Red, green, blue, yellow, magenta, cyan, white.
const QList<BezelLedPreset> &bezelLedPresets();
// The preset with this id; white for any other id.
const BezelLedPreset &bezelLedPresetById(const QString &id);

struct BezelLedSettings {
    bool enabled = false;
    QString color = QStringLiteral("white");
    int brightness = 15; // 1 ... 15

    bool operator==(const BezelLedSettings &) const = default;

    // Channel levels 0 ... 15 as the LED is driven: off when disabled,
    // otherwise the brightness on each channel the preset lights.
    struct Levels {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool operator==(const Levels &) const = default;
    };
    Levels levels() const;
};

namespace bezel_led_keys {
inline const QString enabled = QStringLiteral("bezelLed.enabled");
inline const QString color = QStringLiteral("bezelLed.color");
inline const QString brightness = QStringLiteral("bezelLed.brightness");
} // namespace bezel_led_keys

} // namespace tamsorel
