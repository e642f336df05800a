#pragma once

#include "models/intercom_capture.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>

namespace tamsorel {

// The pictures of the captures on show, decoded once per capture id: the
// picture's bytes for the preview and a thumbnail cropped to fill its box.
// A picture that cannot be decoded is remembered as such, so a broken
// capture costs one attempt, not one per poll or paint.
class CaptureImageCache {
public:
    struct Entry {
        QByteArray bytes;
        QImage thumbnail;
    };

    // `thumbnailPixels` is the thumbnail box in device pixels.
    explicit CaptureImageCache(QSize thumbnailPixels);

    // The capture's picture, or null when it cannot be decoded.
    const Entry *entryFor(const IntercomCapture &capture);
    bool contains(const QString &id) const { return m_entries.contains(id); }
    // Forgets the pictures of captures that are no longer listed.
    void retainOnly(const QList<IntercomCapture> &captures);

private:
    QSize m_thumbnailPixels;
    // No value: the picture could not be decoded.
    QHash<QString, std::optional<Entry>> m_entries;
};

// The picture in `bytes` scaled to cover `box` and cropped to it, read at a
// reduced size where the format allows; a null image when it cannot be read.
QImage coverThumbnail(const QByteArray &bytes, QSize box);

} // namespace tamsorel
