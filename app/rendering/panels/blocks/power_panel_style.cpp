/*
 * Builds the panels' fonts: each one asks for one named family first and then the bundled families
 * as fallbacks.
 */
#include "rendering/panels/blocks/power_panel_style.h"

#include "rendering/bundled_fonts.h"

namespace tamsorel::power_style {

namespace {

QFont fontOf(const QString &family, double pixelSize, QFont::Weight weight)
{
    QFont font;
    QStringList families = loadBundledFonts();
    families.removeAll(family);
    // Removing before prepending keeps the requested family from appearing twice.
    families.prepend(family);
    font.setFamilies(families);
    font.setWeight(weight);
    // Rounded to whole pixels and never below 1, so a size of 0.4 gives 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

} // namespace

QFont numberFont(double pixelSize, QFont::Weight weight)
{
    return fontOf(QStringLiteral("Space Grotesk"), pixelSize, weight);
}

QFont labelFont(double pixelSize, QFont::Weight weight)
{
    return fontOf(QStringLiteral("IBM Plex Sans"), pixelSize, weight);
}

} // namespace tamsorel::power_style
