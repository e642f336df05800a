/*
 * Turns the project's colour text into 0xAARRGGBB. parseProjectColor chooses the reader by a
 * leading '#': hex digits go to parseHexColorDigits, and anything else to a comma list of R, G, B.
 * A text that is missing or cannot be read gives the caller's fallback.
 */
#include "models/project_color.h"

#include <QStringList>

namespace tamsorel {

namespace {

// -1 marks a character that is not a hex digit, which makes the whole text unreadable.
int hexDigitValue(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::optional<ProjectColor> parseHexColorDigits(QStringView digits)
{
    // Sixteen hex digits are all a 64-bit number holds; the colour is its low
    // 32 bits, as for any other length that is not six.
    if (digits.isEmpty() || digits.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar digit : digits) {
        const int nibble = hexDigitValue(digit);
        if (nibble < 0)
            return std::nullopt;
        // Each digit shifts four bits in. "FF8000" builds 0xFF8000, and the six-digit rule below
        // then makes it 0xFFFF8000. "123" stays 0x00000123, which has zero alpha.
        value = (value << 4) | quint64(nibble);
    }
    if (digits.size() == 6)
        value |= 0xff000000u;
    // Beyond eight digits only the low 32 bits remain: "1122334455667788" gives 0x55667788.
    return ProjectColor(value & 0xffffffffu);
}

namespace {

std::optional<ProjectColor> parseRgbList(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Parts after the third are ignored, so "1,2,3,4" reads as 1, 2, 3.
    if (parts.size() < 3)
        return std::nullopt;
    quint32 channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const qlonglong channel = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // Only the low byte is kept: 256 gives 0 and -1 gives 255.
        channels[i] = quint32(channel) & 0xffu;
    }
    // List colours are always opaque.
    return 0xff000000u | (channels[0] << 16) | (channels[1] << 8) | channels[2];
}

} // namespace

ProjectColor parseProjectColor(const std::optional<QString> &text, ProjectColor fallback)
{
    if (!text || text->isEmpty())
        return fallback;
    const std::optional<ProjectColor> color = text->startsWith(QLatin1Char('#'))
        ? parseHexColorDigits(QStringView(*text).mid(1))
        : parseRgbList(*text);
    return color.value_or(fallback);
}

} // namespace tamsorel
