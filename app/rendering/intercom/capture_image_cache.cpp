/*
 * Decodes capture pictures at most once per id and keeps the result, failures included, until the
 * capture leaves the listed set. entryFor decodes on a miss and stores either the bytes with a
 * thumbnail or an empty optional; retainOnly prunes by id. coverThumbnail reads the picture at a
 * size that covers the box and cuts out the middle.
 */
#include "rendering/intercom/capture_image_cache.h"

#include "services/intercom/capture_rules.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>

namespace tamsorel {

CaptureImageCache::CaptureImageCache(QSize thumbnailPixels) : m_thumbnailPixels(thumbnailPixels) { }

const CaptureImageCache::Entry *CaptureImageCache::entryFor(const IntercomCapture &capture)
{
    auto found = m_entries.find(capture.id());
    if (found == m_entries.end()) {
        std::optional<Entry> entry;
        // A data URL that does not decode and a picture that gives no thumbnail are both stored as
        // empty.
        if (const auto bytes = decodeDataUrl(capture.imageDataUrl())) {
            QImage thumbnail = coverThumbnail(*bytes, m_thumbnailPixels);
            if (!thumbnail.isNull())
                entry = Entry{*bytes, std::move(thumbnail)};
        }
        found = m_entries.insert(capture.id(), std::move(entry));
    }
    // Points into the hash, so it is valid only until the hash next changes.
    return found->has_value() ? &**found : nullptr;
}

void CaptureImageCache::retainOnly(const QList<IntercomCapture> &captures)
{
    QSet<QString> listed;
    for (const IntercomCapture &capture : captures)
        listed.insert(capture.id());
    m_entries.removeIf([&listed](const auto &entry) { return !listed.contains(entry.key()); });
}

QImage coverThumbnail(const QByteArray &bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isEmpty() || box.isEmpty())
        return {};
    // A gateway picture is far larger than a thumbnail: JPEG decodes at a
    // fraction of its size for much less work.
    const QSize covering = full.scaled(box, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(covering);
    const QImage scaled = reader.read();
    if (scaled.isNull())
        return {};
    // The centred crop: a 400 by 300 picture for a 100 by 100 box is read at 133 by 100 and cut
    // from x 16.
    const QRect crop(QPoint((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2), box);
    return scaled.copy(crop);
}

} // namespace tamsorel
