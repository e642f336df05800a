#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

namespace tamsorel {

// The last project document per connection mode, kept as downloaded so a
// restart with a stored session shows the pages before any network answer.
// Files live in the application's data directory under "project-cache",
// one per key ("local.json", "cloud.json"). Cache errors never reach the
// caller: a missing or unreadable cache is no cache.
//
// The app uses the asynchronous calls: a multi-megabyte document flushed to
// a panel's flash would freeze the screen, so every file operation runs on
// one worker thread, one after the other in the order asked. A load asked
// after a store therefore sees what was stored.
class ProjectCache {
public:
    // The file of a key; creates the directory on the way.
    static QString filePath(const QString &key);

    static QFuture<void> store(const QString &key, const QByteArray &bytes);
    static QFuture<std::optional<QByteArray>> load(const QString &key);
    static QFuture<void> remove(const QString &key);
    // Waits until every operation asked so far is done (at exit, in tests).
    static void waitForPendingWork();

    // The same operations done on the calling thread.
    static std::optional<QByteArray> read(const QString &key);
    // Writes through "<file>.tmp", flushed to disk, then renamed over the
    // file, so a reader never sees half a document.
    static void write(const QString &key, const QByteArray &bytes);
    static void clear(const QString &key);
};

} // namespace tamsorel
