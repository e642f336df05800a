/*
 * Builds the app's dark colour scheme from one seed colour and turns it into the two forms Qt
 * widgets take: a QPalette for the standard colour roles and a style sheet for dialogs, buttons
 * and line edits. dark() fills every AppTheme field once; palette() and styleSheet() only read
 * those fields, so either can be called any number of times on the same theme.
 */
#include "app_theme.h"


namespace tamsorel {

namespace {

// A tone of the seed's hue. Lightness stands in for tone and the saturation
// is scaled down for the quieter roles, which is how the accent colours stay
// related to one seed.
QColor tone(const QColor &seed, qreal saturationScale, qreal lightness)
{
    // Qt reports a hue of -1 for an achromatic seed such as grey; clamping it to 0 keeps fromHslF
    // in range, and the seed's zero saturation, scaled, stays zero, so the hue has no visible
    // effect.
    const qreal hue = std::max<qreal>(seed.hslHueF(), 0.0);
    return QColor::fromHslF(hue, std::clamp(seed.hslSaturationF() * saturationScale, 0.0, 1.0), lightness);
}

} // namespace

AppTheme AppTheme::dark(QColor seed)
{
    AppTheme theme;
    theme.primary = tone(seed, 1.0, 0.87);
    theme.onPrimary = tone(seed, 0.9, 0.26);
    theme.primaryContainer = tone(seed, 0.8, 0.36);
    theme.onPrimaryContainer = tone(seed, 1.0, 0.93);
    theme.secondary = tone(seed, 0.25, 0.82);
    // The page background is fixed rather than derived, so every seed shares the same surface.
    theme.surface = QColor::fromRgba(kPageBackground);
    theme.surfaceContainer = tone(seed, 0.08, 0.12);
    theme.onSurface = tone(seed, 0.08, 0.90);
    theme.onSurfaceVariant = tone(seed, 0.10, 0.79);
    theme.outline = tone(seed, 0.08, 0.58);
    theme.error = QColor(0xFF, 0xB4, 0xAB);
    return theme;
}

QPalette AppTheme::palette() const
{
    QPalette p;
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, surfaceContainer);
    p.setColor(QPalette::AlternateBase, surfaceContainer.lighter(120));
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::PlaceholderText, onSurfaceVariant);
    p.setColor(QPalette::Button, surfaceContainer);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::ToolTipBase, surfaceContainer);
    p.setColor(QPalette::ToolTipText, onSurface);
    p.setColor(QPalette::BrightText, error);
    // Disabled text in these three roles drops to the outline tone, dimmer than onSurface.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, outline);
    return p;
}

QString AppTheme::styleSheet() const
{
    // %4 is the container lightened by 30%, shared by disabled buttons and line edit fields; the
    // single multi-argument arg() call fills %1 to %6 in one pass.
    return QStringLiteral(
               "QDialog { background: %1; }"
               "QPushButton { background: %2; color: %3; border: none; border-radius: 20px;"
               " padding: 10px 24px; min-height: 20px; }"
               "QPushButton:disabled { background: %4; color: %5; }"
               "QLineEdit { background: %4; color: %6; border: 1px solid %5; border-radius: 8px;"
               " padding: 10px 12px; selection-background-color: %2; }"
               "QLineEdit:focus { border: 2px solid %2; }")
        .arg(surfaceContainer.name(), primary.name(), onPrimary.name(), surfaceContainer.lighter(130).name(),
             outline.name(), onSurface.name());
}

} // namespace tamsorel
