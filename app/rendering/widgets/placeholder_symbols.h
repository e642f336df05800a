#pragma once

#include <QRectF>

class QPainter;

namespace tamsorel {

// The dimmed symbols an object shows in place of a picture it cannot draw.
enum class PlaceholderSymbol {
    ImageNotAvailable, // a picture frame crossed out
    Touch, // a fingertip with its touch ripple
};

// Centred in `box`, white at 38 %.
void paintPlaceholderSymbol(QPainter &painter, const QRectF &box, PlaceholderSymbol symbol);

} // namespace tamsorel
