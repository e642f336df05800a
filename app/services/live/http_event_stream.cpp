/*
 * Runs one long-lived HTTP request as a coroutine started by the constructor and turns its outcome
 * into signals. A time-out, a transport error or a status other than 200 becomes failed(), with
 * 401 and 403 flagged as an expired session. On 200, each body chunk goes through an
 * EventStreamDecoder, and a local deliver step reports activity, emits opened() once and emits
 * received() for each event. close() sets m_closed and closes the shared client. After every await
 * and every emit the coroutine checks again that the object still exists and is not closed,
 * because a connected slot may close or delete it.
 */
#include "http_event_stream.h"

#include "services/gateway/error_message.h"
#include "services/live/event_stream_decoder.h"

#include <QDebug>
#include <QPointer>

namespace tamsorel {

namespace {
// The stream has no time-out of its own (the dashboard watches its activity);
// this is the longest wait a timer can express, about 24 days.
constexpr std::chrono::milliseconds kNoTimeout{std::chrono::hours(24 * 24)};
} // namespace

HttpEventStream::HttpEventStream(QUrl url, std::function<void()> onActivity, QObject *parent)
    : GatewayEventStream(parent), m_client(HttpClientFactory::create()), m_onActivity(std::move(onActivity))
{
    // The task returned by run() is not kept; the coroutine carries on by itself across its
    // awaits.
    run(std::move(url));
}

HttpEventStream::~HttpEventStream()
{
    // Closing here means the coroutine's later checks find the object gone and emit nothing more.
    close();
}

void HttpEventStream::close()
{
    // A second close, including the destructor's after an explicit one, does nothing.
    if (m_closed)
        return;
    m_closed = true;
    m_client->close();
}

QCoro::Task<> HttpEventStream::run(QUrl url)
{
    // The QPointer turns null when this object is destroyed during an await, and stillOpen reads
    // it by reference, so each call sees the current state.
    QPointer<HttpEventStream> self = this;
    // A local copy keeps the client alive even if this object is deleted while the request is
    // pending.
    const std::shared_ptr<HttpClient> client = m_client;
    const auto stillOpen = [&self] { return self && !self->m_closed; };

    HttpRequest request;
    request.url = std::move(url);
    request.timeout = kNoTimeout;
    std::unique_ptr<HttpResponse> response;
    // A time-out and a transport error both give failed(false), which asks the owner to reconnect
    // rather than renew the session.
    try {
        response = co_await client->send(std::move(request));
    } catch (const TimeoutError &error) {
        if (stillOpen())
            Q_EMIT failed(false, QStringLiteral("Could not open live-value stream: ") + error.text());
        co_return;
    } catch (const HttpTransportError &error) {
        if (stillOpen())
            Q_EMIT failed(false, QStringLiteral("Could not open live-value stream: ") + error.text());
        co_return;
    }
    // Closed or deleted while the request was pending: the answer is discarded without a signal.
    if (!stillOpen())
        co_return;

    const int status = response->statusCode();
    if (status == 401 || status == 403) {
        // Reported once; the stream then stays quiet until it is closed.
        Q_EMIT failed(true, QStringLiteral("Session expired - sign in again."));
        co_return;
    }
    if (status != 200) {
        Q_EMIT failed(false, QStringLiteral("Live-value stream failed (%1).").arg(status));
        co_return;
    }

    // The decoder lives in the coroutine frame, so a line split across chunks is completed by the
    // next chunk.
    EventStreamDecoder decoder;
    bool announced = false;
    // The order of work is activity callback, then opened() on the first completed line, then the
    // events, so a stream that sends only keep-alives still counts as opened.
    const auto deliver = [&](const EventStreamDecoder::Output &output) {
        if (output.lines > 0 && m_onActivity)
            m_onActivity();
        if (output.lines > 0 && !announced) {
            announced = true;
            Q_EMIT opened();
            if (!stillOpen())
                return;
        }
        if (output.droppedLines > 0) {
            qDebug().noquote() << QStringLiteral("Live-value stream: dropped %1 line(s) longer than %2 characters")
                                      .arg(output.droppedLines)
                                      .arg(EventStreamDecoder::kDefaultMaxLineLength);
        }
        for (const GatewayEvent &event : output.events) {
            if (!stillOpen())
                return;
            Q_EMIT received(event);
        }
    };
    try {
        // The loop ends when nextChunk yields nothing. A malformed UTF-8 error raised by feed() is
        // caught below and becomes failed(false).
        while (auto chunk = co_await response->nextChunk()) {
            if (!stillOpen())
                co_return;
            deliver(decoder.feed(*chunk));
            if (!stillOpen())
                co_return;
        }
        if (!stillOpen())
            co_return;
        // Flushes a last line that arrived without a line break.
        deliver(decoder.finish());
    } catch (const std::exception &error) {
        if (!stillOpen())
            co_return;
        Q_EMIT failed(false, QStringLiteral("Live-value stream error: ") + errorMessage(error));
        co_return;
    }
    // finished() is reached only when the body ends normally and the stream is still open.
    if (stillOpen())
        Q_EMIT finished();
}

} // namespace tamsorel
