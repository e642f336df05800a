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

private:
    static QNetworkAccessManager &sharedManager();

    QList<QPointer<QNetworkReply>> m_replies;
    bool m_closed = false;
};

} // namespace tamsorel
