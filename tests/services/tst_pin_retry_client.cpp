/*
 * Tests PinRetryClient, which sends requests through a real NetworkHttpClient to a FakeGateway
 * and, when a write is refused with a PIN prompt, asks the user for a PIN and resends the request.
 * ScriptedUser stands in for both the prompt and notice callbacks and records everything it is
 * shown. It can also delay its answers, so a test can check that two clients never have prompts
 * open at once. pinGate refuses any request without the accepted PIN header, which lets the tests
 * count requests and inspect the header and JSON body of the retry. run waits for each task's
 * result, and refusals reach the caller as GatewayAccessException.
 */
#include "fake_gateway.h"
#include "task_runner.h"

#include "services/gateway/gateway_errors.h"
#include "services/gateway/network_http_client.h"
#include "services/gateway/pin_retry_client.h"
#include "services/platform/signal_wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// These are the prompt texts the client is expected to pass to the user: the first after an
// initial refusal, the second after a wrong PIN.
const QString kProtected = QStringLiteral("This control is protected. Enter your PIN to continue.");
const QString kWrong = QStringLiteral("Wrong PIN. Try again.");

// Plays the user: answers each prompt from a list and records what it saw.
struct ScriptedUser {
    QStringList answers = {}; // a null string cancels
    QStringList prompts = {};
    QStringList notices = {};
    // This is the delay before each answer; at zero the coroutine replies without suspending.
    std::chrono::milliseconds thinking{0};
    // onScreen counts prompts still awaiting an answer, and mostOnScreen keeps the highest count
    // seen, so a value above 1 would mean two prompts overlapped.
    int onScreen = 0;
    int mostOnScreen = 0;

    // Each call builds a new client with its own NetworkHttpClient, but every client shares this
    // user's lists and counters through the captured this, so the user must outlive them all.
    std::unique_ptr<PinRetryClient> client()
    {
        return std::make_unique<PinRetryClient>(
            std::make_unique<NetworkHttpClient>(),
            [this](const QString &prompt) { return answer(prompt); },
            [this](const QString &notice) { notices.append(notice); });
    }

    // The prompt is taken by value so the coroutine frame keeps its own copy across the sleep. The
    // prompt counts as open from entry until the sleep ends, so a second concurrent prompt raises
    // mostOnScreen. A used-up script or a null answer returns nullopt as a cancel, while an empty
    // non-null string is passed on as a reply.
    QCoro::Task<std::optional<QString>> answer(QString prompt)
    {
        prompts.append(prompt);
        mostOnScreen = std::max(mostOnScreen, ++onScreen);
        if (thinking.count() > 0)
            co_await sleepFor(thinking);
        --onScreen;
        const QString reply = answers.isEmpty() ? QString() : answers.takeFirst();
        if (reply.isNull())
            co_return std::nullopt;
        co_return reply;
    }
};

// Builds a POST to the write endpoint with a JSON content type unless told otherwise, and a 5 s
// time-out; tests change the method or URL afterwards where they need to.
HttpRequest post(const FakeGateway &gateway, const QByteArray &body, const QByteArray &contentType = "application/json")
{
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(gateway.baseUrl() + QStringLiteral("/api/knx/write"));
    request.setHeader("Content-Type", contentType);
    request.body = body;
    request.timeout = 5s;
    return request;
}

// Holds the status and the fully read body of one response, so results can be compared after the
// response object is gone.
struct Answer {
    int status = 0;
    QByteArray body;
};

// Takes any HttpClient, so the same helper reads from the PIN client and from a plain client used
// as a reference.
QCoro::Task<Answer> sendAndRead(HttpClient &client, HttpRequest request)
{
    auto response = co_await client.send(std::move(request));
    Answer answer;
    answer.status = response->statusCode();
    // Kept out of the braced initialiser: g++ 12 mishandles co_await there.
    answer.body = co_await response->readAll();
    co_return answer;
}

// The gateway accepts only PIN "2468".
FakeReply pinGate(const FakeRequest &request)
{
    const QByteArray pin = request.header("X-Tamsorel-Pin");
    // A missing header gets the pin-required refusal, which makes the client prompt; any other
    // wrong PIN gets pin-invalid, whose message is what the client raises once it stops retrying.
    if (pin.isEmpty())
        return FakeReply::refusal(403, QStringLiteral("pin-required"), QStringLiteral("PIN needed"));
    if (pin != "2468")
        return FakeReply::refusal(403, QStringLiteral("pin-invalid"), QStringLiteral("Locked after too many tries"));
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true}});
}

} // namespace

class TestPinRetryClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersThatAreNotRefusalsPassThrough_data();
    void answersThatAreNotRefusalsPassThrough();
    void refusalsWithoutPromptAreShownAndRaised_data();
    void refusalsWithoutPromptAreShownAndRaised();
    void correctPinRepeatsTheRequestWithIt();
    void threeWrongPinsEndWithTheGatewayMessage();
    void cancelledOrEmptyPinEndsTheAction_data();
    void cancelledOrEmptyPinEndsTheAction();
    void bodyThatIsNotJsonGetsTheHeaderOnly_data();
    void bodyThatIsNotJsonGetsTheHeaderOnly();
    void getIsNeverRetried();
    void twoProtectedCommandsAskOneAfterTheOther();
    void transportErrorsPassThrough();
};

// Each row looks close to a refusal but must pass through untouched. A 200 answer counts only with
// success false, 401 is not a refusal status, and the code must be a known text inside a JSON
// object of valid UTF-8. The chunked row checks that a body split across reads is still passed on.
void TestPinRetryClient::answersThatAreNotRefusalsPassThrough_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<int>("status");

    const auto pinRequired = QStringLiteral("pin-required");
    QTest::newRow("success true with a code") << FakeReply::refusal(200, pinRequired, {}, true) << 200;
    QTest::newRow("200 without success") << FakeReply::refusal(200, pinRequired) << 200;
    QTest::newRow("unknown code") << FakeReply::refusal(403, QStringLiteral("maintenance")) << 403;
    QTest::newRow("code not a text") << FakeReply::json(403, QJsonObject{{QStringLiteral("code"), 7}}) << 403;
    QTest::newRow("json array") << FakeReply::json(403, QJsonArray{QStringLiteral("pin-required")}) << 403;
    QTest::newRow("not json") << FakeReply::text(429, "slow down") << 429;
    QTest::newRow("not utf-8") << FakeReply::text(403, "{\"code\":\"pin-required\xff\"}") << 403;
    QTest::newRow("empty") << FakeReply::text(200, "") << 200;
    QTest::newRow("other status with a refusal") << FakeReply::refusal(401, pinRequired) << 401;
    QTest::newRow("chunked ordinary answer") << FakeReply(200).chunk("{\"success\":").chunk("true}", 20ms) << 200;
}

void TestPinRetryClient::answersThatAreNotRefusalsPassThrough()
{
    QFETCH(FakeReply, reply);
    QFETCH(int, status);
    FakeGateway gateway;
    // The extra header exists only on this route, so finding it in the response shows the client
    // hands back the gateway's own headers.
    gateway.route("POST", "/api/knx/write", reply.withHeader("X-Answer", "kept"));
    // A second gateway serves the same reply without that header, and a plain client reads it,
    // giving the body the PIN client must match byte for byte.
    FakeGateway reference;
    reference.route("POST", "/api/knx/write", reply);

    ScriptedUser user;
    auto client = user.client();
    auto response = run(client->send(post(gateway, "{}")));
    QCOMPARE(response->statusCode(), status);
    QCOMPARE(response->header("x-answer"), QByteArray("kept"));
    NetworkHttpClient plain;
    const Answer expected = run(sendAndRead(plain, post(reference, "{}")));
    QCOMPARE(run(response->readAll()), expected.body);
    QVERIFY(user.prompts.isEmpty());
    QVERIFY(user.notices.isEmpty());
    // A single request shows nothing was resent.
    QCOMPARE(gateway.requestCount("/api/knx/write"), 1);
}

// Codes that carry no PIN prompt are raised at once. The gateway's error text is used when
// present, and an empty or missing error falls back to a fixed message. A 429 with pin-not-set and
// a 200 with success false count as refusals too.
void TestPinRetryClient::refusalsWithoutPromptAreShownAndRaised_data()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message");

    QTest::newRow("pin-locked") << FakeReply::refusal(403, QStringLiteral("pin-locked"), QStringLiteral("PIN locked for 5 minutes"))
                                << QStringLiteral("PIN locked for 5 minutes");
    QTest::newRow("restricted, empty error") << FakeReply::refusal(403, QStringLiteral("restricted"), QString(""))
                                             << QStringLiteral("This control is not available to you.");
    QTest::newRow("pin-not-set on 429") << FakeReply::refusal(429, QStringLiteral("pin-not-set"))
                                        << QStringLiteral("This control is not available to you.");
    QTest::newRow("restricted, success false")
        << FakeReply::refusal(200, QStringLiteral("restricted"), QStringLiteral("Not for guests"), false)
        << QStringLiteral("Not for guests");
}

void TestPinRetryClient::refusalsWithoutPromptAreShownAndRaised()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", reply);
    ScriptedUser user;
    auto client = user.client();
    try {
        run(client->send(post(gateway, "{\"value\":1}")));
        QFAIL("not refused");
    } catch (const GatewayAccessException &refused) {
        QCOMPARE(refused.message(), message);
    }
    QVERIFY(user.prompts.isEmpty());
    // The same message is also passed once to the notice callback.
    QCOMPARE(user.notices, QStringList{message});
}

// The first PIN is wrong, so three requests reach the gateway: one without a PIN, one with "1111"
// and one with the accepted PIN, after two prompts.
void TestPinRetryClient::correctPinRepeatsTheRequestWithIt()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", &pinGate);
    ScriptedUser user{{QStringLiteral("1111"), QStringLiteral("2468")}};
    auto client = user.client();
    // The body already has a "pin" field; the retry is expected to overwrite it with the entered
    // PIN while keeping the other fields and the content type.
    const Answer answer = run(sendAndRead(*client, post(gateway, R"({"groupAddress":"1/1/1","pin":"old","value":true})")));
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray(R"({"success":true})"));
    QCOMPARE(user.prompts, (QStringList{kProtected, kWrong}));
    QVERIFY(user.notices.isEmpty());

    const auto seen = gateway.requests("/api/knx/write");
    QCOMPARE(seen.size(), 3);
    // The first request goes out without a PIN header, so a PIN is only added after a refusal.
    QVERIFY(!seen[0].hasHeader("X-Tamsorel-Pin"));
    QCOMPARE(seen[2].header("X-Tamsorel-Pin"), QByteArray("2468"));
    const QJsonObject body = seen[2].json();
    QCOMPARE(body.value(QStringLiteral("pin")).toString(), QStringLiteral("2468"));
    QCOMPARE(body.value(QStringLiteral("groupAddress")).toString(), QStringLiteral("1/1/1"));
    QCOMPARE(body.value(QStringLiteral("value")).toBool(), true);
    QCOMPARE(seen[2].header("Content-Type"), QByteArray("application/json"));
}

// Three wrong answers use up the tries: four requests go out (one bare, three with PINs) after
// three prompts, and the fourth scripted answer is never asked for. The final refusal's gateway
// text becomes both the exception message and the single notice.
void TestPinRetryClient::threeWrongPinsEndWithTheGatewayMessage()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", &pinGate);
    ScriptedUser user{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("2468")}};
    auto client = user.client();
    try {
        run(client->send(post(gateway, "{}")));
        QFAIL("not refused");
    } catch (const GatewayAccessException &refused) {
        QCOMPARE(refused.message(), QStringLiteral("Locked after too many tries"));
    }
    QCOMPARE(user.prompts, (QStringList{kProtected, kWrong, kWrong}));
    QCOMPARE(user.notices, QStringList{QStringLiteral("Locked after too many tries")});
    QCOMPARE(gateway.requestCount("/api/knx/write"), 4);
}

// A null answer (cancel) and an empty string both stop after the first request with the same fixed
// message.
void TestPinRetryClient::cancelledOrEmptyPinEndsTheAction_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("empty") << QString("");
}

void TestPinRetryClient::cancelledOrEmptyPinEndsTheAction()
{
    QFETCH(QString, answer);
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", &pinGate);
    ScriptedUser user{{answer}};
    auto client = user.client();
    try {
        run(client->send(post(gateway, "{}")));
        QFAIL("not refused");
    } catch (const GatewayAccessException &refused) {
        QCOMPARE(refused.message(), QStringLiteral("PIN required - action cancelled."));
    }
    QCOMPARE(user.notices, QStringList{QStringLiteral("PIN required - action cancelled.")});
    QCOMPARE(gateway.requestCount("/api/knx/write"), 1);
}

// When the body is not a JSON object (form data, an empty body or an array), the retry sends it
// byte for byte and carries the PIN in the header alone.
void TestPinRetryClient::bodyThatIsNotJsonGetsTheHeaderOnly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("form data") << QByteArray("value=1&address=1%2F1%2F1") << QByteArray("application/x-www-form-urlencoded");
    QTest::newRow("empty") << QByteArray() << QByteArray("application/json");
    QTest::newRow("json array") << QByteArray("[1,2]") << QByteArray("application/json");
}

void TestPinRetryClient::bodyThatIsNotJsonGetsTheHeaderOnly()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", &pinGate);
    ScriptedUser user{{QStringLiteral("2468")}};
    auto client = user.client();
    QCOMPARE(run(sendAndRead(*client, post(gateway, body, contentType))).status, 200);
    const auto seen = gateway.requests("/api/knx/write");
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].body, body);
    QCOMPARE(seen[1].header("X-Tamsorel-Pin"), QByteArray("2468"));
}

// A refused GET comes back as a plain 403 with its body intact; the user is neither prompted nor
// shown a notice.
void TestPinRetryClient::getIsNeverRetried()
{
    FakeGateway gateway;
    gateway.route("GET", "/api/knx/write", FakeReply::refusal(403, QStringLiteral("pin-required"), QStringLiteral("PIN needed")));
    ScriptedUser user{{QStringLiteral("2468")}};
    auto client = user.client();
    // post() is reused for the URL and time-out, and then the method is switched.
    HttpRequest request = post(gateway, {});
    request.method = "GET";
    const Answer answer = run(sendAndRead(*client, request));
    QCOMPARE(answer.status, 403);
    QCOMPARE(QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("code")).toString(), QStringLiteral("pin-required"));
    QVERIFY(user.prompts.isEmpty());
    QVERIFY(user.notices.isEmpty());
}

// Two clients share one user whose answers take 80 ms. QCoro tasks start when created, so both
// requests run before either is awaited and their refusals overlap. mostOnScreen staying at 1
// shows the second prompt waits for the first, and both writes still succeed with one prompt each.
void TestPinRetryClient::twoProtectedCommandsAskOneAfterTheOther()
{
    FakeGateway gateway;
    gateway.route("POST", "/api/knx/write", &pinGate);
    ScriptedUser user{{QStringLiteral("2468"), QStringLiteral("2468")}};
    user.thinking = 80ms;
    auto first = user.client();
    auto second = user.client();
    auto both = [&]() -> QCoro::Task<QList<int>> {
        auto a = sendAndRead(*first, post(gateway, "{\"a\":1}"));
        auto b = sendAndRead(*second, post(gateway, "{\"b\":1}"));
        const Answer one = co_await std::move(a);
        const Answer two = co_await std::move(b);
        co_return QList<int>{one.status, two.status};
    };
    QCOMPARE(run(both()), (QList<int>{200, 200}));
    QCOMPARE(user.prompts.size(), 2);
    QCOMPARE(user.mostOnScreen, 1);
}

// A connection to a closed loopback port fails in transport, and HttpTransportError reaches the
// caller. A route that never answers runs into the 100 ms time-out, whose text gives the time in
// seconds. Neither failure produces a notice.
void TestPinRetryClient::transportErrorsPassThrough()
{
    ScriptedUser user;
    auto client = user.client();
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/knx/write").arg(closedLoopbackPort()));
    QVERIFY_THROWS_EXCEPTION(HttpTransportError, run(client->send(request)));

    FakeGateway gateway;
    // The same client is reused with a new URL and a shorter time-out.
    gateway.route("POST", "/slow", FakeReply::noAnswer());
    request.url = QUrl(gateway.baseUrl() + QStringLiteral("/slow"));
    request.timeout = 100ms;
    try {
        run(client->send(request));
        QFAIL("no time-out");
    } catch (const TimeoutError &timeout) {
        QCOMPARE(timeout.text(), QStringLiteral("Request timed out after 0.1 s."));
    }
    QVERIFY(user.notices.isEmpty());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; the moc include supplies the
// meta-object code for the class defined in this .cpp.
QTEST_GUILESS_MAIN(TestPinRetryClient)
#include "tst_pin_retry_client.moc"
