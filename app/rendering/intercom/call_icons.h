#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tamsorel {

// The call bar's and the preview's symbols, filled in `color` inside `box`.
enum class CallIcon { Phone, HangUp };

void paintCallIcon(QPainter &painter, CallIcon icon, const QRectF &box, const QColor &color);

} // namespace tamsorel
