#pragma once

#include "services/gateway/http_client.h"
#include "services/live/live_data_source.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace tamsorel {

// The gateway's event stream over one long-lived HTTP request: lines are
// decoded as they arrive and every completed event is emitted. Failures are
// reported once through failed(); the end of the body through finished().
class HttpEventStream final : public GatewayEventStream {
    Q_OBJECT
public:
    // `onActivity` runs for every line received, comments included.
    HttpEventStream(QUrl url, std::function<void()> onActivity, QObject *parent = nullptr);
    ~HttpEventStream() override;

    // Ends the connection; nothing is emitted after this.
    void close();

private:
    QCoro::Task<> run(QUrl url);

    // Shared with the running request, which may outlive this object by a
    // moment while the aborted reply winds down.
    std::shared_ptr<HttpClient> m_client;
    std::function<void()> m_onActivity;
    bool m_closed = false;
};

} // namespace tamsorel
