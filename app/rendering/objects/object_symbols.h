#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tamsorel {

// The line symbols of the gate, weather, web browser and HVAC objects,
// drawn to fill a square centred in the box.
enum class ObjectSymbol {
    Door,
    ArrowUp,
    ArrowDown,
    Stop,
    Reverse,
    Globe,
    Error,
    Snowflake,
    Sun,
    Moon,
    SunBehindCloud,
    Cloud,
    Fog,
    WaterDrop,
    Thunderstorm,
};

void paintObjectSymbol(QPainter &painter, const QRectF &box, ObjectSymbol symbol, const QColor &color);

} // namespace tamsorel
