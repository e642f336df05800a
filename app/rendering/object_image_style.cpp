/*
 * Reads how an object's picture is fitted, rotated and mirrored from its raw JSON, and copies
 * those settings onto a clipart drawing. Unknown or missing values keep the struct's defaults.
 */
#include "rendering/object_image_style.h"

#include "models/smart_object.h"

#include <cmath>

namespace tamsorel {

ObjectImageStyle ObjectImageStyle::of(const SmartObject &object)
{
    const QJsonObject &json = object.rawJson();
    ObjectImageStyle style;
    // "Center" draws the picture at its native size but keeps it centred; "Native" also pins it to
    // the top-left. Any other text keeps Contain.
    const QString fitting = json.value(QStringLiteral("imageFitting")).toString();
    if (fitting == QStringLiteral("Stretch"))
        style.fit = ImageFit::Stretch;
    else if (fitting == QStringLiteral("Cover"))
        style.fit = ImageFit::Cover;
    else if (fitting == QStringLiteral("Native") || fitting == QStringLiteral("Center"))
        style.fit = ImageFit::Native;
    if (fitting == QStringLiteral("Native"))
        style.alignment = Qt::AlignLeft | Qt::AlignTop;

    // A number is used as it is. Text such as " 90 " is trimmed and parsed, and text that does not
    // parse or is infinite becomes 0. Any other JSON type leaves the rotation at 0.
    const QJsonValue rotation = json.value(QStringLiteral("rotation"));
    if (rotation.isDouble()) {
        style.rotation = rotation.toDouble();
    } else if (rotation.isString()) {
        bool ok = false;
        const double parsed = rotation.toString().trimmed().toDouble(&ok);
        style.rotation = ok && std::isfinite(parsed) ? parsed : 0;
    }

    // A "mirror" that is not text mirrors nothing.
    const QString mirror = json.value(QStringLiteral("mirror")).toString();
    style.mirrorX = mirror == QStringLiteral("Horizontal") || mirror == QStringLiteral("Both");
    style.mirrorY = mirror == QStringLiteral("Vertical") || mirror == QStringLiteral("Both");
    return style;
}

ClipartDrawing ObjectImageStyle::apply(ClipartDrawing picture) const
{
    // A rotation that is a whole multiple of 360, such as 720 or -360, counts as no turn. The
    // picture then comes back with its own rotation and mirror fields as they were.
    if (std::fmod(rotation, 360.0) == 0 && !mirrorX && !mirrorY)
        return picture;
    picture.mirrorX = mirrorX;
    picture.mirrorY = mirrorY;
    picture.rotation = rotation;
    return picture;
}

} // namespace tamsorel
