/*
 * Maps clipart ids to decoded pictures on demand. The constructor indexes the library by id.
 * picture() decodes an entry the first time it is asked for and caches the result, failures
 * included. decode splits an inline data URL into its media part and payload and passes the bytes
 * to ClipartPicture. resolveWidget wraps a resolved picture with placement settings for drawing.
 */
#include "rendering/clipart_resolver.h"

namespace tamsorel {

ClipartResolver::ClipartResolver(const QList<ClipartImage> &library)
{
    for (const ClipartImage &clipart : library) {
        // The first entry of an id wins, as a lookup in library order would.
        if (!m_library.contains(clipart.id()))
            m_library.insert(clipart.id(), clipart);
    }
}

std::shared_ptr<const ClipartPicture> ClipartResolver::picture(const std::optional<QString> &id) const
{
    // A missing or empty id never reaches the library or the cache.
    if (!id || id->isEmpty())
        return nullptr;
    const auto known = m_library.constFind(*id);
    if (known == m_library.constEnd())
        return nullptr;
    const auto cached = m_decoded.constFind(*id);
    if (cached != m_decoded.constEnd())
        return *cached;
    auto decoded = decode(*known);
    // A null from decode is stored too, so a later lookup of that id returns the cached null
    // without decoding again.
    m_decoded.insert(*id, decoded);
    return decoded;
}

std::optional<ClipartDrawing> ClipartResolver::resolveWidget(
    const std::optional<QString> &id, ImageFit fit, Qt::Alignment alignment, std::optional<QSizeF> size) const
{
    auto resolved = picture(id);
    if (!resolved)
        return std::nullopt;
    ClipartDrawing drawing;
    drawing.picture = std::move(resolved);
    drawing.fit = fit;
    drawing.alignment = alignment;
    drawing.size = size;
    return drawing;
}

std::shared_ptr<const ClipartPicture> ClipartResolver::decode(const ClipartImage &clipart) const
{
    if (!clipart.isInlineData())
        return nullptr;
    const QString &url = clipart.dataUrl();
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0)
        return nullptr;
    // Counted before decoding, so a URL that later fails still counts once; clipart that is not
    // inline, or has no comma, is not counted.
    ++m_decodeCount;
    // Skips the first five characters: "data:image/svg+xml;base64,..." gives the media part
    // "image/svg+xml;base64".
    const QString media = url.mid(5, comma - 5);
    const QByteArray payload = url.mid(comma + 1).toUtf8();
    const bool base64 = media.contains(QStringLiteral("base64"));
    if (media.contains(QStringLiteral("svg"))) {
        if (base64) {
            // Strict Base64: any invalid character makes the whole clipart undrawable rather than
            // partly decoded.
            const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return nullptr;
            return ClipartPicture::fromSvg(*decoded);
        }
        return ClipartPicture::fromSvg(QByteArray::fromPercentEncoding(payload));
    }
    if (base64) {
        const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return nullptr;
        return ClipartPicture::fromRaster(*decoded);
    }
    // A raster payload that is not Base64 is not decoded.
    return nullptr;
}

} // namespace tamsorel
