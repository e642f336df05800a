#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace tamsorel {

// The application's dark theme: a colour scheme grown from one seed colour,
// the page background and the bundled fonts.
struct AppTheme {
    static constexpr QRgb kSeedColor = 0xFF5A3FF0;
    static constexpr QRgb kPageBackground = 0xFF0E0E10;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor surface;
    QColor surfaceContainer;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor error;

    static AppTheme dark(QColor seed = QColor::fromRgba(kSeedColor));

    QPalette palette() const;
    QString styleSheet() const;
};

// Registers the bundled fonts once; returns the family list every text uses,
// body family first and "Noto Sans Arabic" last so Arabic always renders.
QStringList loadBundledFonts();

// The application font: the bundled body family at a fixed pixel size, so the
// platform's text-size setting never rescales the design.
QFont appFont();

} // namespace tamsorel
