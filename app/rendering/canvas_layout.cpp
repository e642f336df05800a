/*
 * Lays out a page's objects on screen and answers small per-page questions. canvasDesignSize picks
 * the design canvas, and CanvasLayout::compute builds a CanvasScaler for the viewport left after
 * the side insets. Each object then gets its design box from effectiveBox, which widens text
 * buttons by their measured text and shrinks hvac objects, and placeBox maps that box to screen.
 * Full-screen panels skip this path: ScaledFullscreenGeometry scales them uniformly from a
 * 1920-wide layout. The remaining helpers find the first full-screen panel and the SIP gateways
 * the missed-call strip needs.
 */
#include "rendering/canvas_layout.h"

#include "models/smart_object.h"
#include "rendering/object_fonts.h"

#include <QFontMetricsF>

#include <algorithm>

namespace tamsorel {

bool isFullscreenPanelType(const QString &type)
{
    // A fixed set built once; membership is an exact, case-sensitive match on the type string.
    static const QStringList types = {
        QStringLiteral("irrigation-panel"),
        QStringLiteral("ac-panel"),
        QStringLiteral("genset-panel"),
        QStringLiteral("generator-panel"),
        QStringLiteral("ups-panel"),
        QStringLiteral("ups-generic-panel"),
        QStringLiteral("solar-panel"),
        QStringLiteral("solar-generic-panel"),
        QStringLiteral("energy-meter"),
        QStringLiteral("grid-meter-panel"),
    };
    return types.contains(type);
}

qsizetype firstFullscreenPanelIndex(const QList<SmartObject> &objects)
{
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (isFullscreenPanelType(objects.at(i).type()))
            return i;
    }
    return -1;
}

QSizeF canvasDesignSize(const std::optional<QString> &layoutProfile, const std::optional<QString> &layoutOrientation,
    const std::optional<QString> &pageProfile)
{
    // A layout profile that is set, even to an empty string, wins over the page's profile; a
    // missing or unknown profile falls back to the scaler's default size.
    const QSizeF size = CanvasScaler::legacyDesignSize(layoutProfile ? layoutProfile : pageProfile);
    // A missing orientation never equals "portrait", so it stays landscape; "wide-16-9" in
    // portrait gives 720 by 1280.
    return layoutOrientation == QStringLiteral("portrait") ? size.transposed() : size;
}

QString textButtonText(const SmartObject &object)
{
    const auto &extra = object.extraText();
    return extra && !extra->isEmpty() ? *extra : object.label();
}

bool isTextButton(const SmartObject &object)
{
    return (object.type() == QStringLiteral("action-button") || object.type() == QStringLiteral("generic-command"))
        && object.displayType() == QStringLiteral("Text");
}

double measureTextButton(const SmartObject &object)
{
    const QString text = textButtonText(object);
    // An empty text measures 0, so effectiveBox never widens such a button.
    if (text.isEmpty())
        return 0;
    const double size = object.fontSize().value_or(14);
    const QFont font = objectFont(object.fontFamily(), size);
    // The font carries whole pixels; scale the measure to the exact size.
    const double correction = font.pixelSize() > 0 ? size / font.pixelSize() : 1;
    return QFontMetricsF(font).horizontalAdvance(text) * correction;
}

QRectF effectiveBox(const SmartObject &object, const TextButtonMeasure &measure)
{
    const double w = object.objectWidth();
    const double h = object.objectHeight();
    // An hvac object is drawn at 40% of its box, with a floor of 220 by 150 before scaling,
    // centred in the original box: a 100 by 100 object gives an 88 by 60 box at x + 6, y + 20.
    if (object.type() == QStringLiteral("hvac")) {
        const double width = std::max(w, 220.0) * 0.4;
        const double height = std::max(h, 150.0) * 0.4;
        return QRectF(object.x() + (w - width) / 2, object.y() + (h - height) / 2, width, height);
    }
    if (isTextButton(object) && !textButtonText(object).isEmpty()) {
        // The 16 pixels leave 8 of padding on each side; a button is only ever widened, never
        // narrowed, and it grows equally both ways from its centre: text measuring 100 in an
        // 80-wide button gives a 116-wide box starting at x - 18.
        const double measured = measure(object) + 16;
        if (measured > w)
            return QRectF(object.x() + w / 2 - measured / 2, object.y(), measured, h);
    }
    return QRectF(object.x(), object.y(), w, h);
}

QRectF placeBox(const QRectF &designBox, double objectScale, const CanvasScaler &scaler, double sideInset)
{
    // Only the left edge gets the side inset; the height and the top are never inset.
    return QRectF(designBox.left() * scaler.scaleX() + sideInset, designBox.top() * scaler.scaleY(),
        designBox.width() * objectScale * scaler.scaleX(), designBox.height() * objectScale * scaler.scaleY());
}

CanvasLayout CanvasLayout::compute(const QList<SmartObject> &objects, QSizeF available, double sideInset,
    QSizeF designSize, const TextButtonMeasure &measure)
{
    CanvasLayout layout;
    layout.sideInset = sideInset;
    // Both insets come off the width, clamped at 0 so an inset wider than the space gives a zero
    // scale rather than a negative one.
    const QSizeF viewport(std::max(0.0, available.width() - 2 * sideInset), available.height());
    layout.scaler = CanvasScaler::forViewport(viewport, designSize);
    layout.boxes.reserve(objects.size());
    // Unknown types get their box too: they draw nothing, but a tappable one
    // still takes taps there.
    for (const SmartObject &object : objects)
        layout.boxes.append(placeBox(effectiveBox(object, measure), object.scale(), layout.scaler, sideInset));
    return layout;
}

ScaledFullscreenGeometry ScaledFullscreenGeometry::of(QSizeF available)
{
    ScaledFullscreenGeometry geometry;
    // For example, 960 by 600 available gives factor 0.5 and a 1920 by 1200 layout. A zero or
    // negative width gives factor 0, and the layout height is then the raw available height, so
    // nothing divides by zero.
    const double factor = available.width() / kLayoutWidth;
    geometry.factor = factor > 0 ? factor : 0;
    geometry.layoutSize = QSizeF(kLayoutWidth, geometry.factor > 0 ? available.height() / geometry.factor
                                                                    : available.height());
    return geometry;
}

std::optional<QStringList> missedCallStripGateways(const QList<SmartObject> &objects)
{
    bool wanted = false;
    QStringList gateways;
    for (const SmartObject &object : objects) {
        // An intercom counts once its snapshots are enabled, even without a gateway; in that case
        // the result is an empty list, not nullopt. Gateways are kept in first-seen order, and
        // duplicates and empty ids are dropped.
        if (object.type() != QStringLiteral("intercom") || !object.intercomMissedCallSnapshotsEnabled())
            continue;
        wanted = true;
        const auto &gateway = object.intercomDeviceSipGatewayId();
        if (gateway && !gateway->isEmpty() && !gateways.contains(*gateway))
            gateways.append(*gateway);
    }
    if (!wanted)
        return std::nullopt;
    return gateways;
}

} // namespace tamsorel
