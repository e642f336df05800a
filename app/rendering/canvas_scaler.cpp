/*
 * Converts between design and screen pixels: a scale per axis from viewport over design size, the
 * design sizes of the known display profiles, and a single factor for text.
 */
#include "rendering/canvas_scaler.h"

#include <cmath>

namespace tamsorel {

CanvasScaler CanvasScaler::forViewport(QSizeF viewport, QSizeF designSize)
{
    // A zero or negative design dimension gives a scale of 0 on that axis instead of dividing by
    // zero.
    const double scaleX = designSize.width() > 0 ? viewport.width() / designSize.width() : 0;
    const double scaleY = designSize.height() > 0 ? viewport.height() / designSize.height() : 0;
    return CanvasScaler(scaleX, scaleY);
}

QSizeF CanvasScaler::legacyDesignSize(const std::optional<QString> &profile)
{
    if (profile == QStringLiteral("standard-4-3"))
        return QSizeF(1024, 768);
    if (profile == QStringLiteral("wide-16-9"))
        return QSizeF(1280, 720);
    if (profile == QStringLiteral("balanced"))
        return QSizeF(1280, 800);
    // Both a missing profile and an unrecognised one land here.
    return QSizeF(1920, 1080);
}

double CanvasScaler::textFactor() const
{
    const double product = m_scaleX * m_scaleY;
    // For example, scales 2 and 0.5 give a factor of 1; a zero or negative product gives 0.
    return product > 0 ? std::sqrt(product) : 0;
}

} // namespace tamsorel
