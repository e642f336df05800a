/*
 * Chooses which clipart id a smart object shows and passes it to the clipart resolver for drawing.
 * resolveObjectImageId checks sources in a fixed order. A picture takes the first of its four ids
 * that is set. Any other object uses its custom image, then a curtain default, then the active
 * feedback state of a graphic state-action. Last comes an off, dim or on image picked from the
 * live display value. The helpers keep two tests apart: whether an id is merely set, and whether
 * it is also non-empty.
 */
#include "rendering/object_image_choice.h"

#include "models/smart_object.h"
#include "rendering/clipart_resolver.h"

#include <algorithm>

namespace tamsorel {

namespace {

// True only for an id that is set and is not the empty string.
bool nonEmpty(const std::optional<QString> &id)
{
    return id && !id->isEmpty();
}

// Returns the first id that holds a value, even an empty string, so the later ids are never looked
// at. Every pointer must be non-null.
std::optional<QString> firstPresent(std::initializer_list<const std::optional<QString> *> ids)
{
    for (const auto *id : ids) {
        if (id->has_value())
            return *id;
    }
    return std::nullopt;
}

// Whether a lit object at this value, already clamped to 0..100, shows its dim picture. A dimmer
// counts strictly between 0 and 100, a fan at 50 or below, and a shutter below 100; the fan and
// shutter cases also need a non-empty dim image.
bool prefersDimImage(const SmartObject &object, double value)
{
    const QString &type = object.type();
    if (type == QStringLiteral("dimmer-light"))
        return value > 0 && value < 100;
    if (type == QStringLiteral("ceiling-fan"))
        return nonEmpty(object.dimImageId()) && value <= 50;
    if (type == QStringLiteral("roller-shutter"))
        return nonEmpty(object.dimImageId()) && value < 100;
    return false;
}

} // namespace

std::optional<QString> resolveObjectImageId(const SmartObject &object)
{
    const QString &type = object.type();
    if (type == QStringLiteral("picture"))
        return firstPresent({&object.customImageId(), &object.onImageId(), &object.offImageId(), &object.dimImageId()});
    if (nonEmpty(object.customImageId()))
        return object.customImageId();
    if (type == QStringLiteral("roller-shutter") && object.shutterVisualType() == QStringLiteral("curtain")
        && !nonEmpty(object.dimImageId()))
        return QStringLiteral("default:curtain");
    if (type == QStringLiteral("state-action") && !nonEmpty(object.systemObjectSourceId())
        && object.stateActionType().value_or(QStringLiteral("Graphic")) == QStringLiteral("Graphic")) {
        if (const auto state = object.activeFeedbackState(); state && nonEmpty(state->imageId()))
            return state->imageId();
    }

    const double raw = object.displayValue().value_or(0);
    // A missing value counts as 0, and the negated test also sends NaN to the off image.
    if (!(raw > 0))
        return object.offImageId();
    // Clamped so that a dimmer reading 250 counts as 100 and takes the on image instead of the dim
    // one.
    const double value = std::clamp(raw, 0.0, 100.0);
    if (prefersDimImage(object, value) && object.dimImageId())
        return object.dimImageId();
    // When the dim image is not preferred, the on image wins, then the dim one, then the off
    // image.
    if (auto image = firstPresent({&object.onImageId(), &object.dimImageId()}))
        return image;
    return object.offImageId();
}

std::optional<ClipartDrawing> resolveObjectImageWidget(
    const SmartObject &object, const ClipartResolver &resolver, ImageFit fit, Qt::Alignment alignment)
{
    return resolver.resolveWidget(resolveObjectImageId(object), fit, alignment);
}

} // namespace tamsorel
