// The gateway client's live data: the initial snapshot, the event stream and
// KNX group writes.
#include "gateway_client.h"

#include "services/gateway/gateway_errors.h"
#include "services/gateway/json_text.h"
#include "services/live/http_event_stream.h"


namespace tamsorel {

namespace {

using namespace std::chrono_literals;

// Both snapshot requests share this one time-out.
constexpr auto kSnapshotTimeout = 10s;
// The KNX write gets its own 10-second time-out, separate from the snapshot.
constexpr auto kKnxWriteTimeout = 10s;

} // namespace

QCoro::Task<QJsonObject> GatewayClient::fetchInitialSnapshot()
{
    // Each request is a GET with the default auth headers and the snapshot time-out. It goes
    // through `exchange` directly, not through `call`.
    const auto request = [this](const QString &path) {
        HttpRequest get;
        get.url = QUrl(baseUrl() + path);
        get.headers = authHeaders();
        get.timeout = kSnapshotTimeout;
        return exchange(std::move(get));
    };
    // Both at once: the panel shows its values as soon as the slower one is in.
    auto telegrams = request(QStringLiteral("/api/telegrams"));
    auto systemValues = request(QStringLiteral("/api/client/system-values"));
    // Both requests have already started, so awaiting the first one does not hold back the second.
    // An exception from the first await ends the snapshot.
    const GatewayAnswer telegramAnswer = co_await std::move(telegrams);
    const GatewayAnswer systemAnswer = co_await std::move(systemValues);

    // A 401 or 403 on either answer throws the auth exception before either body is decoded. Other
    // statuses are not checked, and their bodies are decoded as usual.
    for (const GatewayAnswer *answer : {&telegramAnswer, &systemAnswer}) {
        if (answer->status == 401 || answer->status == 403)
            throw GatewayAuthException();
    }
    const QJsonObject telegramBody = decodeAnswerObject(telegramAnswer.body);
    const QJsonObject systemBody = decodeAnswerObject(systemAnswer.body);
    const QJsonValue knxValues = telegramBody.value(QLatin1String("values"));
    const QJsonValue values = systemBody.value(QLatin1String("values"));
    // A body without "values" still yields a usable snapshot: `knxValues` becomes `{}` and
    // `systemValues` becomes `[]`.
    co_return QJsonObject{
        {QStringLiteral("knxValues"), knxValues.isUndefined() ? QJsonValue(QJsonObject()) : knxValues},
        {QStringLiteral("systemValues"), values.isUndefined() ? QJsonValue(QJsonArray()) : values},
    };
}

std::unique_ptr<GatewayEventStream> GatewayClient::openEventStream()
{
    // Activity is marked before the stream exists, so opening counts as activity.
    markStreamActivity();
    // The token goes into the query, percent-encoded. With no token, the query ends in "token=".
    const QUrl url = QUrl::fromEncoded((baseUrl() + QStringLiteral("/api/client/events?token=")).toUtf8()
                                       + QUrl::toPercentEncoding(m_token.value_or(QString())));

    // The callback holds only a `QPointer`, so it does nothing once the client is gone.
    QPointer<GatewayClient> self = this;
    auto stream = std::make_unique<HttpEventStream>(url, [self] {
        if (self)
            self->markStreamActivity();
    });
    // The caller owns the stream. `m_eventStream` only remembers it, for `closeEventStream`.
    m_eventStream = stream.get();
    return stream;
}

void GatewayClient::closeEventStream()
{
    // Only an `HttpEventStream` is closed, and a null or destroyed stream is skipped. The pointer
    // is cleared in every case.
    if (auto *stream = qobject_cast<HttpEventStream *>(m_eventStream.data()))
        stream->close();
    m_eventStream = nullptr;
}

QCoro::Task<bool> GatewayClient::writeKnx(QString dpt, QString groupAddress, QJsonValue value)
{
    // An empty group address returns false without a request.
    if (groupAddress.isEmpty())
        co_return false;
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(baseUrl() + QStringLiteral("/knx/write"));
    request.headers = authHeaders(true);
    request.timeout = kKnxWriteTimeout;
    // `connection` is always sent as an empty object. The other three fields come from the caller.
    request.body = orderedJsonObject({
        {QStringLiteral("connection"), QJsonObject()},
        {QStringLiteral("groupAddress"), groupAddress},
        {QStringLiteral("dpt"), dpt},
        {QStringLiteral("value"), value},
    });
    const GatewayAnswer answer = co_await exchange(std::move(request));
    // Only 401 and 403 throw. For any other status the body is decoded, and the result is true
    // only if `success` is the JSON boolean true.
    if (answer.status == 401 || answer.status == 403)
        throw GatewayAuthException();
    co_return decodeAnswerObject(answer.body).value(QLatin1String("success")) == QJsonValue(true);
}

} // namespace tamsorel
