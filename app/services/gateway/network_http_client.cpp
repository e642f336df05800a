#include "network_http_client.h"

#include "services/platform/signal_wait.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>

namespace tamsorel {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Folds the reply's progress signals into one, so a step can wait for
// "anything happened" with a single time-out.
class ReplyWatcher final : public QObject {
    Q_OBJECT
public:
    explicit ReplyWatcher(QNetworkReply *reply) : QObject(reply)
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatcher::changed);
        connect(reply, &QNetworkReply::readyRead, this, &ReplyWatcher::changed);
        connect(reply, &QNetworkReply::finished, this, &ReplyWatcher::changed);
        connect(reply, &QNetworkReply::redirected, this, &ReplyWatcher::changed);
    }

Q_SIGNALS:
    void changed();
};

bool hasStatus(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// While Qt follows a redirect the reply first shows the 3xx answer; the
// caller wants the answer at the end of the chain.
bool isFinalAnswer(QNetworkReply *reply, bool followsRedirects)
{
    if (!hasStatus(reply))
        return false;
    if (!followsRedirects || reply->isFinished())
        return true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt drops a redirect's headers once it decides to follow it; an answer
    // it does not follow ends the reply instead.
    return !(status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
}

QString timeoutText(milliseconds limit)
{
    const auto seconds = double(limit.count()) / 1000.0;
    return QStringLiteral("Request timed out after %1 s.").arg(seconds, 0, 'g', 3);
}

// A reply that has neither finished nor failed. One that failed is about to
// finish by itself: aborting it too would report a second error, which Qt
// refuses with a warning.
bool isRunning(const QNetworkReply *reply)
{
    return !reply->isFinished() && reply->error() == QNetworkReply::NoError;
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Set on a reply whose response is gone: it is aborted already and only
// waits for its deferred deletion, so closing the client leaves it alone
// (aborting twice makes Qt complain).
constexpr char kReleasedProperty[] = "tamsorelReleased";

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        if (!reply)
            return;
        reply->disconnect();
        reply->setProperty(kReleasedProperty, true);
        if (isRunning(reply))
            reply->abort();
        reply->deleteLater();
    }
};

class NetworkHttpResponse final : public HttpResponse {
public:
    NetworkHttpResponse(QNetworkReply *reply, ReplyWatcher *watcher, milliseconds chunkTimeout)
        : m_reply(reply), m_watcher(watcher), m_chunkTimeout(chunkTimeout)
    {
    }

    int statusCode() const override
    {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QByteArray header(const QByteArray &name) const override { return m_reply->rawHeader(name); }

    QList<QPair<QByteArray, QByteArray>> headers() const override
    {
        QList<QPair<QByteArray, QByteArray>> pairs;
        for (const auto &[name, value] : m_reply->rawHeaderPairs())
            pairs.append({name, value});
        return pairs;
    }

    QCoro::Task<std::optional<QByteArray>> nextChunk() override
    {
        QPointer<ReplyWatcher> watcher = m_watcher;
        for (;;) {
            if (!watcher)
                throw HttpTransportError(QStringLiteral("The request was cancelled."));
            if (m_reply->bytesAvailable() > 0)
                co_return m_reply->readAll();
            if (m_reply->isFinished()) {
                if (isBrokenBody())
                    throw HttpTransportError(m_reply->errorString());
                co_return std::nullopt;
            }
            const auto limit = m_chunkTimeout.count() > 0 ? m_chunkTimeout : milliseconds(-1);
            const bool fired = co_await waitForSignal(watcher.data(), &ReplyWatcher::changed, limit);
            if (!fired && watcher) {
                if (isRunning(m_reply.get()))
                    m_reply->abort();
                throw TimeoutError(timeoutText(m_chunkTimeout));
            }
        }
    }

private:
    // HTTP error statuses are answers, not failures; only a body cut short
    // or a cancelled request is.
    bool isBrokenBody() const
    {
        switch (m_reply->error()) {
        case QNetworkReply::NoError:
            return false;
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::SslHandshakeFailedError:
            return true;
        default:
            return false;
        }
    }

    std::unique_ptr<QNetworkReply, ReplyDeleter> m_reply;
    QPointer<ReplyWatcher> m_watcher;
    milliseconds m_chunkTimeout;
};

} // namespace

NetworkHttpClient::NetworkHttpClient() = default;

NetworkHttpClient::~NetworkHttpClient()
{
    close();
}

QNetworkAccessManager &NetworkHttpClient::sharedManager()
{
    // One manager per thread: a QNetworkAccessManager may only be used on the
    // thread that created it.
    static thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // Redirects are the gateway's way of saying something (the sign-in
        // follows them itself), so they are never followed silently.
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return *manager;
}

std::optional<QUrl> NetworkHttpClient::redirectTarget(const QUrl &from, int status, const QByteArray &location)
{
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    const QString text = QString::fromUtf8(location).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl target = from.resolved(QUrl(text, QUrl::StrictMode));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && scheme != QLatin1String("https"))
        return std::nullopt;
    return target;
}

QCoro::Task<std::unique_ptr<HttpResponse>> NetworkHttpClient::send(HttpRequest request)
{
    if (request.maxRedirects || request.method != "GET") {
        std::unique_ptr<HttpResponse> response = co_await sendOnce(std::move(request));
        co_return response;
    }
    for (int redirects = 0;; ++redirects) {
        HttpRequest attempt = request;
        std::unique_ptr<HttpResponse> response = co_await sendOnce(std::move(attempt));
        const std::optional<QUrl> next = redirects < kGetRedirectLimit
            ? redirectTarget(request.url, response->statusCode(), response->header("Location"))
            : std::nullopt;
        if (!next)
            co_return response;
        // The token was meant for the gateway, not for wherever it points.
        if (!isSameOrigin(request.url, *next)) {
            request.headers.removeIf([](const auto &header) {
                return header.first.compare("Authorization", Qt::CaseInsensitive) == 0
                    || header.first.compare("X-Tamsorel-Pin", Qt::CaseInsensitive) == 0;
            });
        }
        request.url = *next;
    }
}

QCoro::Task<std::unique_ptr<HttpResponse>> NetworkHttpClient::sendOnce(HttpRequest request)
{
    if (m_closed)
        throw HttpTransportError(QStringLiteral("The HTTP client is closed."));

    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    const int maxRedirects = request.maxRedirects.value_or(0);
    if (maxRedirects > 0) {
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        networkRequest.setMaximumRedirectsAllowed(maxRedirects);
    }

    QNetworkReply *reply = request.body.isEmpty() && request.method == "GET"
        ? sharedManager().get(networkRequest)
        : sharedManager().sendCustomRequest(networkRequest, request.method, request.body);
    auto *watcher = new ReplyWatcher(reply);
    std::unique_ptr<QNetworkReply, ReplyDeleter> owned(reply);
    m_replies.removeAll(nullptr);
    m_replies.append(reply);

    QPointer<QNetworkReply> guard = reply;
    const auto deadline = Clock::now() + request.timeout;
    const bool followsRedirects = maxRedirects > 0;
    while (guard && !isFinalAnswer(reply, followsRedirects) && !reply->isFinished()) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !co_await waitForSignal(watcher, &ReplyWatcher::changed, left)) {
            if (guard && isRunning(reply))
                reply->abort();
            throw TimeoutError(timeoutText(request.timeout));
        }
    }
    if (!guard)
        throw HttpTransportError(QStringLiteral("The request was cancelled."));
    if (!hasStatus(reply))
        throw HttpTransportError(reply->errorString());

    co_return std::make_unique<NetworkHttpResponse>(owned.release(), watcher, request.chunkTimeout);
}

void NetworkHttpClient::close()
{
    m_closed = true;
    const auto replies = std::exchange(m_replies, {});
    for (const auto &reply : replies) {
        if (reply && isRunning(reply) && !reply->property(kReleasedProperty).toBool())
            reply->abort();
    }
}

} // namespace tamsorel

#include "network_http_client.moc"
