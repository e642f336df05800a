#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tamsorel {

// The last project document per connection mode, kept as downloaded so a
// restart with a stored session shows the pages before any network answer.
// Files live in the application's data directory under "project-cache",
// one per key ("local.json", "cloud.json"). Cache errors never reach the
// caller: a missing or unreadable cache is no cache.
class ProjectCache {
public:
    // The file of a key; creates the directory on the way.
    static QString filePath(const QString &key);
    static std::optional<QByteArray> read(const QString &key);
    // Writes through "<file>.tmp", flushed to disk, then renamed over the
    // file, so a reader never sees half a document.
    static void write(const QString &key, const QByteArray &bytes);
    static void clear(const QString &key);
};

} // namespace tamsorel
