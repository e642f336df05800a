#pragma once

#include "rendering/clipart_picture.h"

#include <QString>

#include <optional>

namespace tamsorel {

class ClipartResolver;
class SmartObject;

// The clipart id an object shows for its type, state and live value.
std::optional<QString> resolveObjectImageId(const SmartObject &object);

// That picture from the resolver, or none.
std::optional<ClipartDrawing> resolveObjectImageWidget(const SmartObject &object, const ClipartResolver &resolver,
    ImageFit fit = ImageFit::Contain, Qt::Alignment alignment = Qt::AlignCenter);

} // namespace tamsorel
