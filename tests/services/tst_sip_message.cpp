/*
 * Tests the SIP text helpers in three groups. The first parses whole messages, status lines and
 * malformed input into a method, a header map keyed by lower-case names, and a body. The second
 * covers small readers for CSeq, Expires, From-style identities, request targets and SDP audio
 * targets. The third covers builders for REGISTER, responses, BYE and the answer SDP, whose output
 * is compared character for character. Digest authentication is checked against fixed challenges.
 * Most cases are data-driven: each _data function adds rows, and the paired slot fetches every row
 * and compares the results.
 */
#include "services/intercom/sip_builders.h"
#include "services/intercom/sip_digest.h"
#include "services/intercom/sip_message.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::sip;

namespace {
QString crlf(QStringList lines)
{
    // Joins without a trailing separator, so a message ends with two empty entries to form the
    // blank line: the entries a, empty, empty give a followed by two CRLFs.
    return lines.join(QStringLiteral("\r\n"));
}
} // namespace

class TestSipMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesRequests_data();
    void parsesRequests();
    void parsesStatusLines_data();
    void parsesStatusLines();
    void tortureMessages_data();
    void tortureMessages();
    void cseqMethod_data();
    void cseqMethod();
    void refreshDelays_data();
    void refreshDelays();
    void identities_data();
    void identities();
    void targets_data();
    void targets();
    void sdpAudioTargets_data();
    void sdpAudioTargets();
    void answerSdp();
    void registerText();
    void dialogResponseText();
    void simpleResponseAddsATagOnlyWhenMissing();
    void byeText();
    void digestResponses_data();
    void digestResponses();
    void digestChallengeParameters();
};

void TestSipMessage::parsesRequests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("body");

    const QString invite = crlf({"INVITE sip:201@10.0.0.2 SIP/2.0", "Via: SIP/2.0/UDP 10.0.0.1;branch=z9hG4bK1",
                                 "Via: SIP/2.0/UDP 10.0.0.9;branch=z9hG4bK2", "Call-ID: abc", "", "v=0\r\nm=audio 4000"});
    // Both Via lines end up in one map value, joined by a comma and a space in the order they
    // arrived, and the lookup uses the lower-case name.
    QTest::newRow("repeated names join in order") << invite << "INVITE" << "via"
                                                  << "SIP/2.0/UDP 10.0.0.1;branch=z9hG4bK1, SIP/2.0/UDP 10.0.0.9;branch=z9hG4bK2"
                                                  << "v=0\r\nm=audio 4000";
    // The lower-case method on the request line still comes out as BYE, and the blanks before the
    // colon and around the value are dropped.
    QTest::newRow("names are lower-cased and values trimmed")
        << crlf({"bye sip:x SIP/2.0", "CALL-id :   xyz  ", "", ""}) << "BYE" << "call-id" << "xyz" << "";
    // The body column is not checked for this row or the next, because the slot compares bodies
    // only when the text holds a CRLF blank line.
    QTest::newRow("bare LF line ends") << "OPTIONS sip:x SIP/2.0\nCSeq: 7 OPTIONS\n\nignored?" << "OPTIONS" << "cseq"
                                       << "7 OPTIONS" << "";
    QTest::newRow("no blank line: all head, no body") << "ACK sip:x SIP/2.0\r\nCall-ID: q" << "ACK" << "call-id" << "q"
                                                      << "";
    // Lines with an empty or blank name, or with no colon at all, add no header, and the To line
    // after them is still read.
    QTest::newRow("a line without a name is skipped") << crlf({"INFO sip:x SIP/2.0", ": nameless", " : blank name", "no colon here",
                                                               "To: <sip:a@b>", "", ""})
                                                      << "INFO" << "to" << "<sip:a@b>" << "";
    // The continuation line is not appended, so Subject keeps only its first line.
    QTest::newRow("folded lines are not joined")
        << crlf({"INVITE sip:x SIP/2.0", "Subject: first", " second part", "", ""}) << "INVITE" << "subject" << "first"
        << "";
    // A status line leaves the method empty, while its headers are still parsed.
    QTest::newRow("a response has no method") << crlf({"SIP/2.0 200 OK", "CSeq: 1 REGISTER", "", ""}) << ""
                                              << "cseq" << "1 REGISTER" << "";
    // A version other than SIP/2.0, here 3.0, leaves the method empty, yet the headers are still
    // read.
    QTest::newRow("not SIP/2.0 is no request") << crlf({"INVITE sip:x SIP/3.0", "To: a", "", ""}) << "" << "to" << "a"
                                               << "";
}

void TestSipMessage::parsesRequests()
{
    QFETCH(QString, text);
    QFETCH(QString, header);
    QFETCH(QString, body);
    const ParsedMessage message = parseSipMessage(text);
    QTEST(message.method, "method");
    QTEST(message.headers.value(header), "value");
    // The body is everything after the first blank line, whatever it holds.
    if (text.contains(QStringLiteral("\r\n\r\n")))
        QCOMPARE(message.body, body);
}

void TestSipMessage::parsesStatusLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ok") << "SIP/2.0 200 OK\r\n\r\n" << 200 << "OK";
    QTest::newRow("lower-case version") << "sip/2.0 401 Unauthorized\r\nX: y\r\n\r\n" << 401 << "Unauthorized";
    QTest::newRow("no reason") << "SIP/2.0 100" << 100 << "";
    // An HTTP status line is not SIP, so it gives code 0 with the whole line as the reason.
    QTest::newRow("garbage is code 0, line as reason") << "HTTP/1.1 200 OK\r\n\r\n" << 0 << "HTTP/1.1 200 OK";
    // A code that overflows int becomes 0, while the reason after it is kept.
    QTest::newRow("a code beyond int") << "SIP/2.0 99999999999999999999 Big" << 0 << "Big";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestSipMessage::parsesStatusLines()
{
    QFETCH(QString, text);
    const ParsedHeaders parsed = parseSipHeaders(text);
    QTEST(parsed.statusCode, "code");
    QTEST(parsed.reason, "reason");
}

// Messages in the spirit of RFC 4475: valid but odd ones parse to what they
// say; broken ones still parse to something without harm.
void TestSipMessage::tortureMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("callId");

    // Folded lines, blanks around colons and compact names such as v, m and s do not stop the
    // method and the Call-ID from being found.
    QTest::newRow("wsinv: odd white space, compact names")
        << crlf({"INVITE sip:vivekg@chair-dnrc.example.com;unknownparam SIP/2.0",
                 "TO :\r\n sip:vivekg@chair-dnrc.example.com ;   tag    = 1918181833n",
                 "from   : \"J Rosenberg \\\\\\\"\"       <sip:jdrosen@example.com>\r\n  ;\r\n  tag = 98asjd8",
                 "MaX-fOrWaRdS: 0068", "Call-ID: wsinv.ndaksdj@192.0.2.1", "Content-Length   : 150",
                 "cseq: 0009\r\n  INVITE", "Via  : SIP  /   2.0\r\n /UDP\r\n    192.0.2.2;branch=390skdjuw",
                 "s :", "NewFangledHeader:   newfangled value\r\n continued newfangled value", "v:  SIP/2.0/TCP "
                 "spindle.example.com   ;\r\n  branch  =   z9hG4bK9ikj8  ,\r\n SIP  /    2.0   / UDP  192.168.255.111   ; branch=\r\n z9hG4bK30239",
                 "m:\"Quoted string \\\"\\\"\" <sip:jdrosen@example.com> ; newparam =\r\n      newvalue ;\r\n  "
                 "secondparam ; q = 0.33", "", "v=0"})
        << "INVITE" << "wsinv.ndaksdj@192.0.2.1";
    // This unusual method token yields an empty method, but the Call-ID with all its odd
    // characters is returned exactly.
    QTest::newRow("intmeth: an unknown method token")
        << crlf({"!interesting-Method0123456789_*+`.%indeed'~ sip:1_unusual.URI~(to-be!sure)&isn't+it$/crazy?,/;;*"
                 ":&it+has=1,weird!*pas$wo~d_too.(doesn't-it)@example.com SIP/2.0",
                 "Call-ID: intmeth.word%ZK-!.*_+'@word`~)(><:\\/\"][?}{", "", ""})
        << "" << "intmeth.word%ZK-!.*_+'@word`~)(><:\\/\"][?}{";
    // Neither a Content-Length far past the body nor the negative one in the next row stops the
    // method and the Call-ID from being read.
    QTest::newRow("clerr: Content-Length far beyond the body")
        << crlf({"INVITE sip:user@example.com SIP/2.0", "Call-ID: clerr", "Content-Length: 9999999999", "",
                 "v=0"})
        << "INVITE" << "clerr";
    QTest::newRow("ncl: negative Content-Length")
        << crlf({"INVITE sip:user@example.com SIP/2.0", "Call-ID: ncl", "Content-Length: -999", "", ""})
        << "INVITE" << "ncl";
    // Everything after the first blank line is body, so the second request's Call-ID never reaches
    // the header map.
    QTest::newRow("dblreq: two requests in one datagram")
        << crlf({"REGISTER sip:example.com SIP/2.0", "Call-ID: dblreq", "Content-Length: 0", "",
                 "INVITE sip:joe@example.com SIP/2.0", "Call-ID: second", "", ""})
        << "REGISTER" << "dblreq";
    QTest::newRow("insuf: no headers at all") << "INVITE sip:user@example.com SIP/2.0\r\n\r\n" << "INVITE" << "";
    QTest::newRow("badvers: SIP/7.0") << crlf({"OPTIONS sip:t.watson@example.org SIP/7.0", "Call-ID: badvers", "", ""})
                                      << "" << "badvers";
    // Both sides decode the same bytes with fromUtf8, so the expected Call-ID holds the same
    // replacement characters that the parser sees.
    QTest::newRow("invalid UTF-8 replaced")
        << QString::fromUtf8(QByteArray("INVITE sip:a SIP/2.0\r\nCall-ID: x\xff\xfe\r\n\r\n")) << "INVITE"
        << QString::fromUtf8(QByteArray("x\xff\xfe", 3));
}

void TestSipMessage::tortureMessages()
{
    QFETCH(QString, text);
    const ParsedMessage message = parseSipMessage(text);
    QTEST(message.method, "method");
    QTEST(message.headers.value(QStringLiteral("call-id")), "callId");
}

void TestSipMessage::cseqMethod_data()
{
    QTest::addColumn<QString>("cseq");
    QTest::addColumn<QString>("method");
    QTest::newRow("register") << "2 REGISTER" << "REGISTER";
    // Leading blanks and tabs are skipped, and the method word is upper-cased.
    QTest::newRow("lower case, extra space") << "  7\t invite  " << "INVITE";
    // With no method word after the number, the result is empty.
    QTest::newRow("number only") << "7" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSipMessage::cseqMethod()
{
    QFETCH(QString, cseq);
    QTEST(headerMethod(cseq), "method");
}

void TestSipMessage::refreshDelays_data()
{
    QTest::addColumn<QString>("expires");
    QTest::addColumn<int>("seconds");
    // Expected values: 40 gives 30, and 3600 gives 3570, which is 30 seconds early. A missing,
    // non-numeric, zero or out-of-int Expires value falls back to 270.
    QTest::newRow("40") << "40" << 30;
    QTest::newRow("3600") << "3600" << 3570;
    QTest::newRow("missing") << "" << 270;
    QTest::newRow("not a number") << "soon" << 270;
    QTest::newRow("zero") << "0" << 270;
    QTest::newRow("beyond int") << "99999999999" << 270;
}

void TestSipMessage::refreshDelays()
{
    QFETCH(QString, expires);
    HeaderMap headers;
    // The missing row leaves the map with no expires entry at all, rather than one holding an
    // empty value.
    if (!expires.isEmpty())
        headers.insert(QStringLiteral("expires"), expires);
    QTEST(registrationRefreshSeconds(headers), "seconds");
}

void TestSipMessage::identities_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("user");
    // The quotes are stripped from the display name, and the user is the part between sip: and the
    // @ sign.
    QTest::newRow("quoted name") << "\"Front Door\" <sip:door1@10.0.0.1>;tag=abc" << "Front Door" << "door1";
    QTest::newRow("bare name") << "Gate <sip:gate@10.0.0.1:5062;transport=udp>" << "Gate" << "gate";
    QTest::newRow("no name") << "<sip:301@10.0.0.1>;tag=1" << "" << "301";
    // Without angle brackets, the whole text, tag included, is taken as the display name, yet the
    // user is still found.
    QTest::newRow("no angle brackets: whole text is the name") << "sip:door2@10.0.0.1;tag=9"
                                                               << "sip:door2@10.0.0.1;tag=9" << "door2";
    // A tel URI gives neither a name nor a user.
    QTest::newRow("not a sip URI") << "<tel:+4912345>" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestSipMessage::identities()
{
    QFETCH(QString, from);
    const SipIdentity identity = parseSipIdentity(from);
    QTEST(identity.displayName, "displayName");
    QTEST(identity.user, "user");
}

void TestSipMessage::targets_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("user, host and port") << "sip:door@10.0.0.7:5070;transport=udp" << "10.0.0.7" << 5070;
    // A port missing from the URI comes from the fallback, here 9999.
    QTest::newRow("host only") << "sip:10.0.0.8" << "10.0.0.8" << 9999;
    // The angle brackets and the parameters after them are ignored, and the sips scheme is
    // accepted.
    QTest::newRow("in angle brackets") << "<sips:a@gw.local:5061>;x=y" << "gw.local" << 5061;
    QTest::newRow("not a SIP URI: the fallback") << "tel:123" << "10.0.0.1" << 9999;
    // Port 99999 is above 65535, so the host is taken from the URI but the port falls back.
    QTest::newRow("a port UDP cannot address keeps the fallback") << "sip:a@10.0.0.7:99999" << "10.0.0.7" << 9999;
}

void TestSipMessage::targets()
{
    QFETCH(QString, uri);
    // The second and third arguments are the host and port used when the URI does not supply them.
    const SipTarget target = parseSipTarget(uri, QStringLiteral("10.0.0.1"), 9999);
    QTEST(target.host, "host");
    QTEST(target.port, "port");
}

void TestSipMessage::sdpAudioTargets_data()
{
    QTest::addColumn<QString>("sdp");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("offer") << crlf({"v=0", "o=- 1 1 IN IP4 10.0.0.5", "s=-", "c=IN IP4 10.0.0.5", "t=0 0",
                                    "m=audio 40000 RTP/AVP 8 0 101", ""})
                           << true << "10.0.0.5" << 40000;
    // Only the first c= line and the first audio m= line count, and bare LF line ends are
    // accepted.
    QTest::newRow("first lines win") << "c=IN IP4 1.2.3.4\nm=audio 5004 RTP/AVP 0\nc=IN IP4 9.9.9.9\nm=audio 6 RTP/AVP 0"
                                     << true << "1.2.3.4" << 5004;
    QTest::newRow("no c= line") << "v=0\r\nm=audio 4000 RTP/AVP 0\r\n" << false << "" << 0;
    QTest::newRow("no audio") << "c=IN IP4 10.0.0.5\r\nm=video 4000 RTP/AVP 96\r\n" << false << "" << 0;
    // Only IN IP4 connection lines qualify, so an IPv6 address gives no target.
    QTest::newRow("IPv6 only") << "c=IN IP6 ::1\r\nm=audio 4000 RTP/AVP 0\r\n" << false << "" << 0;
    // Both port 0 and a port beyond the valid range give no target.
    QTest::newRow("port 0 declines") << "c=IN IP4 10.0.0.5\r\nm=audio 0 RTP/AVP 0\r\n" << false << "" << 0;
    QTest::newRow("port too large") << "c=IN IP4 10.0.0.5\r\nm=audio 7000000000 RTP/AVP 0" << false << "" << 0;
    QTest::newRow("garbage") << QString(QChar(0xFFFD)).repeated(100) << false << "" << 0;
}

void TestSipMessage::sdpAudioTargets()
{
    QFETCH(QString, sdp);
    QFETCH(bool, found);
    const auto target = parseSdpAudioTarget(sdp);
    QCOMPARE(target.has_value(), found);
    // Address and port are compared only when a target is expected, because target is empty
    // otherwise.
    if (found) {
        QTEST(target->address, "address");
        QTEST(target->port, "port");
    }
}

void TestSipMessage::answerSdp()
{
    // The third argument appears as the session id in the o= line, and the answer lists payload
    // types 0 and 8 with their PCMU and PCMA mappings, in that order.
    QCOMPARE(buildAnswerSdp(QStringLiteral("10.0.0.2"), 41000, 1700000000123),
             QStringLiteral("v=0\r\no=tamsorel 1700000000123 1 IN IP4 10.0.0.2\r\ns=tamsorel-client\r\n"
                            "c=IN IP4 10.0.0.2\r\nt=0 0\r\nm=audio 41000 RTP/AVP 0 8\r\na=rtpmap:0 PCMU/8000\r\n"
                            "a=rtpmap:8 PCMA/8000\r\na=sendrecv\r\n"));
}

void TestSipMessage::registerText()
{
    RegisterFields fields;
    fields.requestUri = QStringLiteral("sip:10.0.0.1");
    fields.localAddress = QStringLiteral("10.0.0.2");
    fields.sipPort = 40123;
    fields.branch = QStringLiteral("z9hG4bK-b");
    fields.extension = QStringLiteral("201");
    fields.domain = QStringLiteral("10.0.0.1");
    fields.displayName = QStringLiteral("Hall");
    fields.fromTag = QStringLiteral("ft");
    fields.callId = QStringLiteral("cid@tamsorel-client");
    fields.cseq = 3;
    fields.expires = 0;
    fields.authorization = QStringLiteral("Digest x");
    // Via gets the local address and port plus rport. To and From both use extension@domain, and
    // From adds the display name and the tag. Contact uses the local address, an Expires of 0 is
    // written as is, and Authorization comes just before Content-Length.
    QCOMPARE(buildRegister(fields),
             crlf({"REGISTER sip:10.0.0.1 SIP/2.0", "Via: SIP/2.0/UDP 10.0.0.2:40123;branch=z9hG4bK-b;rport",
                   "Max-Forwards: 70", "To: <sip:201@10.0.0.1>", "From: \"Hall\" <sip:201@10.0.0.1>;tag=ft",
                   "Call-ID: cid@tamsorel-client", "CSeq: 3 REGISTER",
                   "Contact: <sip:201@10.0.0.2:40123;transport=udp>", "Expires: 0",
                   "Allow: INVITE, ACK, CANCEL, BYE, OPTIONS, REGISTER", "User-Agent: Tamsorel Client",
                   "Authorization: Digest x", "Content-Length: 0", "", ""}));
}

namespace {
LocalSipCall sampleCall()
{
    LocalSipCall call;
    call.callId = QStringLiteral("c1");
    call.via = QStringLiteral("SIP/2.0/UDP 10.0.0.1;branch=z9hG4bKx");
    call.from = QStringLiteral("\"Door\" <sip:door@10.0.0.1>;tag=f1");
    call.to = QStringLiteral("<sip:201@10.0.0.1>");
    call.cseq = QStringLiteral("1 INVITE");
    call.localTag = QStringLiteral("lt");
    call.localAddress = QStringLiteral("10.0.0.2");
    call.localPort = 5062;
    call.remoteAddress = QStringLiteral("10.0.0.1");
    call.remotePort = 5060;
    return call;
}
} // namespace

void TestSipMessage::dialogResponseText()
{
    const QString body = QStringLiteral("v=0\r\ns=é\r\n");
    // The body has 10 characters, but é takes two bytes, which gives the 11 below. To gets the
    // local tag, while Via, From, Call-ID and CSeq are copied from the call.
    QCOMPARE(buildDialogResponse(sampleCall(), QStringLiteral("201"), 200, QStringLiteral("OK"), body),
             crlf({"SIP/2.0 200 OK", "Via: SIP/2.0/UDP 10.0.0.1;branch=z9hG4bKx", "To: <sip:201@10.0.0.1>;tag=lt",
                   "From: \"Door\" <sip:door@10.0.0.1>;tag=f1", "Call-ID: c1", "CSeq: 1 INVITE",
                   "Contact: <sip:201@10.0.0.2:5062;transport=udp>",
                   "Allow: INVITE, ACK, CANCEL, BYE, OPTIONS, REGISTER", "User-Agent: Tamsorel Client",
                   // UTF-8 bytes, not characters.
                   "Content-Type: application/sdp", "Content-Length: 11", "", body}));
    // Without a body, the response ends with a zero length and the blank line.
    QVERIFY(buildDialogResponse(sampleCall(), QStringLiteral("201"), 180, QStringLiteral("Ringing"))
                .endsWith(QStringLiteral("Content-Length: 0\r\n\r\n")));
}

void TestSipMessage::simpleResponseAddsATagOnlyWhenMissing()
{
    ParsedMessage request = parseSipMessage(crlf({"BYE sip:201@10.0.0.2 SIP/2.0", "Via: v", "To: <sip:201@x>;TAG=have",
                                                  "From: f", "Call-ID: c", "CSeq: 2 BYE", "", ""}));
    // The To header already has a tag, written as TAG, so the fresh tag is not added. This
    // response also has no Allow line, unlike the dialog response above.
    const QString tagged = buildSimpleResponse(request, QStringLiteral("201"), QStringLiteral("10.0.0.2"), 5062, 200,
                                               QStringLiteral("OK"), QStringLiteral("fresh"));
    QCOMPARE(tagged, crlf({"SIP/2.0 200 OK", "Via: v", "To: <sip:201@x>;TAG=have", "From: f", "Call-ID: c",
                           "CSeq: 2 BYE", "Contact: <sip:201@10.0.0.2:5062;transport=udp>",
                           "User-Agent: Tamsorel Client", "Content-Length: 0", "", ""}));
    // Replacing To with an untagged value and dropping CSeq exercises the other branch: the fresh
    // tag is appended, and CSeq is written with an empty value.
    request.headers.insert(QStringLiteral("to"), QStringLiteral("<sip:201@x>"));
    request.headers.remove(QStringLiteral("cseq"));
    const QString untagged = buildSimpleResponse(request, QStringLiteral("201"), QStringLiteral("10.0.0.2"), 5062, 405,
                                                 QStringLiteral("Method Not Allowed"), QStringLiteral("fresh"));
    QVERIFY(untagged.contains(QStringLiteral("\r\nTo: <sip:201@x>;tag=fresh\r\n")));
    QVERIFY(untagged.contains(QStringLiteral("\r\nCSeq: \r\n")));
}

void TestSipMessage::byeText()
{
    LocalSipCall call = sampleCall();
    call.localCseq = 2;
    // Without a remote contact, the BYE goes to intercom at the remote address and port.
    QCOMPARE(byeRequestUri(call), QStringLiteral("sip:intercom@10.0.0.1:5060"));
    call.remoteContact = QStringLiteral("sip:door@10.0.0.9:5070");
    // Compared with the stored call, To and From swap roles: To is the remote party with its tag,
    // and From is the local URI with the local tag. CSeq uses localCseq, and Via uses the local
    // port with the new branch.
    QCOMPARE(buildBye(call, QStringLiteral("201"), QStringLiteral("z9hG4bK-q")),
             crlf({"BYE sip:door@10.0.0.9:5070 SIP/2.0", "Via: SIP/2.0/UDP 10.0.0.2:5062;branch=z9hG4bK-q;rport",
                   "Max-Forwards: 70", "To: \"Door\" <sip:door@10.0.0.1>;tag=f1", "From: <sip:201@10.0.0.1>;tag=lt",
                   "Call-ID: c1", "CSeq: 2 BYE", "Contact: <sip:201@10.0.0.2:5062;transport=udp>",
                   "User-Agent: Tamsorel Client", "Content-Length: 0", "", ""}));
}

// The first row is RFC 2617's own example (HA1 939e7578…, HA2 39aff3a2…);
// the REGISTER rows were worked out by hand from its formulas:
// HA1 = MD5("201:tamsorel:s3cret") = 8a1ff096…, HA2 = MD5("REGISTER:sip:127.0.0.1") = 7f83831e….
void TestSipMessage::digestResponses_data()
{
    QTest::addColumn<QString>("challenge");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("cnonce");
    QTest::addColumn<int>("nonceCount");
    QTest::addColumn<QString>("expected");

    // This challenge offers auth,auth-int and carries an opaque value, which is echoed back, and
    // nc is the count written as eight hex digits.
    QTest::newRow("RFC 2617 example")
        << "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
           "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""
        << "Mufasa" << "Circle Of Life" << "GET" << "/dir/index.html" << "0a4f113b" << 1
        << "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
           "uri=\"/dir/index.html\", response=\"6629fae49393a05397450978507c4ef1\", algorithm=MD5, "
           "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\", qop=auth, nc=00000001, cnonce=\"0a4f113b\"";
    // The lower-case scheme, the missing blanks after commas and the reversed qop list still lead
    // to qop=auth, with count 2 written as 00000002.
    QTest::newRow("REGISTER with qop auth, second count")
        << "digest realm=\"tamsorel\",nonce=\"abc123\",   qop=\"auth-int, auth\"" << "201" << "s3cret" << "REGISTER"
        << "sip:127.0.0.1" << "0123456789abcdef" << 2
        << "Digest username=\"201\", realm=\"tamsorel\", nonce=\"abc123\", uri=\"sip:127.0.0.1\", "
           "response=\"8e37cd912d9dd2b418cdb392451ce9f1\", algorithm=MD5, qop=auth, nc=00000002, "
           "cnonce=\"0123456789abcdef\"";
    // Without qop in the challenge, the response hash leaves out the count and the cnonce, and no
    // qop, nc or cnonce parameters are written.
    QTest::newRow("no qop: two-part response, no qop parameters")
        << "Digest realm=\"tamsorel\", nonce=\"abc123\", algorithm=MD5" << "201" << "s3cret" << "REGISTER"
        << "sip:127.0.0.1" << "0123456789abcdef" << 1
        << "Digest username=\"201\", realm=\"tamsorel\", nonce=\"abc123\", uri=\"sip:127.0.0.1\", "
           "response=\"62340269d8a83d54413403e676041577\", algorithm=MD5";
}

void TestSipMessage::digestResponses()
{
    QFETCH(QString, challenge);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, method);
    QFETCH(QString, uri);
    QFETCH(QString, cnonce);
    QFETCH(int, nonceCount);
    // The columns are passed to the digest input in this order: challenge, user, password, method,
    // uri, cnonce, count.
    QTEST(formatDigestAuthorization({challenge, user, password, method, uri, cnonce, nonceCount}), "expected");
}

void TestSipMessage::digestChallengeParameters()
{
    // The quoted realm keeps its equals sign, the unquoted nonce ends at the comma, stale keeps
    // its letter case, and junk, which has no value, is dropped, leaving three entries.
    const auto parameters = parseDigestChallenge(QStringLiteral("Digest realm=\"a=b\", nonce=n,stale=FALSE, junk"));
    QCOMPARE(parameters.value(QStringLiteral("realm")), QStringLiteral("a=b"));
    QCOMPARE(parameters.value(QStringLiteral("nonce")), QStringLiteral("n"));
    QCOMPARE(parameters.value(QStringLiteral("stale")), QStringLiteral("FALSE"));
    QCOMPARE(parameters.size(), 3);
    // A quoted list keeps its commas.
    QCOMPARE(parseDigestChallenge(QStringLiteral("Digest qop=\"auth-int,auth\",nonce=\"a,b\"")),
             (QHash<QString, QString>{{"qop", "auth-int,auth"}, {"nonce", "a,b"}}));
    QCOMPARE(md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

QTEST_GUILESS_MAIN(TestSipMessage)
#include "tst_sip_message.moc"
