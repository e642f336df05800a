#include "gateway_answer.h"

#include <QJsonDocument>
#include <QStringDecoder>

namespace tamsorel {

QJsonObject decodeAnswerObject(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not UTF-8 text."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not JSON (%1 at offset %2).")
                                               .arg(error.errorString())
                                               .arg(error.offset));
    if (!document.isObject())
        throw AnswerFormatError(QString(), QStringLiteral("the answer is not a JSON object."));
    return document.object();
}

QCoro::Task<GatewayAnswer> exchange(HttpRequest request)
{
    // A short answer that stops halfway must not hang its caller: the body
    // may pause no longer than the answer was allowed to take.
    if (request.chunkTimeout.count() <= 0)
        request.chunkTimeout = request.timeout;
    const std::unique_ptr<HttpClient> client = HttpClientFactory::create();
    GatewayAnswer answer;
    try {
        const auto response = co_await client->send(std::move(request));
        answer.status = response->statusCode();
        answer.body = co_await response->readAll();
    } catch (...) {
        client->close();
        throw;
    }
    client->close();
    co_return answer;
}

} // namespace tamsorel
