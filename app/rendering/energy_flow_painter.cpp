#include "rendering/energy_flow_painter.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVarLengthArray>

#include <cmath>

namespace tamsorel {

namespace {

constexpr double kGlowSigma = 6;
constexpr double kGlowOpacity = 0.55;
constexpr double kIdleOpacity = 0.72;

// Share of a line of width `width` that a normal blur of sigma `sigma`
// leaves at distance `x` from its centre line.
double blurredLineProfile(double x, double width, double sigma)
{
    const auto phi = [](double v) { return 0.5 * std::erfc(-v / std::sqrt(2.0)); };
    return phi((x + width / 2) / sigma) - phi((x - width / 2) / sigma);
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

} // namespace

namespace {

// One pass of a three-pixel box blur along rows (or columns), on
// premultiplied pixels. Three passes each way make a normal blur with a
// sigma of about 1.41 pixels.
void boxBlurPass(QImage &image, bool vertical)
{
    const int length = vertical ? image.height() : image.width();
    const int lines = vertical ? image.width() : image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *pixels = reinterpret_cast<quint32 *>(image.bits());
    QVarLengthArray<quint32, 1024> line(length);
    for (int l = 0; l < lines; ++l) {
        quint32 *first = vertical ? pixels + l : pixels + l * stride;
        const qsizetype step = vertical ? stride : 1;
        for (int i = 0; i < length; ++i)
            line[i] = first[i * step];
        for (int i = 0; i < length; ++i) {
            const quint32 a = i > 0 ? line[i - 1] : 0;
            const quint32 b = line[i];
            const quint32 c = i + 1 < length ? line[i + 1] : 0;
            quint32 out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const quint32 sum = ((a >> shift) & 0xff) + ((b >> shift) & 0xff) + ((c >> shift) & 0xff);
                out |= ((sum + 1) / 3) << shift;
            }
            first[i * step] = out;
        }
    }
}

// Qt hands an image fill taller than about a hundred rows to its worker
// threads. For a line's layers that is slower than drawing them here, and on
// two cores it takes the other programs' share, so they are drawn in bands
// low enough to stay on this thread.
void drawInBands(QPainter &painter, const QRectF &target, const QImage &image)
{
    constexpr double kBand = 40;
    for (double top = target.top(); top < target.bottom(); top += kBand) {
        painter.save();
        painter.setClipRect(QRectF(target.left(), top, target.width(), kBand), Qt::IntersectClip);
        painter.drawImage(target, image);
        painter.restore();
    }
}

} // namespace

EnergyFlowPainter::GlowLayer EnergyFlowPainter::blurredLayer(
    const QRectF &region, const std::function<void(QPainter &)> &draw, double sigma)
{
    // A glow is a blurred copy of what it surrounds. It is drawn at a reduced
    // scale at which three box passes make exactly `sigma`, blurred there and
    // scaled back up: it looks the same as a full-size blur and costs a small
    // fraction of one. Three sigmas around the drawing hold all that shows.
    const QRectF area = region.adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
    if (area.isEmpty())
        return {};
    const double scale = std::sqrt(2.0) / sigma;
    const QSize reduced(qMax(1, qCeil(area.width() * scale)), qMax(1, qCeil(area.height() * scale)));
    QImage layer(reduced, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.scale(scale, scale);
        layerPainter.translate(-area.topLeft());
        draw(layerPainter);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(layer, false);
        boxBlurPass(layer, true);
    }
    return GlowLayer{layer, QRectF(area.topLeft(), QSizeF(reduced) / scale)};
}

void EnergyFlowPainter::drawGlow(QPainter &painter, const GlowLayer &layer, double opacity)
{
    if (layer.image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The opacity applies to the layer as a whole, so overlapping strokes
    // inside it do not add up.
    painter.setOpacity(painter.opacity() * opacity);
    drawInBands(painter, layer.area, layer.image);
    painter.restore();
}

void EnergyFlowPainter::paintIdleLine(QPainter &painter, const EnergyFlowSettings &settings)
{
    // The idle line never moves: it is stroked once per size, at the
    // device's pixel density, and copied on every frame.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (m_idleLine.isNull() || m_idleRatio != ratio) {
        m_idleRatio = ratio;
        m_idleLine = QImage((m_size * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        m_idleLine.setDevicePixelRatio(ratio);
        m_idleLine.fill(Qt::transparent);
        QPainter idle(&m_idleLine);
        idle.setRenderHint(QPainter::Antialiasing);
        idle.strokePath(m_path, QPen(withAlpha(settings.idleColor, kIdleOpacity), settings.thickness, Qt::SolidLine,
                                    Qt::RoundCap, Qt::RoundJoin));
    }
    drawInBands(painter, QRectF(QPointF(0, 0), m_idleLine.deviceIndependentSize()), m_idleLine);
}

QList<QPolygonF> EnergyFlowPainter::dashesAtShift(double shift) const
{
    QList<QPolygonF> dashes;
    for (const FlowPolyline &part : m_parts) {
        for (const auto &[from, to] : dashIntervalsAtShift(part.length(), shift))
            dashes.append(part.segment(from, to));
    }
    return dashes;
}

namespace {

// Each dash is drawn on its own: far cheaper than stroking them as one path,
// and dashes never overlap. Bevel joins: a dash bends at most gently, and
// round joins on a flattened curve cost more than the rest of the frame.
void drawDashes(QPainter &painter, const QList<QPolygonF> &dashes, const QColor &color, double width)
{
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    for (const QPolygonF &dash : dashes)
        painter.drawPolyline(dash);
}

constexpr int kGlowSteps = 20;

} // namespace

const EnergyFlowPainter::GlowLayer &EnergyFlowPainter::dashGlow(const EnergyFlowSettings &settings, int step)
{
    if (m_dashGlows.isEmpty())
        m_dashGlows.resize(kGlowSteps);
    GlowLayer &layer = m_dashGlows[step];
    if (layer.image.isNull()) {
        const QList<QPolygonF> dashes = dashesAtShift(step * kDashPeriod / kGlowSteps);
        QRectF reach;
        for (const QPolygonF &dash : dashes)
            reach |= dash.boundingRect();
        const double width = settings.thickness;
        layer = blurredLayer(reach.adjusted(-width, -width, width, width),
            [&](QPainter &glow) { drawDashes(glow, dashes, settings.color, width); }, kGlowSigma);
    }
    return layer;
}

void EnergyFlowPainter::paintDashes(QPainter &painter, const EnergyFlowSettings &settings, double shift)
{
    const int step = int(std::lround(shift / kDashPeriod * kGlowSteps)) % kGlowSteps;
    drawGlow(painter, dashGlow(settings, step), kGlowOpacity);
    drawDashes(painter, dashesAtShift(shift), settings.color, settings.thickness);
}

const QImage &EnergyFlowPainter::dotSprite(QPainter &painter, const EnergyFlowSettings &settings)
{
    // A dot is drawn once per size, colour and pixel density and copied on
    // every frame: a radial gradient filled per dot and frame costs a colour
    // table and a hand-off to Qt's worker threads each time.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (!m_dotSprite.isNull() && m_dotSprite.devicePixelRatio() == ratio)
        return m_dotSprite;
    const double radius = std::max(0.9 * settings.thickness, 4.0);
    const QColor dotColor = settings.dotColor.value_or(settings.color);
    // The blurred glow disc of radius r + 2, as a radial gradient.
    const double glowRadius = radius + 2;
    const double reach = glowRadius + 3 * kGlowSigma;
    const int side = qCeil(2 * reach * ratio) + 2;
    m_dotSprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_dotSprite.setDevicePixelRatio(ratio);
    m_dotSprite.fill(Qt::transparent);
    QPainter sprite(&m_dotSprite);
    sprite.setRenderHint(QPainter::Antialiasing);
    sprite.setPen(Qt::NoPen);
    const QPointF centre = QPointF(side, side) / (2 * ratio);
    QRadialGradient glow(centre, reach);
    for (int i = 0; i <= 6; ++i) {
        const double x = reach * i / 6.0;
        glow.setColorAt(i / 6.0, withAlpha(dotColor, 0.5 * blurredLineProfile(x, 2 * glowRadius, kGlowSigma)));
    }
    sprite.setBrush(glow);
    sprite.drawEllipse(centre, reach, reach);
    sprite.setBrush(dotColor);
    sprite.drawEllipse(centre, radius, radius);
    return m_dotSprite;
}

void EnergyFlowPainter::ensurePath(QSizeF size, const EnergyFlowSettings &settings)
{
    if (m_hasPath && size == m_size && settings == m_settings)
        return;
    m_size = size;
    m_settings = settings;
    m_path = energyFlowPath(settings, size);
    m_parts = FlowPolyline::partsOf(m_path);
    m_idleLine = QImage();
    m_dashGlows.clear();
    m_busGlow = GlowLayer();
    m_dotSprite = QImage();
    m_hasPath = true;
}

void EnergyFlowPainter::paint(QPainter &painter, QSizeF size, const EnergyFlowSettings &settings,
    const EnergyFlowState &state, double t)
{
    if (size.isEmpty())
        return;
    ensurePath(size, settings);
    const double width = settings.thickness;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintIdleLine(painter, settings);
    if (!state.active) {
        painter.restore();
        return;
    }

    if (state.bus) {
        const QPen pen(settings.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (m_busGlow.image.isNull()) {
            const QRectF reach = m_path.boundingRect().adjusted(-width, -width, width, width);
            m_busGlow = blurredLayer(reach, [&](QPainter &glow) { glow.strokePath(m_path, pen); }, kGlowSigma);
        }
        drawGlow(painter, m_busGlow, kGlowOpacity);
        painter.strokePath(m_path, pen);
    } else if (const int count = settings.dotCount(); count > 0) {
        const QImage &sprite = dotSprite(painter, settings);
        const QPointF half = QPointF(sprite.width(), sprite.height()) / (2 * sprite.devicePixelRatio());
        for (const FlowPolyline &part : std::as_const(m_parts)) {
            if (!(part.length() > 0))
                continue;
            for (const FlowDot &dot : flowDots(count, t, state.reverse)) {
                // The dot fades by its opacity as a whole: the same as
                // drawing it with every alpha scaled, at the cost of a copy.
                painter.setOpacity(dot.opacity);
                painter.drawImage(part.pointAt(dot.position * part.length()) - half, sprite);
            }
        }
    } else {
        paintDashes(painter, settings, dashShift(t, state.reverse));
    }
    painter.restore();
}

} // namespace tamsorel
