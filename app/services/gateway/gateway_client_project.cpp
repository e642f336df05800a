// GatewayClient's project download and its cache.

#include "gateway_client.h"

#include "gateway_errors.h"
#include "models/project_config.h"
#include "models/project_format_error.h"
#include "models/utf8_validation.h"
#include "project_cache.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tamsorel {

// The SHA-1 digest of the raw bytes is taken first, so every result carries a digest, even when
// decoding fails. The checks then run in the order UTF-8, JSON syntax, top-level object, and the
// first failure sets `error`.
GatewayClient::DecodedProject GatewayClient::decodeProjectBytes(const QByteArray &bytes)
{
    DecodedProject decoded;
    decoded.digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    // A non-negative offset is treated as invalid UTF-8, and the JSON parser is never reached.
    if (firstInvalidUtf8Offset(bytes) >= 0) {
        decoded.error = QStringLiteral("the document is not UTF-8 text");
        return decoded;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser's own message and the byte offset are kept for the error text.
        decoded.error = QStringLiteral("the document is not JSON (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
        return decoded;
    }
    if (!document.isObject()) {
        decoded.error = QStringLiteral("the document is not a JSON object");
        return decoded;
    }
    // `document` is filled only when there is no error.
    decoded.document = document.object();
    return decoded;
}

QCoro::Task<GatewayClient::DecodedProject> GatewayClient::decodeOnWorker(QByteArray bytes)
{
    // The worker gets its own copy in and hands its own results back.
    QFuture<DecodedProject> decoding = QtConcurrent::run([bytes] { return decodeProjectBytes(bytes); });
    co_return co_await decoding;
}

QCoro::Task<ProjectConfig> GatewayClient::fetchProject()
{
    // The `QPointer` lets the code after the awaits check that the client still exists before
    // touching members.
    QPointer<GatewayClient> self = this;
    // The cache key is read before any await, so it matches the settings at the moment of the
    // request.
    const QString cacheKey = projectCacheKey();
    HttpRequest request;
    request.url = QUrl(baseUrl() + QStringLiteral("/api/project"));
    request.headers = authHeaders();
    // There are two limits: one for the response headers and one for each gap between body chunks.
    request.timeout = m_context.timings.projectHeadersTimeout;
    request.chunkTimeout = m_context.timings.projectChunkTimeout;

    // Each project fetch uses its own HTTP client, and the `unique_ptr` releases it when the
    // coroutine ends.
    const std::unique_ptr<HttpClient> client = HttpClientFactory::create();
    QByteArray bytes;
    try {
        const auto response = co_await client->send(std::move(request));
        const int status = response->statusCode();
        // Statuses are mapped in order: 401 or 403 is an auth failure, 404 means no project, and
        // any other status except 200 is a general failure with the code.
        if (status == 401 || status == 403)
            throw GatewayAuthException();
        if (status == 404)
            throw GatewayException(QStringLiteral("No project has been deployed to this gateway yet."));
        if (status != 200)
            throw GatewayException(QStringLiteral("Failed to load project (%1).").arg(status));
        // Chunks are read until `nextChunk` yields an empty optional.
        while (const auto chunk = co_await response->nextChunk()) {
            bytes += *chunk;
            // A panel must not run out of memory on a runaway answer.
            if (bytes.size() > ProjectConfig::maxDocumentBytes)
                throw ProjectFormatError(QString(), QStringLiteral("the document is larger than %1 bytes").arg(ProjectConfig::maxDocumentBytes));
        }
    } catch (...) {
        // On any exception the client is closed first, then the same exception is rethrown.
        client->close();
        throw;
    }
    client->close();

    // Decoding runs on a worker thread. A format error comes back in `decoded.error`, not as an
    // exception.
    const DecodedProject decoded = co_await decodeOnWorker(bytes);
    if (decoded.error)
        throw ProjectFormatError(QString(), *decoded.error);
    // Built before anything is remembered: a document the panel cannot use
    // must not replace the cached one that it can.
    ProjectConfig project = ProjectConfig::fromJson(decoded.document);
    // If the client was destroyed meanwhile, the project is still returned, but no digest is kept
    // and nothing is cached.
    if (!self)
        co_return project;
    // With no earlier digest the project counts as changed. For example, the first fetch after
    // start with no cached project stores its bytes.
    m_projectChanged = !m_projectDigest || *m_projectDigest != decoded.digest;
    m_projectDigest = decoded.digest;
    // The answer does not wait for the disk.
    if (m_projectChanged)
        ProjectCache::store(cacheKey, bytes);
    co_return project;
}

QCoro::Task<std::optional<ProjectConfig>> GatewayClient::loadCachedProject()
{
    QPointer<GatewayClient> self = this;
    const QString cacheKey = projectCacheKey();
    // A missing cache entry gives `std::nullopt` without any decoding.
    const std::optional<QByteArray> bytes = co_await ProjectCache::load(cacheKey);
    if (!bytes)
        co_return std::nullopt;
    const DecodedProject decoded = co_await decodeOnWorker(*bytes);
    try {
        if (decoded.error)
            throw ProjectFormatError(QString(), *decoded.error);
        ProjectConfig project = ProjectConfig::fromJson(decoded.document);
        // The digest is remembered so that a later fetch with identical bytes counts as unchanged
        // and is not cached again.
        if (self)
            m_projectDigest = decoded.digest;
        co_return project;
    } catch (const std::exception &) {
        // A corrupt cache is no cache, and it is not kept.
        ProjectCache::remove(cacheKey);
        co_return std::nullopt;
    }
}

} // namespace tamsorel
