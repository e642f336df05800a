#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tamsorel {

// A time-out keeps its own text all the way up to the screen that shows it,
// so callers rethrow it unchanged instead of wrapping it.
class TimeoutError : public std::runtime_error {
public:
    explicit TimeoutError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The connection failed below HTTP: refused, reset, unresolvable host, TLS.
class HttpTransportError : public std::runtime_error {
public:
    explicit HttpTransportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Time allowed until the status line and headers have arrived.
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
    // Longest silence allowed between two body chunks; zero means the body
    // may take as long as the peer likes (the event stream relies on this).
    std::chrono::milliseconds chunkTimeout{0};
    // How many redirects the client follows by itself; with zero the caller
    // sees the 3xx answer. Unset: a GET follows up to five (a relay may move
    // a download), dropping its credentials when the origin changes; other
    // methods none, since a command must not be sent somewhere unasked.
    std::optional<int> maxRedirects;

    QByteArray header(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
};

class HttpResponse {
public:
    virtual ~HttpResponse() = default;

    virtual int statusCode() const = 0;
    virtual QByteArray header(const QByteArray &name) const = 0;
    virtual QList<QPair<QByteArray, QByteArray>> headers() const = 0;

    // The next piece of the body as it arrives, or nothing once the body has
    // ended. Raises TimeoutError after `chunkTimeout` of silence and
    // HttpTransportError when the connection breaks mid-body.
    virtual QCoro::Task<std::optional<QByteArray>> nextChunk() = 0;

    // The whole body; the same failures as nextChunk().
    QCoro::Task<QByteArray> readAll();
};

// A response whose body is already in memory: a wrapper that had to read
// the body to judge it hands this on, so the caller still reads it as usual.
class BufferedHttpResponse final : public HttpResponse {
public:
    BufferedHttpResponse(int status, QList<QPair<QByteArray, QByteArray>> headers, QByteArray body);

    int statusCode() const override { return m_status; }
    QByteArray header(const QByteArray &name) const override;
    QList<QPair<QByteArray, QByteArray>> headers() const override { return m_headers; }
    QCoro::Task<std::optional<QByteArray>> nextChunk() override;

private:
    int m_status;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    std::optional<QByteArray> m_body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Resolves once the status and headers are in; the body is then read from
    // the response. Raises TimeoutError or HttpTransportError.
    virtual QCoro::Task<std::unique_ptr<HttpResponse>> send(HttpRequest request) = 0;

    // Aborts every request still running on this client.
    virtual void close() = 0;
};

// The one place every HTTP client of the application comes from, so that the
// entry can wrap all of them (the PIN retry) and tests can point them at a
// fake gateway.
class HttpClientFactory {
public:
    using Maker = std::function<std::unique_ptr<HttpClient>()>;

    static std::unique_ptr<HttpClient> create();
    // Returns the previous maker so a scope can restore it.
    static Maker install(Maker maker);
};

} // namespace tamsorel
