#pragma once

#include <QString>

#include <optional>

namespace tamsorel {

// A Linux panel's display light from the kernel's interfaces: the first IIO
// device with an illuminance channel, and the first backlight. The roots are
// parameters so tests can build a tree of their own.
class SysfsDisplayLight {
public:
    explicit SysfsDisplayLight(const QString &iioRoot = QStringLiteral("/sys/bus/iio/devices"),
                               const QString &backlightRoot = QStringLiteral("/sys/class/backlight"));

    bool hasSensor() const { return !m_sensorDirectory.isEmpty(); }
    bool hasBacklight() const { return !m_backlightDirectory.isEmpty(); }

    // Lux from in_illuminance_input, or from in_illuminance_raw with the
    // channel's offset and scale; none when it cannot be read as a number.
    std::optional<double> readLux() const;

    // 0 ... 1 of the backlight's range (never fully dark); a negative value
    // puts back the brightness the panel had when this was created.
    bool setBrightness(double fraction);
    std::optional<int> initialBrightness() const { return m_initialBrightness; }

private:
    QString m_sensorDirectory;
    QString m_backlightDirectory;
    int m_maximum = 0;
    std::optional<int> m_initialBrightness;
};

} // namespace tamsorel
