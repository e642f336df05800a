#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The SIP wire format as the panel's user agent reads and writes it: pure
// functions over text, so everything that arrives from the network can be
// tested and fuzzed without a socket.
namespace tamsorel::sip {

// Lower-case, trimmed names to trimmed values; a name that occurs on several
// lines maps to its values joined with ", " in order of appearance.
using HeaderMap = QHash<QString, QString>;

struct ParsedMessage {
    QString body;
    HeaderMap headers;
    // Upper-case request method, or "" for a response.
    QString method;
};

struct ParsedHeaders {
    int statusCode = 0;
    QString reason;
    HeaderMap headers;
};

struct SipIdentity {
    QString displayName;
    QString user;
};

struct SipTarget {
    QString host;
    int port = 0;
};

// Remote RTP address and port from an SDP offer.
struct SdpAudioTarget {
    QString address;
    int port = 0;

    bool operator==(const SdpAudioTarget &) const = default;
};

// Splits a message into its head's headers and its body; the method is set
// only when the start line is a request line.
ParsedMessage parseSipMessage(const QString &text);
// The same over a response: status code (0 when the status line is not one)
// and reason.
ParsedHeaders parseSipHeaders(const QString &text);
// The method named by a CSeq value ("2 REGISTER" → "REGISTER"), "" if none.
QString headerMethod(const QString &cseq);
// The value of one ";name=value" parameter of a header (the tag of a To), "".
QString parseHeaderParameter(const QString &headerValue, const QString &name);

// Seconds until a granted registration is refreshed: the 2xx's Expires
// (300 when missing, not a number or below 1) less 30, at least 30.
int registrationRefreshSeconds(const HeaderMap &responseHeaders);

// Display name and user of a From value.
SipIdentity parseSipIdentity(const QString &fromValue);
// The URI inside the first angle brackets, or the whole value without them.
QString contactUri(const QString &contactValue);
// Host and port a request to `uri` goes to; the fallbacks when it names none.
SipTarget parseSipTarget(const QString &uri, const QString &fallbackHost, int fallbackPort);

// The first "c=IN IP4" address and "m=audio" port of an offer; none when
// either is missing or the port is not a usable UDP port.
std::optional<SdpAudioTarget> parseSdpAudioTarget(const QString &sdp);
// Our answer: G.711 μ-law and A-law on `rtpPort`, whatever the offer held.
QString buildAnswerSdp(const QString &localAddress, int rtpPort, qint64 sessionId);

} // namespace tamsorel::sip
