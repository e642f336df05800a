#pragma once

#include "rendering/canvas_scaler.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tamsorel {

class SmartObject;

// Equipment panels that take the whole page.
bool isFullscreenPanelType(const QString &type);
// The first full-screen panel of a page, in page order, or -1.
qsizetype firstFullscreenPanelIndex(const QList<SmartObject> &objects);

// The design canvas a page was laid out on: by the layout page's display
// profile (or the shown page's own when the layout page has none), turned
// upright for a "portrait" layout page.
QSizeF canvasDesignSize(const std::optional<QString> &layoutProfile, const std::optional<QString> &layoutOrientation,
    const std::optional<QString> &pageProfile);

// Measures the one-line text of a "Text" action button in logical pixels.
using TextButtonMeasure = std::function<double(const SmartObject &object)>;
// The real measure: the button's text at its font, size and weight.
double measureTextButton(const SmartObject &object);
// The text a "Text" button shows: its extra text, else its label.
QString textButtonText(const SmartObject &object);
bool isTextButton(const SmartObject &object);

// The box the object is drawn in, in design pixels.
QRectF effectiveBox(const SmartObject &object, const TextButtonMeasure &measure = measureTextButton);

// Design box to screen: the position follows the scaler, the size also the
// object's own `scale` (which grows the box from its top-left corner).
QRectF placeBox(const QRectF &designBox, double objectScale, const CanvasScaler &scaler, double sideInset);

struct CanvasLayout {
    CanvasScaler scaler;
    double sideInset = 0;
    QList<QRectF> boxes; // one per object, in page order

    static CanvasLayout compute(const QList<SmartObject> &objects, QSizeF available, double sideInset,
        QSizeF designSize, const TextButtonMeasure &measure = measureTextButton);
};

// An equipment panel is laid out 1920 wide and scaled uniformly to fill the
// available space.
struct ScaledFullscreenGeometry {
    static constexpr double kLayoutWidth = 1920;
    double factor = 0;
    QSizeF layoutSize;

    static ScaledFullscreenGeometry of(QSizeF available);
};

// Intercom objects that want the missed-call strip, and their gateways:
// none when no intercom asks for it.
std::optional<QStringList> missedCallStripGateways(const QList<SmartObject> &objects);

} // namespace tamsorel
