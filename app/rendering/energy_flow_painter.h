#pragma once

#include "rendering/energy_flow_geometry.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>

#include <functional>

class QPainter;

namespace tamsorel {

// Draws one frame of an energy flow line: the idle line, and while power
// flows the glowing bus, the travelling dots or the moving dashes at phase
// t. The path and its flattened parts are kept until the size or the
// settings change, so an animation frame only places dashes and dots.
class EnergyFlowPainter {
public:
    void paint(QPainter &painter, QSizeF size, const EnergyFlowSettings &settings, const EnergyFlowState &state,
        double t);

    // What `draw` paints within `region`, blurred with a normal blur of
    // sigma `sigma`; drawn with drawGlow.
    struct GlowLayer {
        QImage image;
        QRectF area;
    };
    static GlowLayer blurredLayer(const QRectF &region, const std::function<void(QPainter &)> &draw, double sigma);
    static void drawGlow(QPainter &painter, const GlowLayer &layer, double opacity);

private:
    void ensurePath(QSizeF size, const EnergyFlowSettings &settings);
    void paintIdleLine(QPainter &painter, const EnergyFlowSettings &settings);
    void paintDashes(QPainter &painter, const EnergyFlowSettings &settings, double shift);
    const GlowLayer &dashGlow(const EnergyFlowSettings &settings, int step);
    QList<QPolygonF> dashesAtShift(double shift) const;
    const QImage &dotSprite(QPainter &painter, const EnergyFlowSettings &settings);

    QSizeF m_size;
    EnergyFlowSettings m_settings;
    bool m_hasPath = false;
    QPainterPath m_path;
    QList<FlowPolyline> m_parts;
    QImage m_idleLine;
    double m_idleRatio = 1;
    // The glow hardly changes within a twentieth of the dash period, so it is
    // blurred once per step of the loop and reused.
    QList<GlowLayer> m_dashGlows;
    GlowLayer m_busGlow;
    QImage m_dotSprite;
};

} // namespace tamsorel
