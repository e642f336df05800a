#include "gateway_answer.h"

namespace tamsorel {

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
