/*
 * Finds an illuminance sensor and a backlight under the given sysfs roots, then reads lux and
 * writes brightness through plain text files. The constructor picks both directories once and
 * records the backlight's maximum and current level. readLux and setBrightness reopen the files on
 * each call.
 */
#include "sysfs_display_light.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

std::optional<double> readNumber(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // At most 64 bytes are read and trimmed. Text that is not a number, or that parses to infinity
    // or NaN, gives no value.
    const double value = QString::fromLatin1(file.read(64)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first entry (by name, so the choice is stable) holding this file.
QString firstWith(const QString &root, const QStringList &files)
{
    const QDir dir(root);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString candidate = dir.filePath(entry);
        for (const QString &file : files) {
            if (QFile::exists(candidate + u'/' + file))
                return candidate;
        }
    }
    return {};
}

} // namespace

SysfsDisplayLight::SysfsDisplayLight(const QString &iioRoot, const QString &backlightRoot)
{
    m_sensorDirectory = firstWith(iioRoot, {QStringLiteral("in_illuminance_input"), QStringLiteral("in_illuminance_raw")});
    const QString backlight = firstWith(backlightRoot, {QStringLiteral("max_brightness")});
    const std::optional<double> maximum = readNumber(backlight + QStringLiteral("/max_brightness"));
    const std::optional<double> current = readNumber(backlight + QStringLiteral("/brightness"));
    // A backlight is kept only when its maximum is at least 1 and its level reads back. So
    // hasBacklight() also means m_maximum and m_initialBrightness are set.
    if (!backlight.isEmpty() && maximum && *maximum >= 1 && current) {
        m_backlightDirectory = backlight;
        m_maximum = int(*maximum);
        m_initialBrightness = int(*current);
    }
}

std::optional<double> SysfsDisplayLight::readLux() const
{
    if (!hasSensor())
        return std::nullopt;
    if (const std::optional<double> lux = readNumber(m_sensorDirectory + QStringLiteral("/in_illuminance_input")))
        return lux;
    const std::optional<double> raw = readNumber(m_sensorDirectory + QStringLiteral("/in_illuminance_raw"));
    if (!raw)
        return std::nullopt;
    const double offset = readNumber(m_sensorDirectory + QStringLiteral("/in_illuminance_offset")).value_or(0);
    const double scale = readNumber(m_sensorDirectory + QStringLiteral("/in_illuminance_scale")).value_or(1);
    // For example, raw 120 with offset 0 and scale 0.5 gives 60 lux. A missing offset counts as 0
    // and a missing scale as 1.
    return (*raw + offset) * scale;
}

bool SysfsDisplayLight::setBrightness(double fraction)
{
    if (!hasBacklight() || std::isnan(fraction))
        return false;
    // With a maximum of 255, 0.5 gives lround(127.5) = 128. A fraction of 0 rounds to 0 and is
    // raised to 1, and values above 1 are capped at 1.
    const int level = fraction < 0 ? *m_initialBrightness
                                   : std::clamp(int(std::lround(std::min(fraction, 1.0) * m_maximum)), 1, m_maximum);
    QFile file(m_backlightDirectory + QStringLiteral("/brightness"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(QByteArray::number(level)) > 0 && file.flush();
}

} // namespace tamsorel
