#pragma once

#include "rendering/clipart_picture.h"

#include <optional>

namespace tamsorel {

class SmartObject;

// How an object's picture fills its box, read from the object's own keys
// "imageFitting", "mirror" and "rotation".
struct ObjectImageStyle {
    ImageFit fit = ImageFit::Contain;
    Qt::Alignment alignment = Qt::AlignCenter;
    double rotation = 0;
    bool mirrorX = false;
    bool mirrorY = false;

    static ObjectImageStyle of(const SmartObject &object);
    // The picture mirrored and rotated about its centre; unchanged when the
    // style neither mirrors nor turns it.
    ClipartDrawing apply(ClipartDrawing picture) const;
};

} // namespace tamsorel
