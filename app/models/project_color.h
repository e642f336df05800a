#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tamsorel {

// A colour as 0xAARRGGBB, the layout of QRgb, so the drawing code can use
// QColor::fromRgba() on it while the model stays free of Qt Gui.
using ProjectColor = quint32;

// The project's colour notation, used for every key whose name ends in
// "Color": "#RRGGBB", "#AARRGGBB" (other lengths are read as they stand) or
// "R, G, B". Never fails: missing, empty or unreadable text gives `fallback`.
ProjectColor parseProjectColor(const std::optional<QString> &text, ProjectColor fallback);

// Hex digits without the "#" as 0xAARRGGBB; exactly six digits are made
// opaque. None when the text is not hex.
std::optional<ProjectColor> parseHexColorDigits(QStringView digits);

} // namespace tamsorel
