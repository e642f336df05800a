#pragma once

#include <QColor>
#include <QFont>

namespace tamsorel::power_style {

// The one visual language of the power panels: a dark page, slightly lighter
// cards, numbers in "Space Grotesk" and labels in "IBM Plex Sans", and a
// small set of state colours.
inline const QColor kPage = QColor::fromRgba(0xFF1D2022);
inline const QColor kCard = QColor::fromRgba(0xFF262A2C);
inline const QColor kGreen = QColor::fromRgba(0xFF34C759);
inline const QColor kTeal = QColor::fromRgba(0xFF2DD4BF);
inline const QColor kAmber = QColor::fromRgba(0xFFC9862A);
inline const QColor kRed = QColor::fromRgba(0xFFFF4D5E);
inline const QColor kAccent = QColor::fromRgba(0xFF5A3FF0);
inline const QColor kSolarGreen = QColor::fromRgba(0xFF2FB26C);
inline const QColor kCommandCyan = QColor::fromRgba(0xFF36D8E8);
inline const QColor kGridOrange = QColor::fromRgba(0xFFFF9F43);
inline const QColor kPhaseAmber = QColor::fromRgba(0xFFE0A93E);
inline const QColor kText = QColor(255, 255, 255);
inline const QColor kFaint = QColor(255, 255, 255, 140);
inline const QColor kTrack = QColor(255, 255, 255, 26);
inline const QColor kDivider = QColor(255, 255, 255, 22);

constexpr double kPageMargin = 20;
constexpr double kCardRadius = 14;
constexpr double kCardPadding = 18;
constexpr double kGap = 16;

// Pixel sizes at the panel's 1920-wide layout.
QFont numberFont(double pixelSize, QFont::Weight weight = QFont::Normal);
QFont labelFont(double pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace tamsorel::power_style
