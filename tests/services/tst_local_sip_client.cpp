/*
 * Tests LocalSipClient, a SIP user agent over UDP, against a ScriptedPeer on loopback that plays
 * both the registrar and the door station. A test starts the client, reads each datagram it sends
 * with next(), and answers by hand with replyTo(), which echoes the request's dialog headers. The
 * tests cover registration through digest challenges, failure states and retries, incoming calls
 * from INVITE through ACK to BYE or CANCEL, requests outside a call, dropping of other senders and
 * malformed input, and the difference between stop() and dispose(). Shortened timings keep every
 * retry and timeout within a test's waits.
 */
#include "services/intercom/local_sip_client.h"
#include "services/intercom/sip_digest.h"
#include "services/intercom/sip_message.h"

#include "task_runner.h"

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using namespace tamsorel;
using namespace std::chrono_literals;

namespace {

// The registrar of a test: a socket on loopback that the test scripts by
// hand, datagram by datagram.
class ScriptedPeer {
public:
    // Port 0 lets the system choose; a failed bind is recorded as a test failure by QVERIFY.
    explicit ScriptedPeer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        QVERIFY(m_socket.bind(address, 0));
    }

    quint16 port() const { return m_socket.localPort(); }

    // The next datagram the client sent us, "" after two seconds.
    QString next(std::chrono::milliseconds limit = 2s)
    {
        // Pumps the event loop in 5 ms slices so the client's timers and socket can run while the
        // peer waits.
        QElapsedTimer timer;
        timer.start();
        while (!m_socket.hasPendingDatagrams() && timer.elapsed() < limit.count())
            testing::pump(5ms);
        if (!m_socket.hasPendingDatagrams())
            return {};
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // The sender port is kept so replies go back to the client's own socket, whose port the
        // test does not otherwise know.
        m_lastSender = datagram.senderPort();
        return QString::fromUtf8(datagram.data());
    }

    // True when nothing at all arrived during the whole wait.
    bool quiet(std::chrono::milliseconds duration = 300ms)
    {
        testing::pump(duration);
        return !m_socket.hasPendingDatagrams();
    }

    void send(const QString &text, quint16 port) { m_socket.writeDatagram(text.toUtf8(), QHostAddress::LocalHost, port); }
    void sendBytes(const QByteArray &bytes, quint16 port) { m_socket.writeDatagram(bytes, QHostAddress::LocalHost, port); }

    quint16 lastSender() const { return m_lastSender; }

private:
    QUdpSocket m_socket;
    quint16 m_lastSender = 0;
};

// Joined with CRLF, so two trailing empty strings end a message with the blank line after the
// headers; for example {"A", "", ""} gives A followed by two CRLFs.
QString lines(const QStringList &list)
{
    return list.join(QStringLiteral("\r\n"));
}

QString firstLine(const QString &message)
{
    return message.section(QStringLiteral("\r\n"), 0, 0);
}

// The name is looked up in lower case; an absent header gives an empty string.
QString header(const QString &message, const QString &name)
{
    return sip::parseSipMessage(message).headers.value(name.toLower());
}

// A reply to a request we received, echoing its dialog headers.
QString replyTo(const QString &request, const QString &statusLine, const QStringList &extra = {})
{
    // Via, From, Call-ID and CSeq are echoed so the client can match the reply to its request, and
    // To gets the tag a registrar would add.
    QStringList reply{statusLine, QStringLiteral("Via: ") + header(request, QStringLiteral("via")),
                      QStringLiteral("From: ") + header(request, QStringLiteral("from")),
                      QStringLiteral("To: ") + header(request, QStringLiteral("to")) + QStringLiteral(";tag=reg"),
                      QStringLiteral("Call-ID: ") + header(request, QStringLiteral("call-id")),
                      QStringLiteral("CSeq: ") + header(request, QStringLiteral("cseq"))};
    // The two empty strings close the header block and leave the body empty.
    reply << extra << QStringLiteral("Content-Length: 0") << QString() << QString();
    return lines(reply);
}

const QString defaultOffer =
    QStringLiteral("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\nm=audio 40000 RTP/AVP 8 0\r\n");

// The Via branch includes the call id so each call has its own branch; Content-Length counts the
// SDP's UTF-8 bytes, and Contact tells the client where to send a later BYE.
QString invite(const QString &callId, const QString &sdp = defaultOffer, int contactPort = 5070)
{
    return lines({QStringLiteral("INVITE sip:201@127.0.0.1 SIP/2.0"),
                  QStringLiteral("Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bK-") + callId,
                  QStringLiteral("From: \"Front Door\" <sip:door@127.0.0.1>;tag=door1"),
                  QStringLiteral("To: <sip:201@127.0.0.1>"), QStringLiteral("Call-ID: ") + callId,
                  QStringLiteral("CSeq: 1 INVITE"), QStringLiteral("Contact: <sip:door@127.0.0.1:%1>").arg(contactPort),
                  QStringLiteral("Content-Type: application/sdp"),
                  QStringLiteral("Content-Length: %1").arg(sdp.toUtf8().size()), QString(), sdp});
}

// A bodiless request with CSeq 2; a test can pass a To that already has a tag.
QString request(const QString &method, const QString &callId, const QString &to = QStringLiteral("<sip:201@127.0.0.1>"))
{
    return lines({method + QStringLiteral(" sip:201@127.0.0.1 SIP/2.0"),
                  QStringLiteral("Via: SIP/2.0/UDP 127.0.0.1:5070;branch=z9hG4bK-x"),
                  QStringLiteral("From: <sip:door@127.0.0.1>;tag=door1"), QStringLiteral("To: ") + to,
                  QStringLiteral("Call-ID: ") + callId, QStringLiteral("CSeq: 2 ") + method,
                  QStringLiteral("Content-Length: 0"), QString(), QString()});
}

} // namespace

// init() and cleanup() wrap every test, and registerClient() is a helper, not a test, since it is
// not a slot.
class TestLocalSipClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void missingCredentialsDisable();
    void registersThroughADigestChallenge();
    void reportsFailuresAndChallengesWithoutNonce_data();
    void reportsFailuresAndChallengesWithoutNonce();
    void retriesWhenNobodyAnswers();
    void aChallengeWithoutNonceTimesOutAndRetries();
    void retriesAfterARefusal();
    void endlessChallengesCountAsAFailure();
    void aStopWithoutAnswerStillCloses();
    void answersAndEndsACall();
    void theCallerHangsUpOrCancels_data();
    void theCallerHangsUpOrCancels();
    void answersRequestsOutsideACall();
    void ignoresEveryoneButTheRegistrar();
    void survivesHostileDatagrams();
    void stopUnregisters();
    void disposeClosesAtOnce();
    void aListenerMayDisposeOnARing();

private:
    void registerClient();

    std::unique_ptr<ScriptedPeer> m_registrar;
    std::unique_ptr<LocalSipClient> m_client;
};

// Each test gets a fresh registrar on a free port and a client bound to loopback that sees only
// one interface, so the addresses in its headers are predictable.
void TestLocalSipClient::init()
{
    m_registrar = std::make_unique<ScriptedPeer>();
    LocalSipOptions options;
    options.registrarPort = m_registrar->port();
    options.bindAddress = QHostAddress::LocalHost;
    options.listInterfaces = [] { return QList<sip::InterfaceAddress>{{QStringLiteral("127.0.0.1"), QStringLiteral("lo")}}; };
    // The real waits in miniature: 6 s, 10 s, 15 s and 3 s.
    options.timings = {300ms, 400ms, 500ms, 300ms};
    m_client = std::make_unique<LocalSipClient>(options);
}

void TestLocalSipClient::cleanup()
{
    // The client is released before the registrar socket it talks to.
    m_client.reset();
    m_registrar.reset();
}

// Arguments are display name, password, registrar host and extension; the first REGISTER gets 200
// OK with Expires 3600 and no challenge, and the helper waits for Registered.
void TestLocalSipClient::registerClient()
{
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("s3cret"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    const QString first = m_registrar->next();
    QVERIFY(!first.isEmpty());
    m_registrar->send(replyTo(first, QStringLiteral("SIP/2.0 200 OK"), {QStringLiteral("Expires: 3600")}),
                      m_registrar->lastSender());
    QTRY_COMPARE(m_client->status().state, LocalSipRegState::Registered);
}

void TestLocalSipClient::missingCredentialsDisable()
{
    // An empty password leaves the client disabled with a message and nothing sent.
    testing::run(m_client->start(QStringLiteral("Hall"), QString(), QStringLiteral("127.0.0.1"), QStringLiteral("201")));
    QCOMPARE(m_client->status(),
             (LocalSipStatus{false, LocalSipRegState::Disabled, QStringLiteral("No SIP extension assigned to this user."), {}}));
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::registersThroughADigestChallenge()
{
    QSignalSpy changes(m_client.get(), &LocalSipClient::changed);
    testing::run(m_client->start(QString(), QStringLiteral("s3cret"), QStringLiteral("127.0.0.1"), QStringLiteral("201")));
    // The status is Registering as soon as start() returns, before any answer.
    QCOMPARE(m_client->status().state, LocalSipRegState::Registering);
    QCOMPARE(m_client->status().message, QStringLiteral("Registering SIP 201..."));

    const QString first = m_registrar->next();
    const quint16 sipPort = m_client->sipPort();
    QCOMPARE(firstLine(first), QStringLiteral("REGISTER sip:127.0.0.1 SIP/2.0"));
    // The Via carries a branch of 24 hex digits and rport, the From tag has 16, and the Call-ID
    // has 24 before @tamsorel-client; the first REGISTER asks for 300 s and has no Authorization.
    QVERIFY(QRegularExpression(QStringLiteral("^SIP/2.0/UDP 127.0.0.1:%1;branch=z9hG4bK-[0-9a-f]{24};rport$").arg(sipPort))
                .match(header(first, QStringLiteral("via"))).hasMatch());
    // Without a display name the extension is the name.
    QVERIFY(QRegularExpression(QStringLiteral("^\"201\" <sip:201@127.0.0.1>;tag=[0-9a-f]{16}$"))
                .match(header(first, QStringLiteral("from"))).hasMatch());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}@tamsorel-client$")).match(header(first, QStringLiteral("call-id"))).hasMatch());
    QCOMPARE(header(first, QStringLiteral("cseq")), QStringLiteral("1 REGISTER"));
    QCOMPARE(header(first, QStringLiteral("contact")), QStringLiteral("<sip:201@127.0.0.1:%1;transport=udp>").arg(sipPort));
    QCOMPARE(header(first, QStringLiteral("expires")), QStringLiteral("300"));
    QVERIFY(header(first, QStringLiteral("authorization")).isEmpty());

    // The challenge offers auth-int and auth; the client answers with auth and echoes opaque.
    const QString challenge = QStringLiteral("Digest realm=\"tamsorel\", nonce=\"n1\", qop=\"auth-int,auth\", opaque=\"op\"");
    m_registrar->send(replyTo(first, QStringLiteral("SIP/2.0 401 Unauthorized"),
                              {QStringLiteral("WWW-Authenticate: ") + challenge}),
                      m_registrar->lastSender());
    // The retry keeps the Call-ID, raises CSeq to 2 and counts nonce use from 00000001.
    const QString second = m_registrar->next();
    QCOMPARE(header(second, QStringLiteral("cseq")), QStringLiteral("2 REGISTER"));
    QCOMPARE(header(second, QStringLiteral("call-id")), header(first, QStringLiteral("call-id")));
    const QString authorization = header(second, QStringLiteral("authorization"));
    const auto credentials = sip::parseDigestChallenge(authorization);
    QCOMPARE(credentials.value(QStringLiteral("qop")), QStringLiteral("auth"));
    QCOMPARE(credentials.value(QStringLiteral("nc")), QStringLiteral("00000001"));
    QCOMPARE(credentials.value(QStringLiteral("opaque")), QStringLiteral("op"));
    const QString cnonce = credentials.value(QStringLiteral("cnonce"));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(cnonce).hasMatch());
    QVERIFY(authorization.contains(QStringLiteral("cnonce=\"") + cnonce + u'"'));
    // The registrar's own check of the response.
    const QString ha1 = sip::md5Hex(QStringLiteral("201:tamsorel:s3cret"));
    const QString ha2 = sip::md5Hex(QStringLiteral("REGISTER:sip:127.0.0.1"));
    QCOMPARE(credentials.value(QStringLiteral("response")),
             sip::md5Hex(ha1 + QStringLiteral(":n1:00000001:") + cnonce + QStringLiteral(":auth:") + ha2));

    // A second challenge (a new nonce) counts on.
    m_registrar->send(replyTo(second, QStringLiteral("SIP/2.0 401 Unauthorized"),
                              {QStringLiteral("WWW-Authenticate: Digest realm=\"tamsorel\", nonce=\"n2\", qop=\"auth\"")}),
                      m_registrar->lastSender());
    // With the second challenge the count reaches 00000002 and CSeq reaches 3.
    const QString third = m_registrar->next();
    QCOMPARE(sip::parseDigestChallenge(header(third, QStringLiteral("authorization"))).value(QStringLiteral("nc")),
             QStringLiteral("00000002"));
    QCOMPARE(header(third, QStringLiteral("cseq")), QStringLiteral("3 REGISTER"));

    m_registrar->send(replyTo(third, QStringLiteral("SIP/2.0 200 OK"), {QStringLiteral("Expires: 40")}),
                      m_registrar->lastSender());
    // Registered carries the extension, and changed was emitted at least for Registering and then
    // Registered.
    QTRY_COMPARE(m_client->status(),
                 (LocalSipStatus{true, LocalSipRegState::Registered, QStringLiteral("SIP 201 registered."), QStringLiteral("201")}));
    QVERIFY(changes.count() >= 2);
    // Expires 40 refreshes after 30 seconds: not yet.
    QVERIFY(m_registrar->quiet(500ms));
}

void TestLocalSipClient::reportsFailuresAndChallengesWithoutNonce_data()
{
    QTest::addColumn<QString>("statusLine");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    // A provisional 100 is taken as a final failure with code and reason in the message; a line
    // that is not a status line is read as code 0, with the line as reason.
    QTest::newRow("100 Trying counts as failure") << "SIP/2.0 100 Trying" << "" << int(LocalSipRegState::Failed)
                                                  << "SIP registration failed: 100 Trying";
    QTest::newRow("403") << "SIP/2.0 403 Forbidden" << "" << int(LocalSipRegState::Failed)
                         << "SIP registration failed: 403 Forbidden";
    QTest::newRow("garbage status line") << "HELLO" << "" << int(LocalSipRegState::Failed)
                                         << "SIP registration failed: 0 HELLO";
    // A proxy challenge without a nonce cannot be answered and gives Error instead of Failed.
    QTest::newRow("challenge without nonce") << "SIP/2.0 407 Proxy Authentication Required"
                                             << "Proxy-Authenticate: Digest realm=\"x\"" << int(LocalSipRegState::Error)
                                             << "SIP auth challenge missing nonce.";
}

void TestLocalSipClient::reportsFailuresAndChallengesWithoutNonce()
{
    QFETCH(QString, statusLine);
    QFETCH(QString, extra);
    QFETCH(int, state);
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    const QString first = m_registrar->next();
    QStringList extras;
    if (!extra.isEmpty())
        extras << extra;
    // A status line that is no status line has no headers to echo either.
    m_registrar->send(statusLine.startsWith(QStringLiteral("SIP/")) ? replyTo(first, statusLine, extras) : statusLine,
                      m_registrar->lastSender());
    QTRY_COMPARE(int(m_client->status().state), state);
    QTEST(m_client->status().message, "message");
    // No new request follows within quiet()'s 300 ms; retriesAfterARefusal shows the retry comes
    // later.
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::retriesWhenNobodyAnswers()
{
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    QCOMPARE(header(m_registrar->next(), QStringLiteral("cseq")), QStringLiteral("1 REGISTER"));
    // The silence outlasts the answer timer, and the status names the registrar host.
    QTRY_COMPARE(m_client->status(), (LocalSipStatus{false, LocalSipRegState::Timeout,
                                                     QStringLiteral("No SIP response from 127.0.0.1."), QStringLiteral("201")}));
    // The retry has CSeq 2 and starts again without Authorization, and the message changes to
    // Retrying.
    const QString retry = m_registrar->next();
    QCOMPARE(header(retry, QStringLiteral("cseq")), QStringLiteral("2 REGISTER"));
    QVERIFY(header(retry, QStringLiteral("authorization")).isEmpty());
    QCOMPARE(m_client->status().message, QStringLiteral("Retrying SIP 201..."));
    // And again, for as long as the client runs.
    QCOMPARE(header(m_registrar->next(), QStringLiteral("cseq")), QStringLiteral("3 REGISTER"));
}

void TestLocalSipClient::aChallengeWithoutNonceTimesOutAndRetries()
{
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    const QString first = m_registrar->next();
    m_registrar->send(replyTo(first, QStringLiteral("SIP/2.0 401 Unauthorized"),
                              {QStringLiteral("WWW-Authenticate: Digest realm=\"r\"")}),
                      m_registrar->lastSender());
    // Error shows first, and then the answer timer that is still running turns it into Timeout
    // before the retry.
    QTRY_COMPARE(m_client->status().state, LocalSipRegState::Error);
    QTRY_COMPARE(m_client->status().state, LocalSipRegState::Timeout);
    QCOMPARE(header(m_registrar->next(), QStringLiteral("cseq")), QStringLiteral("2 REGISTER"));
}

void TestLocalSipClient::retriesAfterARefusal()
{
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    const QString first = m_registrar->next();
    m_registrar->send(replyTo(first, QStringLiteral("SIP/2.0 503 Service Unavailable")), m_registrar->lastSender());
    QTRY_COMPARE(m_client->status().state, LocalSipRegState::Failed);
    // No answer timer runs after a final answer: the next REGISTER is the retry.
    const QString retry = m_registrar->next();
    QCOMPARE(header(retry, QStringLiteral("cseq")), QStringLiteral("2 REGISTER"));
    // The retry sets the state back to Registering.
    QCOMPARE(m_client->status().state, LocalSipRegState::Registering);
}

void TestLocalSipClient::endlessChallengesCountAsAFailure()
{
    // With a wrong password, the registrar challenges every REGISTER with a fresh nonce.
    testing::run(m_client->start(QStringLiteral("Hall"), QStringLiteral("wrong"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("201")));
    int answered = 0;
    // After the first request the wait drops to 100 ms, so the loop ends soon once the client
    // stops sending; ten answers is only a bound.
    for (QString request = m_registrar->next(); !request.isEmpty() && answered < 10; request = m_registrar->next(100ms)) {
        if (m_client->status().state == LocalSipRegState::Failed)
            break;
        m_registrar->send(replyTo(request, QStringLiteral("SIP/2.0 401 Unauthorized"),
                                  {QStringLiteral("WWW-Authenticate: Digest realm=\"r\", nonce=\"n%1\"").arg(answered)}),
                          m_registrar->lastSender());
        ++answered;
        testing::pump(20ms);
    }
    QCOMPARE(m_client->status().state, LocalSipRegState::Failed);
    QCOMPARE(m_client->status().message, QStringLiteral("SIP registration failed: 401 Unauthorized"));
    // Six REGISTERs were challenged before the client gave up, reporting the last 401 as the
    // failure.
    QCOMPARE(answered, 6);
}

void TestLocalSipClient::aStopWithoutAnswerStillCloses()
{
    registerClient();
    bool stopped = false;
    // The coroutine lambda takes client and flag as parameters, not captures: parameters are
    // copied into the coroutine frame, while captures would live in the temporary lambda, which is
    // gone when this statement ends. stopping holds the task while the test plays registrar.
    auto stopping = [](LocalSipClient *client, bool *done) -> QCoro::Task<> {
        co_await client->stop();
        *done = true;
    }(m_client.get(), &stopped);
    // The un-REGISTER asks for Expires 0 and is never answered, yet stop() still completes with
    // Stopped and sends nothing further.
    QCOMPARE(header(m_registrar->next(), QStringLiteral("expires")), QStringLiteral("0"));
    QTRY_VERIFY(stopped);
    QCOMPARE(m_client->status().state, LocalSipRegState::Stopped);
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::answersAndEndsACall()
{
    registerClient();
    const quint16 sipPort = m_client->sipPort();
    QSignalSpy changes(m_client.get(), &LocalSipClient::changed);

    // The door station's contact is the registrar here, so the BYE comes back to the test.
    m_registrar->send(invite(QStringLiteral("call-1"), defaultOffer, m_registrar->port()), sipPort);
    // The client sends 100 Trying and then 180 Ringing, with a 16-digit To tag that it keeps for
    // the whole call.
    QCOMPARE(firstLine(m_registrar->next()), QStringLiteral("SIP/2.0 100 Trying"));
    const QString ringing = m_registrar->next();
    QCOMPARE(firstLine(ringing), QStringLiteral("SIP/2.0 180 Ringing"));
    const QString to = header(ringing, QStringLiteral("to"));
    QVERIFY(QRegularExpression(QStringLiteral("^<sip:201@127.0.0.1>;tag=[0-9a-f]{16}$")).match(to).hasMatch());
    QVERIFY(m_client->currentCall());
    QCOMPARE(m_client->currentCall()->state, LocalCallState::Ringing);
    // The display name comes from the quoted name in From, and the remote user from its URI.
    QCOMPARE(m_client->currentCall()->displayName, QStringLiteral("Front Door"));
    QCOMPARE(m_client->currentCall()->remoteUser, QStringLiteral("door"));
    QVERIFY(changes.count() >= 1);

    // A retransmitted INVITE while ringing rings again.
    m_registrar->send(invite(QStringLiteral("call-1")), sipPort);
    // A retransmitted INVITE repeats only the ringing response, not the 100 Trying.
    QCOMPARE(firstLine(m_registrar->next()), QStringLiteral("SIP/2.0 180 Ringing"));

    // Answering opens the RTP socket and puts its port in the SDP answer with payload types 0 and
    // 8; the audio target is taken from the offer's c= and m= lines.
    testing::run(m_client->answerCall());
    const QString ok = m_registrar->next();
    QCOMPARE(firstLine(ok), QStringLiteral("SIP/2.0 200 OK"));
    QCOMPARE(header(ok, QStringLiteral("to")), to);
    QCOMPARE(header(ok, QStringLiteral("content-type")), QStringLiteral("application/sdp"));
    QVERIFY(m_client->rtpSocket());
    const quint16 rtpPort = m_client->rtpSocket()->localPort();
    QVERIFY(ok.contains(QStringLiteral("\r\nm=audio %1 RTP/AVP 0 8\r\n").arg(rtpPort)));
    QCOMPARE(m_client->currentCall()->audioTarget, (sip::SdpAudioTarget{QStringLiteral("127.0.0.1"), 40000}));
    QCOMPARE(m_client->currentCall()->state, LocalCallState::Answered);

    // After answering, the retransmission gets the same 200 OK.
    m_registrar->send(invite(QStringLiteral("call-1")), sipPort);
    // The same bytes, not a freshly built 200 OK.
    QCOMPARE(m_registrar->next(), ok);

    // The ACK moves the call from Answered to Connected.
    m_registrar->send(request(QStringLiteral("ACK"), QStringLiteral("call-1")), sipPort);
    QTRY_COMPARE(m_client->currentCall()->state, LocalCallState::Connected);

    // A second caller is busy; the first call goes on.
    m_registrar->send(invite(QStringLiteral("call-2")), sipPort);
    const QString busy = m_registrar->next();
    // The busy reply gets a To tag of its own and the second caller's Call-ID, and the current
    // call is unchanged.
    QCOMPARE(firstLine(busy), QStringLiteral("SIP/2.0 486 Busy Here"));
    QCOMPARE(header(busy, QStringLiteral("call-id")), QStringLiteral("call-2"));
    QVERIFY(header(busy, QStringLiteral("to")).contains(QStringLiteral(";tag=")));
    QCOMPARE(m_client->currentCall()->callId, QStringLiteral("call-1"));

    // hangupCall() sends BYE to the Contact from the INVITE with CSeq 2, one past the INVITE, and
    // uses our tagged To as its From; the call and RTP socket are gone once it returns.
    m_client->hangupCall();
    const QString bye = m_registrar->next();
    QCOMPARE(firstLine(bye), QStringLiteral("BYE sip:door@127.0.0.1:%1 SIP/2.0").arg(m_registrar->port()));
    QCOMPARE(header(bye, QStringLiteral("cseq")), QStringLiteral("2 BYE"));
    QCOMPARE(header(bye, QStringLiteral("from")), to);
    QVERIFY(!m_client->currentCall());
    QVERIFY(!m_client->rtpSocket());

    // The ended call's INVITE is refused for a while.
    m_registrar->send(invite(QStringLiteral("call-1")), sipPort);
    // The call that just ended is answered with 481 instead of ringing again.
    QCOMPARE(firstLine(m_registrar->next()), QStringLiteral("SIP/2.0 481 Call/Transaction Does Not Exist"));
    QVERIFY(!m_client->currentCall());
}

void TestLocalSipClient::theCallerHangsUpOrCancels_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("answerFirst");
    QTest::addColumn<QStringList>("replies");
    // CANCEL while ringing: 200 OK for the CANCEL, then 487 for the INVITE. BYE after answering:
    // one 200 OK. An empty method means the local hangupCall() before answering, which refuses
    // with 486.
    QTest::newRow("CANCEL while ringing") << "CANCEL" << false
                                          << QStringList{"SIP/2.0 200 OK", "SIP/2.0 487 Request Terminated"};
    QTest::newRow("BYE after answering") << "BYE" << true << QStringList{"SIP/2.0 200 OK"};
    QTest::newRow("hang-up before answer is busy") << "" << false << QStringList{"SIP/2.0 486 Busy Here"};
}

void TestLocalSipClient::theCallerHangsUpOrCancels()
{
    QFETCH(QString, method);
    QFETCH(bool, answerFirst);
    QFETCH(QStringList, replies);
    registerClient();
    const quint16 sipPort = m_client->sipPort();
    // A minimal offer with an m= line but no c= line.
    m_registrar->send(invite(QStringLiteral("c"), QStringLiteral("v=0\r\nm=audio 4000 RTP/AVP 0\r\n")), sipPort);
    // Skips the 100 Trying and the 180 Ringing.
    m_registrar->next();
    m_registrar->next();
    if (answerFirst) {
        testing::run(m_client->answerCall());
        // Skips the 200 OK.
        m_registrar->next();
        // An offer without c= is answered all the same, without a target.
        QVERIFY(!m_client->currentCall()->audioTarget);
    }
    if (method.isEmpty())
        m_client->hangupCall();
    else
        m_registrar->send(request(method, QStringLiteral("c")), sipPort);
    for (const QString &reply : replies)
        QCOMPARE(firstLine(m_registrar->next()), reply);
    // The call is cleared, and no further message follows within 300 ms.
    QTRY_VERIFY(!m_client->currentCall());
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::answersRequestsOutsideACall()
{
    registerClient();
    const quint16 sipPort = m_client->sipPort();
    struct Case {
        QString request;
        QString reply;
    };
    // Outside a call, OPTIONS and a BYE for an unknown call get 200, a CANCEL for an unknown call
    // gets 481, and MESSAGE gets 405.
    const QList<Case> cases{
        {request(QStringLiteral("OPTIONS"), QStringLiteral("o")), QStringLiteral("SIP/2.0 200 OK")},
        {request(QStringLiteral("BYE"), QStringLiteral("unknown")), QStringLiteral("SIP/2.0 200 OK")},
        {request(QStringLiteral("CANCEL"), QStringLiteral("unknown")),
         QStringLiteral("SIP/2.0 481 Call/Transaction Does Not Exist")},
        {request(QStringLiteral("MESSAGE"), QStringLiteral("m")), QStringLiteral("SIP/2.0 405 Method Not Allowed")},
    };
    for (const Case &c : cases) {
        m_registrar->send(c.request, sipPort);
        const QString reply = m_registrar->next();
        QCOMPARE(firstLine(reply), c.reply);
        // Each reply tags a To that had no tag, and none carries an Allow header, not even the
        // 405.
        QVERIFY(QRegularExpression(QStringLiteral("^<sip:201@127.0.0.1>;tag=[0-9a-f]{16}$"))
                    .match(header(reply, QStringLiteral("to"))).hasMatch());
        QVERIFY(!reply.contains(QStringLiteral("Allow:")));
    }
    // A To that has its tag keeps it.
    m_registrar->send(request(QStringLiteral("OPTIONS"), QStringLiteral("o2"), QStringLiteral("<sip:201@x>;tag=t9")), sipPort);
    QCOMPARE(header(m_registrar->next(), QStringLiteral("to")), QStringLiteral("<sip:201@x>;tag=t9"));
}

void TestLocalSipClient::ignoresEveryoneButTheRegistrar()
{
    registerClient();
    // Loopback has more addresses than 127.0.0.1; this one is not the registrar.
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    sender.writeDatagram(invite(QStringLiteral("spoof")).toUtf8(), QHostAddress::LocalHost, m_client->sipPort());
    sender.writeDatagram(request(QStringLiteral("OPTIONS"), QStringLiteral("o")).toUtf8(), QHostAddress::LocalHost,
                         m_client->sipPort());
    testing::pump(300ms);
    QVERIFY(!m_client->currentCall());
    QVERIFY(!sender.hasPendingDatagrams());
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::survivesHostileDatagrams()
{
    registerClient();
    const quint16 sipPort = m_client->sipPort();
    // Empty, NUL-filled, oversized and truncated datagrams, an absurd Content-Length, invalid
    // UTF-8, an unmatched response, a malformed challenge and a request line without URI; none may
    // stop the client.
    const QList<QByteArray> hostile{
        QByteArray(),
        QByteArray(40, '\0'),
        QByteArray("\r\n\r\n"),
        QByteArray(65507, 'A'),
        QByteArray("INVITE sip:201@127.0.0.1 SIP/2.0\r\nCall-ID: cut"),
        QByteArray("INVITE sip:201@127.0.0.1 SIP/2.0\r\nContent-Length: 99999999999\r\n\r\nc=IN IP4 \xff\xfe\r\nm=audio x"),
        QByteArray("SIP/2.0 200 OK\r\nCSeq: 1 INVITE\r\n\r\n"),
        QByteArray("SIP/2.0 401 Unauthorized\r\nCSeq: 9 REGISTER\r\nWWW-Authenticate: Digest ,,,,=,\"\r\n\r\n"),
        QByteArray("BYE\r\n\r\n"),
        QByteArray("\xc3\x28\xa0\xa1 sip:x SIP/2.0\r\n\r\n"),
    };
    for (const QByteArray &datagram : hostile)
        m_registrar->sendBytes(datagram, sipPort);
    testing::pump(300ms);
    // The cut INVITE (no Call-ID) still makes a call: it is one.
    while (!m_registrar->next(200ms).isEmpty()) {
    }
    // The user agent still works.
    m_client->hangupCall();
    while (!m_registrar->next(200ms).isEmpty()) {
    }
    // A plain request after the storm still gets its 200 OK.
    m_registrar->send(request(QStringLiteral("OPTIONS"), QStringLiteral("after")), sipPort);
    QCOMPARE(firstLine(m_registrar->next()), QStringLiteral("SIP/2.0 200 OK"));
}

void TestLocalSipClient::stopUnregisters()
{
    registerClient();
    QSignalSpy closed(m_client.get(), &LocalSipClient::socketClosed);
    bool stopped = false;
    // Same parameter-passing pattern as in aStopWithoutAnswerStillCloses.
    auto stopping = [](LocalSipClient *client, bool *done) -> QCoro::Task<> {
        co_await client->stop();
        *done = true;
    }(m_client.get(), &stopped);
    const QString unregister = m_registrar->next();
    QCOMPARE(header(unregister, QStringLiteral("expires")), QStringLiteral("0"));
    // A challenge on the way out is answered, still with Expires 0.
    m_registrar->send(replyTo(unregister, QStringLiteral("SIP/2.0 401 Unauthorized"),
                              {QStringLiteral("WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"")}),
                      m_registrar->lastSender());
    // The challenge during stop is answered with Authorization while still asking for Expires 0,
    // and stop() has not yet completed.
    const QString authorised = m_registrar->next();
    QCOMPARE(header(authorised, QStringLiteral("expires")), QStringLiteral("0"));
    QVERIFY(!header(authorised, QStringLiteral("authorization")).isEmpty());
    QVERIFY(!stopped);
    m_registrar->send(replyTo(authorised, QStringLiteral("SIP/2.0 200 OK")), m_registrar->lastSender());
    QTRY_VERIFY(stopped);
    // After the final 200 the status is Stopped and the SIP port reads 0.
    QCOMPARE(m_client->status(), (LocalSipStatus{false, LocalSipRegState::Stopped, QStringLiteral("SIP stopped."), {}}));
    QCOMPARE(m_client->sipPort(), quint16(0));
}

void TestLocalSipClient::disposeClosesAtOnce()
{
    registerClient();
    m_registrar->send(invite(QStringLiteral("d")), m_client->sipPort());
    m_registrar->next();
    m_registrar->next();
    testing::run(m_client->answerCall());
    m_registrar->next();
    QSignalSpy changes(m_client.get(), &LocalSipClient::changed);
    // dispose() acts at once: the RTP socket, the call and the SIP port are gone before it
    // returns.
    m_client->dispose();
    QVERIFY(!m_client->rtpSocket());
    QVERIFY(!m_client->currentCall());
    QCOMPARE(m_client->sipPort(), quint16(0));
    // No un-REGISTER and no BYE.
    QVERIFY(m_registrar->quiet());
}

void TestLocalSipClient::aListenerMayDisposeOnARing()
{
    registerClient();
    const quint16 sipPort = m_client->sipPort();
    // The handler calls dispose() from inside the client's own changed emission while it handles
    // an INVITE; afterwards the port reads 0 and no call remains.
    connect(m_client.get(), &LocalSipClient::changed, this, [this] {
        if (m_client->currentCall())
            m_client->dispose();
    });
    m_registrar->send(invite(QStringLiteral("gone")), sipPort);
    m_registrar->send(invite(QStringLiteral("gone-too")), sipPort);
    QTRY_COMPARE(m_client->sipPort(), quint16(0));
    testing::pump(200ms);
    QVERIFY(!m_client->currentCall());
    // Nothing answers once disposed, not even the INVITE that rang.
    QVERIFY(m_registrar->quiet());
}

QTEST_GUILESS_MAIN(TestLocalSipClient)
#include "tst_local_sip_client.moc"
