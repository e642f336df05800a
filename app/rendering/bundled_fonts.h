#pragma once

#include <QFont>
#include <QStringList>

namespace tamsorel {

// Registers the bundled fonts once; returns the family list every text uses,
// body family first and "Noto Sans Arabic" last so Arabic always renders.
QStringList loadBundledFonts();

// The application font: the bundled body family at a fixed pixel size, so the
// platform's text-size setting never rescales the design.
QFont appFont();

} // namespace tamsorel
