#pragma once

#include <QColor>

// The look every control popup shares.
namespace tamsorel::popup_palette {

inline const QColor kCard = QColor::fromRgba(0xFF262626);
inline const QColor kAccent = QColor::fromRgba(0xFF5A3FF0);
inline const QColor kLightBlue = QColor::fromRgba(0xFF2FB8FF);
inline const QColor kError = QColor::fromRgba(0xFFFF9F43);
inline const QColor kText = QColor(255, 255, 255);
inline const QColor kFaintText = QColor(255, 255, 255, 150);
inline const QColor kFaintBorder = QColor(255, 255, 255, 60);
// Black at 54 % over the dashboard.
inline const QColor kBackdrop = QColor(0, 0, 0, 138);
inline const QColor kDarkButton = QColor::fromRgba(0xFF3A3A3F);

} // namespace tamsorel::popup_palette
