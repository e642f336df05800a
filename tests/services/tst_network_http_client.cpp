/*
 * Tests NetworkHttpClient against FakeGateway, which serves canned FakeReply objects by method and
 * path and records each request it receives. Each test builds its own gateway, registers routes,
 * sends through a fresh client, and uses run() to drive the coroutine to a result or exception. It
 * then checks either the response or what the gateway saw. The tests cover status, headers and
 * bodies, both kinds of time-out, transport failures, redirect policy and credential stripping,
 * close(), and the client factory.
 */
#include "fake_gateway.h"
#include "task_runner.h"

#include "services/gateway/http_client.h"
#include "services/gateway/network_http_client.h"

#include <QTest>
#include <QTimer>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {
// Builds a request with only the URL and overall timeout set, so the method stays at HttpRequest's
// default; tests that need POST change it afterwards. The 5 s default keeps a hanging request from
// stalling the whole run.
HttpRequest get(const QString &url, std::chrono::milliseconds timeout = 5s)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.timeout = timeout;
    return request;
}

// Sends the request and reads the whole body in one task, so a failure in either step comes out of
// the same run() call. The cut-short body rows depend on this, because they only fail while the
// body is being read.
QCoro::Task<QByteArray> fetchBody(HttpClient &client, HttpRequest request)
{
    auto response = co_await client.send(std::move(request));
    co_return co_await response->readAll();
}
} // namespace

class TestNetworkHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWithStatusHeadersAndBody_data();
    void answersWithStatusHeadersAndBody();
    void sendsMethodHeadersAndBody();
    void headersThatNeverComeTimeOut();
    void silenceBetweenChunksTimesOut();
    void brokenConnectionsAreTransportErrors_data();
    void brokenConnectionsAreTransportErrors();
    void getsFollowRedirectsOthersOnlyWhenAsked();
    void credentialsStayWithTheirOrigin();
    void endlessRedirectsStopAtTheLimit();
    void redirectTargets_data();
    void redirectTargets();
    void closeAbortsTheRunningRequest();
    void factoryHandsOutTheInstalledClient();
};

// The 404 row shows that an error status comes back as an ordinary response, not an exception. The
// chunked row sends "ab" at once, then "cd" and "ef" 30 ms apart, and expects readAll() to join
// them into "abcdef".
void TestNetworkHttpClient::answersWithStatusHeadersAndBody_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("fixed") << FakeReply::text(200, "hello") << 200 << QByteArray("hello");
    QTest::newRow("empty") << FakeReply::text(204, "") << 204 << QByteArray();
    QTest::newRow("error status is an answer") << FakeReply::text(404, "{\"error\":\"none\"}") << 404
                                               << QByteArray("{\"error\":\"none\"}");
    QTest::newRow("chunked") << FakeReply(200).chunk("ab").chunk("cd", 30ms).chunk("ef", 30ms) << 200
                             << QByteArray("abcdef");
}

void TestNetworkHttpClient::answersWithStatusHeadersAndBody()
{
    QFETCH(FakeReply, reply);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeGateway gateway;
    // The extra header is added to every row, so the header checks below run for every data row.
    gateway.route("GET", "/x", reply.withHeader("X-Extra", "yes"));

    NetworkHttpClient client;
    auto response = run(client.send(get(gateway.baseUrl() + QStringLiteral("/x"))));
    QCOMPARE(response->statusCode(), status);
    // The route sets "X-Extra" but the lookup asks for "x-extra", so header() must match names
    // case-insensitively. headers() is only checked for a name that matches ignoring case, so the
    // spelling it keeps is left open.
    QCOMPARE(response->header("x-extra"), QByteArray("yes"));
    const auto headers = response->headers();
    QVERIFY(std::any_of(headers.begin(), headers.end(),
                        [](const auto &pair) { return pair.first.compare("X-Extra", Qt::CaseInsensitive) == 0; }));
    QCOMPARE(run(response->readAll()), body);
}

void TestNetworkHttpClient::sendsMethodHeadersAndBody()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/thing", FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}}));
    NetworkHttpClient client;
    HttpRequest request = get(gateway.baseUrl() + QStringLiteral("/api/thing?a=1"));
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    request.setHeader("X-Tamsorel-Pin", "1234");
    request.body = R"({"on":true})";
    // Beyond the response body, the gateway's record must show the method, the "a=1" query split
    // from the path, both custom headers and the exact body bytes.
    QCOMPARE(run(fetchBody(client, request)), QByteArray(R"({"success":true})"));

    // value(0) yields a default FakeRequest when nothing was recorded, so a missing request fails
    // the comparisons below instead of crashing.
    const FakeRequest seen = gateway.requests("/api/thing").value(0);
    QCOMPARE(seen.method, QByteArray("POST"));
    QCOMPARE(seen.query, QByteArray("a=1"));
    QCOMPARE(seen.header("x-tamsorel-pin"), QByteArray("1234"));
    QCOMPARE(seen.header("content-type"), QByteArray("application/json"));
    QCOMPARE(seen.body, QByteArray(R"({"on":true})"));
}

void TestNetworkHttpClient::headersThatNeverComeTimeOut()
{
    FakeGateway gateway;
    gateway.route("GET", "/slow", FakeReply::noAnswer());
    NetworkHttpClient client;
    try {
        // With no answer at all, the 150 ms overall timeout fires while waiting for headers. The
        // message renders it in seconds, so 150 ms becomes "0.15 s".
        run(client.send(get(gateway.baseUrl() + QStringLiteral("/slow"), 150ms)));
        QFAIL("no time-out");
    } catch (const TimeoutError &timeout) {
        QCOMPARE(timeout.text(), QStringLiteral("Request timed out after 0.15 s."));
    }
}

void TestNetworkHttpClient::silenceBetweenChunksTimesOut()
{
    FakeGateway gateway;
    gateway.route("GET", "/download", FakeReply(200).chunk("first").thenStall());
    NetworkHttpClient client;
    HttpRequest request = get(gateway.baseUrl() + QStringLiteral("/download"));
    // chunkTimeout limits the gap between body pieces, separate from the overall timeout. Headers
    // and "first" arrive in time, then the stall outlasts 150 ms, so only the second nextChunk()
    // throws. nextChunk() returns an optional, hence value_or.
    request.chunkTimeout = 150ms;
    auto response = run(client.send(request));
    QCOMPARE(response->statusCode(), 200);
    QCOMPARE(run(response->nextChunk()).value_or(QByteArray()), QByteArray("first"));
    QVERIFY_THROWS_EXCEPTION(TimeoutError, run(response->nextChunk()));
}

void TestNetworkHttpClient::brokenConnectionsAreTransportErrors_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<FakeReply>("reply");

    // Empty url cells mean "use this row's gateway route". The refused row targets a loopback port
    // with nothing listening. The .invalid domain is reserved and never resolves. In the last row,
    // Content-Length promises 100 bytes but only 4 are sent before the connection drops.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closedLoopbackPort());
    QTest::newRow("refused") << refused << FakeReply();
    QTest::newRow("unresolvable host") << QStringLiteral("http://gateway.tamsorel.invalid/x") << FakeReply();
    QTest::newRow("dropped before answering") << QString() << FakeReply::dropConnection();
    QTest::newRow("chunked body cut short") << QString() << FakeReply(200).chunk("{\"pages\":").thenDrop();
    QTest::newRow("fixed body cut short")
        << QString() << FakeReply::text(200, "{\"pa").withHeader("Content-Length", "100").thenDrop();
}

void TestNetworkHttpClient::brokenConnectionsAreTransportErrors()
{
    QFETCH(QString, url);
    QFETCH(FakeReply, reply);
    FakeGateway gateway;
    gateway.route("GET", "/x", reply);
    NetworkHttpClient client;
    const QString target = url.isEmpty() ? gateway.baseUrl() + QStringLiteral("/x") : url;
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(fetchBody(client, get(target))));
}

void TestNetworkHttpClient::getsFollowRedirectsOthersOnlyWhenAsked()
{
    FakeGateway gateway;
    gateway.route("GET", "/old", FakeReply(302).withHeader("Location", "/new"));
    gateway.route("POST", "/old", FakeReply(302).withHeader("Location", "/new"));
    gateway.route("GET", "/new", FakeReply::text(200, "moved"));
    gateway.route("POST", "/new", FakeReply::text(200, "moved"));
    NetworkHttpClient client;
    HttpRequest request = get(gateway.baseUrl() + QStringLiteral("/old"));
    request.setHeader("Authorization", "Bearer tok");

    // By default a GET follows the 302 to /new, and the same-origin hop keeps the Authorization
    // header.
    auto followed = run(client.send(request));
    QCOMPARE(followed->statusCode(), 200);
    QCOMPARE(run(followed->readAll()), QByteArray("moved"));
    // The same origin keeps the credentials.
    QCOMPARE(gateway.requests("/new").value(0).header("Authorization"), QByteArray("Bearer tok"));

    // maxRedirects = 0 turns following off, so the 302 itself is returned.
    request.maxRedirects = 0;
    QCOMPARE(run(client.send(request))->statusCode(), 302);

    // A command is never sent on somewhere it was not addressed to.
    HttpRequest post = request;
    post.method = "POST";
    post.body = "{}";
    // With maxRedirects unset, a POST is not followed. Setting an explicit limit of 5 makes it
    // follow. The count of 2 on /new is the first GET plus this POST; the zero-limit GET never
    // reaches /new.
    post.maxRedirects.reset();
    QCOMPARE(run(client.send(post))->statusCode(), 302);
    post.maxRedirects = 5;
    QCOMPARE(run(client.send(post))->statusCode(), 200);
    QCOMPARE(gateway.requestCount("/new"), 2);
}

void TestNetworkHttpClient::credentialsStayWithTheirOrigin()
{
    FakeGateway gateway;
    // A second gateway listens on a different port, which makes it a different origin.
    // Authorization and X-Tamsorel-Pin are dropped on the 307 hop there, while Accept is carried
    // over.
    FakeGateway elsewhere;
    gateway.route("GET", "/project", FakeReply(307).withHeader("Location", elsewhere.baseUrl().toUtf8() + "/copy"));
    elsewhere.route("GET", "/copy", FakeReply::text(200, "copy"));
    NetworkHttpClient client;
    HttpRequest request = get(gateway.baseUrl() + QStringLiteral("/project"));
    request.setHeader("Authorization", "Bearer tok");
    request.setHeader("X-Tamsorel-Pin", "1234");
    request.setHeader("Accept", "application/json");
    QCOMPARE(run(fetchBody(client, request)), QByteArray("copy"));
    const FakeRequest seen = elsewhere.requests("/copy").value(0);
    QCOMPARE(seen.header("Authorization"), QByteArray());
    QCOMPARE(seen.header("X-Tamsorel-Pin"), QByteArray());
    QCOMPARE(seen.header("Accept"), QByteArray("application/json"));
}

void TestNetworkHttpClient::endlessRedirectsStopAtTheLimit()
{
    FakeGateway gateway;
    gateway.route("GET", "/loop", FakeReply(302).withHeader("Location", "/loop"));
    NetworkHttpClient client;
    // A self-redirect is followed until kGetRedirectLimit hops are used up. The gateway then sees
    // the original request plus one per hop, and the last 302 is returned rather than thrown.
    QCOMPARE(run(client.send(get(gateway.baseUrl() + QStringLiteral("/loop"))))->statusCode(), 302);
    QCOMPARE(gateway.requestCount("/loop"), NetworkHttpClient::kGetRedirectLimit + 1);
}

void TestNetworkHttpClient::redirectTargets_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("expected"); // empty: not followed

    QTest::newRow("relative") << "http://gw:3127/a/b" << 302 << QByteArray("/c") << "http://gw:3127/c";
    QTest::newRow("other host") << "http://gw/a" << 301 << QByteArray("http://relay/x") << "http://relay/x";
    QTest::newRow("up to https") << "http://gw/a" << 308 << QByteArray("https://gw/a") << "https://gw/a";
    QTest::newRow("down to http") << "https://gw/a" << 302 << QByteArray("http://gw/a") << "";
    QTest::newRow("other scheme") << "http://gw/a" << 302 << QByteArray("ftp://gw/a") << "";
    QTest::newRow("no location") << "http://gw/a" << 302 << QByteArray() << "";
    QTest::newRow("not a redirect") << "http://gw/a" << 304 << QByteArray("/c") << "";
    QTest::newRow("see other") << "http://gw/a" << 303 << QByteArray("b") << "http://gw/b";
}

void TestNetworkHttpClient::redirectTargets()
{
    QFETCH(QString, from);
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(QString, expected);
    const std::optional<QUrl> target = NetworkHttpClient::redirectTarget(QUrl(from), status, location);
    QCOMPARE(target ? target->toString() : QString(), expected);
}

void TestNetworkHttpClient::closeAbortsTheRunningRequest()
{
    FakeGateway gateway;
    gateway.route("GET", "/slow", FakeReply::noAnswer());
    NetworkHttpClient client;
    // The route never answers, so the 50 ms timer fires while send() is still waiting. close()
    // then makes the pending request fail as a transport error.
    QTimer::singleShot(50ms, [&client] { client.close(); });
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(client.send(get(gateway.baseUrl() + QStringLiteral("/slow")))));
    // A closed client stays closed.
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(client.send(get(gateway.baseUrl() + QStringLiteral("/slow")))));
}

void TestNetworkHttpClient::factoryHandsOutTheInstalledClient()
{
    FakeGateway gateway;
    gateway.route("GET", "/x", FakeReply::text(200, "plain"));
    int made = 0;
    // install() returns the creator it replaces. create() calls the installed lambda exactly once,
    // which bumps made to 1. Once the previous creator is restored, a further create() leaves made
    // unchanged.
    const auto previous = HttpClientFactory::install([&made] {
        ++made;
        return std::make_unique<NetworkHttpClient>();
    });
    auto client = HttpClientFactory::create();
    QCOMPARE(made, 1);
    QCOMPARE(run(fetchBody(*client, get(gateway.baseUrl() + QStringLiteral("/x")))), QByteArray("plain"));
    HttpClientFactory::install(previous);
    HttpClientFactory::create();
    QCOMPARE(made, 1);
}

QTEST_GUILESS_MAIN(TestNetworkHttpClient)
#include "tst_network_http_client.moc"
