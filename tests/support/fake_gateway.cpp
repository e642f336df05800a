/*
 * Serves scripted HTTP/1.1 replies on loopback for tests. FakeGateway listens on a free port and
 * wraps each accepted socket in a FakeConnection. The connection parses requests from the byte
 * stream and passes each one to FakeGateway::answer, which records it and picks a route. The
 * connection then plays the returned FakeReply: an optional delay, the status line and headers, a
 * fixed or chunked body, and an ending that completes, stalls or drops. A connection handles one
 * request at a time, and FakeStream lets a test push chunks after the headers.
 */
#include "fake_gateway.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tamsorel::testing {

// Header names compare case-insensitively and the first match wins. A missing header gives an
// empty array, so use hasHeader to tell it from an empty value.
QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool FakeRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QJsonObject FakeRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

// Arrays stay arrays, and any other non-object value, such as a string or number, becomes an empty
// object through toObject. Only Content-Type is set here; Content-Length is added when the reply
// is played.
FakeReply FakeReply::json(int status, const QJsonValue &body)
{
    FakeReply reply(status);
    const QJsonDocument document = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    reply.withHeader("Content-Type", "application/json").withBody(document.toJson(QJsonDocument::Compact));
    return reply;
}

FakeReply FakeReply::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeReply reply(status);
    reply.withHeader("Content-Type", contentType).withBody(body);
    return reply;
}

// error is added only when it is non-null, so a default QString leaves it out, while an empty but
// non-null one still writes the key.
FakeReply FakeReply::refusal(int status, const QString &code, const QString &error, std::optional<bool> success)
{
    QJsonObject body{{QStringLiteral("code"), code}};
    if (!error.isNull())
        body.insert(QStringLiteral("error"), error);
    if (success)
        body.insert(QStringLiteral("success"), *success);
    return json(status, body);
}

// A silent reply skips the status line entirely and goes straight to its ending.
FakeReply FakeReply::dropConnection()
{
    FakeReply reply;
    reply.m_silent = true;
    reply.m_ending = Ending::Drop;
    return reply;
}

FakeReply FakeReply::noAnswer()
{
    FakeReply reply;
    reply.m_silent = true;
    reply.m_ending = Ending::Stall;
    return reply;
}

FakeReply &FakeReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({name, value});
    return *this;
}

FakeReply &FakeReply::withBody(const QByteArray &body)
{
    m_body = body;
    return *this;
}

FakeReply &FakeReply::afterDelay(milliseconds delay)
{
    m_delay = delay;
    return *this;
}

// Pieces accumulate in call order. Once chunked mode is set, m_body is never sent.
FakeReply &FakeReply::chunk(const QByteArray &bytes, milliseconds delayBefore)
{
    m_mode = BodyMode::Chunked;
    m_pieces.append({delayBefore, bytes});
    return *this;
}

// The stream takes over only after every queued piece has gone out.
FakeReply &FakeReply::streamFrom(std::shared_ptr<FakeStream> stream)
{
    m_mode = BodyMode::Chunked;
    m_stream = std::move(stream);
    return *this;
}

FakeReply &FakeReply::thenStall()
{
    m_ending = Ending::Stall;
    return *this;
}

FakeReply &FakeReply::thenDrop()
{
    m_ending = Ending::Drop;
    return *this;
}

namespace {
// Only the listed status codes get a proper phrase; any other code is sent with the word Status.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Frames one chunk as hex length, CRLF, data, CRLF, so 26 bytes get a "1a" header. An empty piece
// produces "0\r\n\r\n", which is the body terminator.
QByteArray chunkFrame(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}
} // namespace

// One accepted TCP connection: parses requests one after another (keep-alive)
// and plays each reply's script.
class FakeConnection : public QObject {
    Q_OBJECT
public:
    // The connection is a child of its socket, and the socket deletes itself on disconnect, so
    // both are destroyed together.
    FakeConnection(QTcpSocket *socket, FakeGateway *gateway) : QObject(socket), m_socket(socket), m_gateway(gateway)
    {
        connect(socket, &QTcpSocket::readyRead, this, &FakeConnection::readRequests);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readRequests()
    {
        // Bytes collect in m_buffer. Each pass of the loop takes one complete request, and the
        // loop stops while a reply is still playing, so later requests wait until end sees a
        // Complete ending.
        m_buffer += m_socket->readAll();
        while (!m_busy) {
            const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            FakeRequest request;
            // Lines are split on LF and trimmed, which also strips the CR of each CRLF. The first
            // line gives the method and the target.
            const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            const QByteArray target = requestLine.value(1);
            const qsizetype question = target.indexOf('?');
            request.path = question < 0 ? target : target.left(question);
            request.query = question < 0 ? QByteArray() : target.mid(question + 1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                // Lines without a colon, or that start with one, are skipped.
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                    length = value.toLongLong();
            }
            // The 4 skips the CRLFCRLF that ends the headers. With headerEnd 100 and length 20,
            // the request is taken only once 124 bytes are buffered.
            const qsizetype total = headerEnd + 4 + length;
            if (m_buffer.size() < total)
                return;
            request.body = m_buffer.mid(headerEnd + 4, length);
            m_buffer.remove(0, total);
            m_busy = true;
            // If the gateway has been destroyed, the connection answers 503 itself.
            play(m_gateway ? m_gateway->answer(request) : FakeReply(503));
        }
    }

    void play(const FakeReply &reply)
    {
        QPointer<FakeConnection> self = this;
        // The lambda copies reply, so the script survives across the delay timer.
        after(reply.m_delay, [this, reply] {
            if (reply.m_silent) {
                end(reply.m_ending);
                return;
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.m_status) + ' ' + reasonPhrase(reply.m_status) + "\r\n";
            bool hasLength = false;
            for (const auto &[name, value] : reply.m_headers) {
                head += name + ": " + value + "\r\n";
                hasLength = hasLength || name.compare("content-length", Qt::CaseInsensitive) == 0;
            }
            if (reply.m_mode == FakeReply::BodyMode::Chunked) {
                head += "Transfer-Encoding: chunked\r\n\r\n";
                m_socket->write(head);
                sendPieces(reply, 0);
                return;
            }
            // Content-Length is added only when the script did not set one, so a header the test
            // set is sent exactly as given.
            if (!hasLength)
                head += "Content-Length: " + QByteArray::number(reply.m_body.size()) + "\r\n";
            m_socket->write(head + "\r\n" + reply.m_body);
            end(reply.m_ending);
        });
    }

    // Sends the pieces one at a time, each after its own delay, by calling itself again with the
    // next index. After the last piece it hands over to the stream, or else writes the zero chunk,
    // but only for a Complete ending.
    void sendPieces(const FakeReply &reply, qsizetype index)
    {
        if (index >= reply.m_pieces.size()) {
            if (reply.m_stream) {
                attach(reply.m_stream);
                return;
            }
            if (reply.m_ending == FakeReply::Ending::Complete)
                m_socket->write("0\r\n\r\n");
            end(reply.m_ending);
            return;
        }
        const auto &piece = reply.m_pieces[index];
        after(piece.delay, [this, reply, index] {
            m_socket->write(chunkFrame(reply.m_pieces[index].bytes));
            m_socket->flush();
            sendPieces(reply, index + 1);
        });
    }

    void attach(const std::shared_ptr<FakeStream> &stream)
    {
        // Keeping the stream pointer lets end disconnect from it later. The connections use this
        // as their context, so they go away if the connection is destroyed.
        m_stream = stream;
        connect(stream.get(), &FakeStream::piecePushed, this, [this](const QByteArray &piece) {
            m_socket->write(chunkFrame(piece));
            m_socket->flush();
        });
        connect(stream.get(), &FakeStream::finished, this, [this] {
            m_socket->write("0\r\n\r\n");
            end(FakeReply::Ending::Complete);
        });
        connect(stream.get(), &FakeStream::dropped, this, [this] { end(FakeReply::Ending::Drop); });
        // attached is emitted after the connections exist, so a piece sent from a slot on that
        // signal still reaches the socket.
        stream->m_attached = true;
        Q_EMIT stream->attached();
    }

    void end(FakeReply::Ending ending)
    {
        // Disconnecting first stops a later finish or drop on the same stream from writing to this
        // connection again.
        if (m_stream) {
            m_stream->disconnect(this);
            m_stream.reset();
        }
        switch (ending) {
        case FakeReply::Ending::Complete:
            m_socket->flush();
            m_busy = false;
            // Requests that arrived during the reply are read on the next turn of the event loop,
            // not from inside this call.
            if (!m_buffer.isEmpty())
                QTimer::singleShot(0, this, &FakeConnection::readRequests);
            break;
        // Stall leaves m_busy set, so this connection never answers another request.
        case FakeReply::Ending::Stall:
            break;
        case FakeReply::Ending::Drop:
            m_socket->flush();
            m_socket->abort();
            break;
        }
    }

    // A zero or negative delay runs the step at once, inside the caller. Otherwise a single-shot
    // timer runs it, and the step is dropped if this connection is destroyed first.
    template<typename Step>
    void after(milliseconds delay, Step step)
    {
        if (delay.count() <= 0)
            step();
        else
            QTimer::singleShot(delay, this, step);
    }

    QTcpSocket *m_socket;
    QPointer<FakeGateway> m_gateway;
    QByteArray m_buffer;
    bool m_busy = false;
    std::shared_ptr<FakeStream> m_stream;
};

// Port 0 lets the system pick a free port; failing to listen aborts the test run.
FakeGateway::FakeGateway(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("fake gateway: cannot listen on loopback: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending socket and wraps each one in a connection that the socket owns.
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            new FakeConnection(socket, this);
    });
}

FakeGateway::~FakeGateway()
{
    shutDown();
}

QString FakeGateway::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 FakeGateway::port() const
{
    return m_server->serverPort();
}

void FakeGateway::route(const QByteArray &method, const QByteArray &path, FakeHandler handler)
{
    // The key is the method, a space and the path. Routing the same pair again replaces the
    // earlier handler.
    m_routes.insert(method + ' ' + path, std::move(handler));
}

void FakeGateway::route(const QByteArray &method, const QByteArray &path, const FakeReply &reply)
{
    route(method, path, [reply](const FakeRequest &) { return reply; });
}

void FakeGateway::routeSequence(const QByteArray &method, const QByteArray &path, QList<FakeReply> replies)
{
    // The counter is shared, so every copy of the handler advances the same position: with replies
    // A and B, the requests get A, B, B, B.
    auto next = std::make_shared<qsizetype>(0);
    route(method, path, [replies, next](const FakeRequest &) {
        const qsizetype index = std::min(*next, replies.size() - 1);
        ++*next;
        return replies.at(index);
    });
}

QList<FakeRequest> FakeGateway::requests(const QByteArray &path) const
{
    // Matches the path exactly; the query is not part of it.
    QList<FakeRequest> matching;
    for (const auto &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void FakeGateway::shutDown()
{
    m_server->close();
    // The sockets are the server's children; aborting them makes every
    // client see a reset at once.
    const auto sockets = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

FakeReply FakeGateway::answer(const FakeRequest &request)
{
    // The request is recorded before routing, so requests with no route are counted too.
    m_requests.append(request);
    Q_EMIT requestReceived(request.path);
    const auto handler = m_routes.value(request.method + ' ' + request.path);
    // A missing key yields an empty handler, which answers 404.
    if (!handler)
        return FakeReply::json(404, QJsonObject());
    return handler(request);
}

FakeRelays::FakeRelays()
{
    // Each relay is a separate gateway on its own port.
    for (auto &relay : m_relays)
        relay = std::make_unique<FakeGateway>();
}

void FakeRelays::answer(int relay, int status, milliseconds delay)
{
    // The body's ok field is true only for status 200.
    m_relays[relay]->route("GET", "/health", FakeReply::json(status, QJsonObject{{QStringLiteral("ok"), status == 200}}).afterDelay(delay));
}

void FakeRelays::silence(int relay)
{
    m_relays[relay]->route("GET", "/health", FakeReply::noAnswer());
}

QStringList FakeRelays::urls() const
{
    QStringList urls;
    for (const auto &relay : m_relays)
        urls.append(relay->baseUrl());
    return urls;
}

int FakeRelays::probeCount() const
{
    int count = 0;
    for (const auto &relay : m_relays)
        count += relay->requestCount("/health");
    return count;
}

quint16 closedLoopbackPort()
{
    // Listens on a port the system picks, then closes it and returns that number.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace tamsorel::testing

#include "fake_gateway.moc"
