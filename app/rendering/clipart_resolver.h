#pragma once

#include "models/clipart_image.h"
#include "rendering/clipart_picture.h"

#include <QHash>
#include <QList>

#include <optional>

namespace tamsorel {

// Turns clipart ids of the project's library into pictures. Only inline
// data URLs draw: SVG (Base64 or percent-encoded) and raster images in
// Base64. Each id is decoded at most once for the resolver's lifetime, which
// is one project apply.
class ClipartResolver {
public:
    ClipartResolver() = default;
    explicit ClipartResolver(const QList<ClipartImage> &library);

    bool contains(const QString &id) const { return m_library.contains(id); }
    // The decoded picture, or null for a missing id or undrawable clipart.
    std::shared_ptr<const ClipartPicture> picture(const std::optional<QString> &id) const;
    std::optional<ClipartDrawing> resolveWidget(const std::optional<QString> &id, ImageFit fit,
        Qt::Alignment alignment = Qt::AlignCenter, std::optional<QSizeF> size = std::nullopt) const;

    // How many data URLs were decoded so far (cache misses).
    int decodeCount() const { return m_decodeCount; }

private:
    std::shared_ptr<const ClipartPicture> decode(const ClipartImage &clipart) const;

    QHash<QString, ClipartImage> m_library;
    // Failed decodes are cached as null too, so bad clipart costs once.
    mutable QHash<QString, std::shared_ptr<const ClipartPicture>> m_decoded;
    mutable int m_decodeCount = 0;
};

} // namespace tamsorel
