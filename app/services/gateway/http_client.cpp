/*
 * Shared pieces of the HTTP layer live here. Requests get case-insensitive header lookup and
 * replacement, and any streamed body can be drained into one array. A response whose body is
 * already in memory hands it out as a single chunk. A replaceable factory makes every client.
 */
#include "http_client.h"

#include "network_http_client.h"

namespace tamsorel {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // The first case-insensitive match is overwritten but keeps its original name spelling. Only
    // when no header matches is a new pair appended.
    for (auto &[key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            existing = value;
            return;
        }
    }
    headers.append({name, value});
}

QCoro::Task<QByteArray> HttpResponse::readAll()
{
    QByteArray body;
    while (auto chunk = co_await nextChunk())
        body += *chunk;
    co_return body;
}

BufferedHttpResponse::BufferedHttpResponse(int status, QList<QPair<QByteArray, QByteArray>> headers, QByteArray body)
    : m_status(status), m_headers(std::move(headers)), m_body(std::move(body))
{
}

QByteArray BufferedHttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QCoro::Task<std::optional<QByteArray>> BufferedHttpResponse::nextChunk()
{
    // The whole body is one chunk; after it the body has ended.
    std::optional<QByteArray> chunk = std::exchange(m_body, std::nullopt);
    // An empty body ends at once, so nextChunk never yields an empty chunk and readAll returns an
    // empty array.
    if (chunk && chunk->isEmpty())
        chunk.reset();
    co_return chunk;
}

namespace {
HttpClientFactory::Maker &currentMaker()
{
    // The maker is a static, so a replacement set by install lasts for the whole process until the
    // next install.
    static HttpClientFactory::Maker maker = [] { return std::make_unique<NetworkHttpClient>(); };
    return maker;
}
} // namespace

std::unique_ptr<HttpClient> HttpClientFactory::create()
{
    return currentMaker()();
}

HttpClientFactory::Maker HttpClientFactory::install(Maker maker)
{
    // Hands back the previous maker so the caller can put it back later.
    return std::exchange(currentMaker(), std::move(maker));
}

} // namespace tamsorel
