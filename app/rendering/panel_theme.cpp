/*
 * Builds a page's colours from its theme name and passes them down the widget tree. "white" and
 * any other or missing name get fixed palettes, while "custom" derives them from the page's own
 * colours, using the dark palette's values where one is missing or fully transparent. A theme is
 * stored as a property on a scope widget, and nearest() finds it by walking up the parents.
 */
#include "rendering/panel_theme.h"

#include "models/navigation_page.h"
#include "models/project_color.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace tamsorel {

namespace {

constexpr char kThemeProperty[] = "tamsorelPanelTheme";
constexpr QRgb kNearBlack = 0xFF1E1E22;

// Returns nullopt for zero alpha, which includes the 0 passed to parseProjectColor as its
// fallback, so callers use their own default instead.
std::optional<QColor> readOpaqueColor(const std::optional<QString> &text)
{
    // Fully transparent counts as unreadable: a page colour nobody can see is a mistake.
    const QColor color = QColor::fromRgba(parseProjectColor(text, 0));
    if (color.alpha() == 0)
        return std::nullopt;
    return color;
}

QColor shiftedLightness(const QColor &color)
{
    const QColor hsl = color.toHsl();
    const double lightness = hsl.lightnessF();
    // Darkens by 0.08 unless the lightness is already 0.2 or below, where it lightens instead; the
    // default custom header 0x303030 has lightness about 0.19, so its divider comes out near 0.27.
    const double shifted = std::clamp(lightness > 0.2 ? lightness - 0.08 : lightness + 0.08, 0.0, 1.0);
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(shifted), hsl.alphaF()).toRgb();
}

double linearChannel(double channel)
{
    // Turns an sRGB channel in 0..1 into linear light: a straight line near black, a 2.4 power
    // above it, so 0.5 becomes about 0.21.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

PanelTheme PanelTheme::forPanel(const NavigationPage &page)
{
    return forTheme(page.theme(), page.canvasColor(), page.headerColor(), page.fontColor());
}

PanelTheme PanelTheme::forTheme(const std::optional<QString> &theme, const std::optional<QString> &canvasColor,
    const std::optional<QString> &headerColor, const std::optional<QString> &fontColor)
{
    // An empty optional never equals a string, so a page without a theme falls through to the dark
    // default at the end.
    if (theme == QStringLiteral("white")) {
        return PanelTheme{QColor(Qt::white), QColor::fromRgba(0xFFE9E9EE), QColor::fromRgba(0xFFCFCFD8),
            QColor::fromRgba(kNearBlack), QColor::fromRgba(kNearBlack)};
    }
    if (theme == QStringLiteral("custom")) {
        PanelTheme result;
        result.background = readOpaqueColor(canvasColor).value_or(QColor::fromRgba(0xFF444444));
        result.header = readOpaqueColor(headerColor).value_or(QColor::fromRgba(0xFF303030));
        result.divider = shiftedLightness(result.header);
        result.foreground = contrastOn(result.header);
        // Without a font colour, defaultText stays empty on a dark background, so objects keep
        // their own colours; on a light one (luminance above 0.5, white being 1.0) default white
        // text turns near-black.
        if (const auto text = readOpaqueColor(fontColor))
            result.defaultText = *text;
        else if (relativeLuminance(result.background) > 0.5)
            result.defaultText = QColor::fromRgba(kNearBlack);
        return result;
    }
    return PanelTheme{QColor::fromRgba(0xFF444444), QColor::fromRgba(0xFF303030), QColor::fromRgba(0xFF242424),
        QColor(Qt::white), std::nullopt};
}

double PanelTheme::relativeLuminance(const QColor &color)
{
    // The weights sum to 1, so the result runs from 0 for black to 1 for white; alpha plays no
    // part.
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF())
        + 0.0722 * linearChannel(color.blueF());
}

QColor PanelTheme::contrastOn(const QColor &color)
{
    return relativeLuminance(color) > 0.5 ? QColor::fromRgba(kNearBlack) : QColor(Qt::white);
}

QColor PanelTheme::withOpacity(double opacity) const
{
    QColor color = foreground;
    color.setAlphaF(float(opacity));
    return color;
}

void PanelThemeScope::set(QWidget *scope, const PanelTheme &theme)
{
    const QVariant previous = scope->property(kThemeProperty);
    // An equal theme returns early, so calling set on every refresh costs no repaints.
    if (previous.isValid() && previous.value<PanelTheme>() == theme)
        return;
    scope->setProperty(kThemeProperty, QVariant::fromValue(theme));
    // update() of the scope repaints every child that overlaps it.
    scope->update();
    // findChildren searches recursively by default, so descendants at every depth repaint.
    for (QWidget *child : scope->findChildren<QWidget *>())
        child->update();
}

std::optional<PanelTheme> PanelThemeScope::nearest(const QWidget *widget)
{
    // Starts at the widget itself, so a scope reads its own theme; a null widget or a chain
    // without any scope yields nullopt.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant theme = w->property(kThemeProperty);
        if (theme.isValid())
            return theme.value<PanelTheme>();
    }
    return std::nullopt;
}

QColor resolveTextColor(const std::optional<PanelTheme> &theme, const std::optional<QString> &colorText)
{
    if (theme && theme->defaultText) {
        const QString normalized = colorText ? colorText->trimmed().toLower() : QString();
        // Only these spellings of white, after trimming and lowercasing, count as the project
        // default, as does an absent or empty colour.
        if (normalized.isEmpty() || normalized == QStringLiteral("255,255,255")
            || normalized == QStringLiteral("255, 255, 255") || normalized == QStringLiteral("#ffffff")
            || normalized == QStringLiteral("#fff"))
            return *theme->defaultText;
    }
    return QColor::fromRgba(parseProjectColor(colorText, 0xFFFFFFFF));
}

QColor resolveTextColor(const QWidget *context, const std::optional<QString> &colorText)
{
    return resolveTextColor(PanelThemeScope::nearest(context), colorText);
}

} // namespace tamsorel
