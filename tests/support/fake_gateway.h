#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <array>
#include <chrono>
#include <optional>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tamsorel::testing {

using std::chrono::milliseconds;

// One request as the fake gateway received it.
struct FakeRequest {
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray query;  // without the "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body as a JSON object; empty when the body is not one.
    QJsonObject json() const;
};

// A body that the test feeds by hand after the headers went out: the event
// stream, a download that arrives while the test watches.
class FakeStream : public QObject {
    Q_OBJECT
public:
    void send(const QByteArray &piece) { Q_EMIT piecePushed(piece); }
    // Ends the chunked body properly.
    void finish() { Q_EMIT finished(); }
    // Closes the connection without ending the body.
    void drop() { Q_EMIT dropped(); }
    bool isAttached() const { return m_attached; }

Q_SIGNALS:
    void piecePushed(const QByteArray &piece);
    void finished();
    void dropped();
    void attached();

private:
    friend class FakeConnection;
    bool m_attached = false;
};

// What the gateway does with one request: a script of steps run in order,
// each after its delay. Build it with the static makers and the chained
// modifiers, e.g. FakeReply::json(200, object).afterDelay(50ms).
class FakeReply {
public:
    enum class BodyMode { Fixed, Chunked };
    enum class Ending { Complete, Stall, Drop };

    struct Piece {
        milliseconds delay{0};
        QByteArray bytes;
    };

    explicit FakeReply(int status = 200) : m_status(status) {}

    static FakeReply json(int status, const QJsonValue &body);
    static FakeReply text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    // The gateway's answer to a control that needs a PIN or is not allowed.
    static FakeReply refusal(int status, const QString &code, const QString &error = {}, std::optional<bool> success = {});
    // Closes the connection without answering at all.
    static FakeReply dropConnection();
    // Keeps the connection open and never answers.
    static FakeReply noAnswer();

    FakeReply &withHeader(const QByteArray &name, const QByteArray &value);
    FakeReply &withBody(const QByteArray &body);
    // Waits before the status line goes out.
    FakeReply &afterDelay(milliseconds delay);
    // Switches to a chunked body; each piece goes out after its delay.
    FakeReply &chunk(const QByteArray &bytes, milliseconds delayBefore = milliseconds(0));
    // A chunked body fed by the test through `stream`.
    FakeReply &streamFrom(std::shared_ptr<FakeStream> stream);
    // After what was sent: keep the connection open in silence, or close it
    // without ending the body.
    FakeReply &thenStall();
    FakeReply &thenDrop();

    int status() const { return m_status; }

private:
    friend class FakeConnection;

    int m_status;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    BodyMode m_mode = BodyMode::Fixed;
    QList<Piece> m_pieces;
    std::shared_ptr<FakeStream> m_stream;
    milliseconds m_delay{0};
    Ending m_ending = Ending::Complete;
    bool m_silent = false; // no status line at all
};

using FakeHandler = std::function<FakeReply(const FakeRequest &)>;

// An HTTP/1.1 server on 127.0.0.1 with a free port, standing in for the
// gateway and its cloud relays. Routes match method and path exactly; an
// unknown route answers 404 with an empty JSON object.
class FakeGateway : public QObject {
    Q_OBJECT
public:
    explicit FakeGateway(QObject *parent = nullptr);
    ~FakeGateway() override;

    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;
    quint16 port() const;

    void route(const QByteArray &method, const QByteArray &path, FakeHandler handler);
    void route(const QByteArray &method, const QByteArray &path, const FakeReply &reply);
    // Answers in turn; the last reply repeats once the list is used up.
    void routeSequence(const QByteArray &method, const QByteArray &path, QList<FakeReply> replies);

    QList<FakeRequest> requests() const { return m_requests; }
    QList<FakeRequest> requests(const QByteArray &path) const;
    int requestCount(const QByteArray &path) const { return int(requests(path).size()); }
    void clearRequests() { m_requests.clear(); }

    // Closes every open connection and stops accepting new ones; a later
    // request is refused at the TCP level.
    void shutDown();

Q_SIGNALS:
    void requestReceived(const QByteArray &path);

private:
    friend class FakeConnection;
    FakeReply answer(const FakeRequest &request);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, FakeHandler> m_routes;
    QList<FakeRequest> m_requests;
};

// Three regional relays for the cloud race, each answering "/health" with
// the given status after the given delay.
class FakeRelays {
public:
    FakeRelays();
    void answer(int relay, int status, milliseconds delay);
    void silence(int relay);
    QStringList urls() const;
    FakeGateway &relay(int index) { return *m_relays[index]; }
    int probeCount() const;

private:
    std::array<std::unique_ptr<FakeGateway>, 3> m_relays;
};

// A free loopback port with nothing listening on it.
quint16 closedLoopbackPort();

} // namespace tamsorel::testing
Q_DECLARE_METATYPE(tamsorel::testing::FakeReply)
