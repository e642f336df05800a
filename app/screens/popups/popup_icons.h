#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tamsorel {

// Line symbols of the control popups, drawn to the theme's colours so no
// icon files ship with them.
enum class PopupIcon { None, Close, Minus, Plus, Clock, ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Fan };

void paintPopupIcon(QPainter &painter, PopupIcon icon, const QRectF &box, const QColor &color);

} // namespace tamsorel
