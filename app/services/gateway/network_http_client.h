#pragma once

#include "http_client.h"

#include <QList>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace tamsorel {

// The plain HTTP client on QNetworkAccessManager. All clients of a thread
// share one access manager so connections to the gateway are reused; each
// client still tracks its own replies so close() ends only its requests.
class NetworkHttpClient final : public HttpClient {
public:
    NetworkHttpClient();
    ~NetworkHttpClient() override;

    QCoro::Task<std::unique_ptr<HttpResponse>> send(HttpRequest request) override;
    void close() override;

    // How many redirects a GET follows unless the request says otherwise.
    static constexpr int kGetRedirectLimit = 5;
    // Where a redirect answer sends a GET next: a valid http(s) location,
    // never from https to http. None when the answer is no redirect or the
    // location is not one to follow.
    static std::optional<QUrl> redirectTarget(const QUrl &from, int status, const QByteArray &location);

private:
    QCoro::Task<std::unique_ptr<HttpResponse>> sendOnce(HttpRequest request);

    static QNetworkAccessManager &sharedManager();

    QList<QPointer<QNetworkReply>> m_replies;
    bool m_closed = false;
};

} // namespace tamsorel
