/*
 * Turns the configurator's stored font and alignment texts into Qt values and builds object fonts.
 * The family comes from the stored text with style words removed, and the weight from whether
 * "Bold" appears. objectFont places that family ahead of the bundled ones at a whole-pixel size.
 * containsRtl and ltrIsolate help with labels that mix right-to-left script with numbers.
 */
#include "rendering/object_fonts.h"

#include "rendering/bundled_fonts.h"

namespace tamsorel {

std::optional<QString> fontFamilyFromValue(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    QString family = value->trimmed();
    // Only " Regular" and " Bold" with a leading space are removed, wherever they occur. "My Font
    // Bold" gives "My Font", while a bare "Bold" survives until the check below.
    family.remove(QStringLiteral(" Regular"));
    family.remove(QStringLiteral(" Bold"));
    family = family.trimmed();
    // A style word on its own names no family.
    if (family.isEmpty() || family == QStringLiteral("Bold") || family == QStringLiteral("Regular"))
        return std::nullopt;
    return family;
}

int fontWeightFromValue(const std::optional<QString> &value)
{
    // Any "Bold" in the text gives 700, even inside a family name; a missing value gives 400.
    return value && value->contains(QStringLiteral("Bold")) ? 700 : 400;
}

Qt::Alignment alignmentFromValue(const std::optional<QString> &value)
{
    const QString normalized = value ? value->trimmed().toLower() : QString();
    if (normalized == QStringLiteral("left"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (normalized == QStringLiteral("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignCenter;
}

bool containsRtl(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // UTF-16 units are checked one by one; surrogate halves fall outside all three ranges.
        if ((u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF))
            return true;
    }
    return false;
}

QString ltrIsolate(const QString &text)
{
    if (text.isEmpty())
        return text;
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop-directional-isolate marks.
    // Empty text gets no marks.
    return QChar(0x2066) + text + QChar(0x2069);
}

QFont objectFont(const std::optional<QString> &family, int weight, double pixelSize)
{
    QFont font;
    // Without a family, only the bundled list is set.
    QStringList families = loadBundledFonts();
    if (family)
        families.prepend(*family);
    font.setFamilies(families);
    font.setWeight(QFont::Weight(weight));
    // Whole pixels here; FittedText scales the remainder, so text stays
    // proportional at every screen scale.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont objectFont(const std::optional<QString> &fontFamilyValue, double pixelSize)
{
    return objectFont(fontFamilyFromValue(fontFamilyValue), fontWeightFromValue(fontFamilyValue), pixelSize);
}

} // namespace tamsorel
