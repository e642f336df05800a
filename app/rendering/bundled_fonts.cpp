/*
 * Registers the bundled font files with Qt's font database and derives the application's text
 * font. loadBundledFonts loads the files once, keeps the declared family names in a fixed
 * preferred order, and caches that list. appFont takes the list without Space Grotesk and sets a
 * fixed 15-pixel size.
 */
#include "rendering/bundled_fonts.h"

#include "app_resources.h"

#include <QFontDatabase>

namespace tamsorel {

QStringList loadBundledFonts()
{
    // The function-local static runs the lambda only on the first call; later calls return the
    // cached list without loading again. initAppResources runs before any ":/" path is opened.
    static const QStringList families = [] {
        initAppResources();
        const QStringList files = {
            QStringLiteral(":/fonts/IBMPlexSans_400Regular.ttf"),
            QStringLiteral(":/fonts/IBMPlexSans_500Medium.ttf"),
            QStringLiteral(":/fonts/IBMPlexSans_600SemiBold.ttf"),
            QStringLiteral(":/fonts/IBMPlexSans_700Bold.ttf"),
            QStringLiteral(":/fonts/SpaceGrotesk_400Regular.ttf"),
            QStringLiteral(":/fonts/SpaceGrotesk_500Medium.ttf"),
            QStringLiteral(":/fonts/SpaceGrotesk_600SemiBold.ttf"),
            QStringLiteral(":/fonts/SpaceGrotesk_700Bold.ttf"),
            QStringLiteral(":/fonts/NotoSansArabic_400Regular.ttf"),
            QStringLiteral(":/fonts/NotoSansArabic_700Bold.ttf"),
        };
        QStringList loaded;
        for (const auto &file : files) {
            // Use the family name the font itself declares, not a guess.
            const int id = QFontDatabase::addApplicationFont(file);
            for (const auto &family : QFontDatabase::applicationFontFamilies(id)) {
                if (!loaded.contains(family))
                    loaded.append(family);
            }
        }
        // Body text first, the Arabic fallback last.
        QStringList ordered;
        // Only these three family names survive, in this order. A family a file declares under any
        // other name is dropped.
        for (const auto &wanted : {QStringLiteral("IBM Plex Sans"), QStringLiteral("Space Grotesk"),
                                   QStringLiteral("Noto Sans Arabic")}) {
            for (const auto &family : loaded) {
                if (family == wanted)
                    ordered.append(family);
            }
        }
        return ordered;
    }();
    return families;
}

QFont appFont()
{
    QFont font;
    QStringList families = loadBundledFonts();
    // If no family loaded, the font keeps the platform default family but still gets the fixed
    // pixel size.
    families.removeAll(QStringLiteral("Space Grotesk"));
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPixelSize(15);
    return font;
}

} // namespace tamsorel
