/*
 * Helpers for drawing a clock face: a lenient hex colour parser and the angles of the three hands
 * for a time of day.
 */
#include "rendering/clock_face.h"

namespace tamsorel {

std::optional<QColor> parseHexColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    // Only the first '#' is removed, wherever it sits; a second one then fails as a non-hex
    // character.
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        const int nibble = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (nibble < 0)
            return std::nullopt;
        value = (value << 4) | quint64(nibble);
    }
    if (digits.size() > 6)
        return QColor(int((value >> 24) & 0xff), int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

ClockHandAngles ClockHandAngles::at(const QTime &time)
{
    ClockHandAngles angles;
    // Angles are in degrees clockwise from twelve. At 3:30:15 the hour hand is (3 + 0.5) × 30 =
    // 105, the minute hand (30 + 0.25) × 6 = 181.5 and the second hand 90. The hour hand ignores
    // seconds, and the second hand moves only in whole-second steps.
    angles.hour = (time.hour() % 12 + time.minute() / 60.0) * 30.0;
    angles.minute = (time.minute() + time.second() / 60.0) * 6.0;
    angles.second = time.second() * 6.0;
    return angles;
}

} // namespace tamsorel
