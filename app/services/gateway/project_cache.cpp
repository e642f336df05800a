/*
 * Keeps downloaded project documents as files. The asynchronous store, load and remove are queued
 * on one single-thread pool, and the synchronous read, write and clear do the work. write goes
 * through a temporary file that is flushed to storage and then renamed over the target, so the
 * file holds either the old document or the new one. Any failure leaves the old state and is
 * dropped silently.
 */
#include "project_cache.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tamsorel {

namespace {
// flush only empties Qt's buffer into the OS; _commit or fsync then asks the OS to put the bytes
// on storage before the rename makes them visible.
bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}
// One thread, so operations on the same file never overlap and happen in
// the order they were asked. Destroyed at exit after finishing its queue.
QThreadPool &cacheWorker()
{
    // The pool lives in a function-local static, so it is built on first use and its destructor
    // waits for queued work at exit.
    struct Worker {
        QThreadPool pool;
        Worker() { pool.setMaxThreadCount(1); }
    };
    static Worker worker;
    return worker.pool;
}

} // namespace

QFuture<void> ProjectCache::store(const QString &key, const QByteArray &bytes)
{
    // key and bytes are captured by value, so the caller's objects may go away before the job
    // runs.
    return QtConcurrent::run(&cacheWorker(), [key, bytes] { write(key, bytes); });
}

QFuture<std::optional<QByteArray>> ProjectCache::load(const QString &key)
{
    return QtConcurrent::run(&cacheWorker(), [key] { return read(key); });
}

QFuture<void> ProjectCache::remove(const QString &key)
{
    return QtConcurrent::run(&cacheWorker(), [key] { clear(key); });
}

void ProjectCache::waitForPendingWork()
{
    cacheWorker().waitForDone();
}

QString ProjectCache::filePath(const QString &key)
{
    const QString directory =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/project-cache");
    // Runs on every path lookup, so a directory removed while the app runs is made again.
    QDir().mkpath(directory);
    return directory + QLatin1Char('/') + key + QStringLiteral(".json");
}

std::optional<QByteArray> ProjectCache::read(const QString &key)
{
    QFile file(filePath(key));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

void ProjectCache::write(const QString &key, const QByteArray &bytes)
{
    const QString path = filePath(key);
    const QString temporary = path + QStringLiteral(".tmp");
    {
        QFile file(temporary);
        // Any failed step removes the partial temporary file and returns, leaving the previous
        // cache file as it was.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !syncToDisk(file)) {
            file.close();
            QFile::remove(temporary);
            return;
        }
    }
    // Replaces the old file in one step (QFile::rename refuses to).
    std::error_code error;
    // std::filesystem::rename replaces an existing target; on failure the temporary file is
    // removed and the old file stays.
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()), std::filesystem::path(path.toStdU16String()), error);
    if (error)
        QFile::remove(temporary);
}

void ProjectCache::clear(const QString &key)
{
    QFile::remove(filePath(key));
}

} // namespace tamsorel
