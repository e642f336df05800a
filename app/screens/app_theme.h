#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace tamsorel {

// The application's dark theme: a colour scheme grown from one seed colour,
// the page background. The fonts are in rendering/bundled_fonts.h.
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

} // namespace tamsorel
