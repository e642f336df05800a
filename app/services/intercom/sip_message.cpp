/*
 * Reads SIP text into header maps and small value structs, and writes the SDP answer. splitMessage
 * is the first step for both requests and responses: it cuts the text at the first empty line,
 * sets the start line aside and folds the header lines into a HeaderMap. parseSipMessage and
 * parseSipHeaders then interpret only the start line. The remaining functions each take one header
 * or SDP value and pull out a part with string searches or regular expressions. On input they
 * cannot read, they return empty values, the caller's fallbacks, defaults or std::nullopt rather
 * than failing.
 */
#include "services/intercom/sip_message.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tamsorel::sip {

namespace {

struct Split {
    QString startLine;
    HeaderMap headers;
    QString body;
};

Split splitMessage(const QString &text)
{
    Split split;
    // Without an empty line the whole text is head and the body stays empty; otherwise the body
    // begins right after the four separator characters.
    const qsizetype blank = text.indexOf(QStringLiteral("\r\n\r\n"));
    const QString head = blank < 0 ? text : text.left(blank);
    if (blank >= 0)
        split.body = text.mid(blank + 4);

    // Lines are split on LF and a trailing CR is chopped, so both CR LF and bare LF line ends are
    // read.
    const QStringList lines = head.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == 0) {
            split.startLine = line;
            continue;
        }
        // Compact names and folded lines are not ours to understand: a line
        // without a name before its colon is skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // colon < 1 covers both a line with no colon (-1) and a line that starts with one (0).
        if (colon < 1)
            continue;
        const QString name = line.left(colon).trimmed().toLower();
        if (name.isEmpty())
            continue;
        const QString value = line.mid(colon + 1).trimmed();
        // Repeated headers are joined in order of appearance: two Via lines "a" and "b" give "a,
        // b".
        auto existing = split.headers.find(name);
        if (existing == split.headers.end())
            split.headers.insert(name, value);
        else
            *existing += QStringLiteral(", ") + value;
    }
    return split;
}

} // namespace

ParsedMessage parseSipMessage(const QString &text)
{
    // The method matches in any letter case and is stored upper-cased. A start line that does not
    // end in SIP/2.0 leaves the method empty, just as a response does.
    static const QRegularExpression requestLine(QStringLiteral("^([A-Z]+)\\s+(\\S+)\\s+SIP/2\\.0$"),
                                                QRegularExpression::CaseInsensitiveOption);
    Split split = splitMessage(text);
    ParsedMessage message;
    message.body = std::move(split.body);
    message.headers = std::move(split.headers);
    const auto match = requestLine.match(split.startLine);
    if (match.hasMatch())
        message.method = match.captured(1).toUpper();
    return message;
}

ParsedHeaders parseSipHeaders(const QString &text)
{
    // "SIP/2.0 180 Ringing" gives 180 and "Ringing"; the reason may be empty.
    static const QRegularExpression statusLine(QStringLiteral("^SIP/2\\.0\\s+(\\d+)\\s*(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    Split split = splitMessage(text);
    ParsedHeaders parsed;
    parsed.headers = std::move(split.headers);
    const auto match = statusLine.match(split.startLine);
    if (match.hasMatch()) {
        bool ok = false;
        const int code = match.captured(1).toInt(&ok);
        // A code too long for an int is no status at all.
        parsed.statusCode = ok ? code : 0;
        parsed.reason = match.captured(2);
    } else {
        // When the start line is not a status line, the whole start line becomes the reason and
        // statusCode stays 0.
        parsed.reason = split.startLine;
    }
    return parsed;
}

QString headerMethod(const QString &cseq)
{
    // "2 REGISTER" splits into "2" and "REGISTER"; a value that holds only a number gives "".
    const QStringList parts = cseq.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts.at(1).toUpper() : QString();
}

QString parseHeaderParameter(const QString &headerValue, const QString &name)
{
    // The name is escaped so it matches literally, and the pattern is compiled on each call
    // because the name varies. The value stops at ";", whitespace or ">", and only the first match
    // counts: name "tag" in "<sip:a@b>;tag=xyz" gives "xyz".
    const QRegularExpression parameter(
        QStringLiteral("(?:^|;)\\s*%1=([^;\\s>]+)").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    return parameter.match(headerValue).captured(1);
}

int registrationRefreshSeconds(const HeaderMap &responseHeaders)
{
    bool ok = false;
    // Expires "3600" gives 3570 and "20" gives 30 (20 - 30 is raised to 30). A missing or
    // non-numeric value gives 300 - 30 = 270.
    int lifetime = responseHeaders.value(QStringLiteral("expires")).trimmed().toInt(&ok);
    if (!ok || lifetime < 1)
        lifetime = 300;
    return std::max(lifetime - 30, 30);
}

QString contactUri(const QString &contactValue)
{
    // Only the first "<" and the next ">" after it count. Without a closing bracket the value is
    // returned unchanged.
    const qsizetype open = contactValue.indexOf(QLatin1Char('<'));
    const qsizetype close = open < 0 ? -1 : contactValue.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0)
        return contactValue;
    return contactValue.mid(open + 1, close - open - 1);
}

SipIdentity parseSipIdentity(const QString &fromValue)
{
    static const QRegularExpression userPattern(QStringLiteral("^sip:([^@;>]+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const qsizetype open = fromValue.indexOf(QLatin1Char('<'));
    const qsizetype close = open < 0 ? -1 : fromValue.indexOf(QLatin1Char('>'), open + 1);
    QString uri;
    QString displayName;
    // With brackets, the display name is the text before "<", with one quote stripped from each
    // end: "\"Door\" <sip:101@host>" gives "Door" and user "101". Without brackets, the URI ends
    // at the first ";" and the whole value becomes the display name.
    if (close >= 0) {
        uri = fromValue.mid(open + 1, close - open - 1);
        displayName = fromValue.left(open).trimmed();
        if (displayName.startsWith(QLatin1Char('"')))
            displayName.remove(0, 1);
        if (displayName.endsWith(QLatin1Char('"')))
            displayName.chop(1);
    } else {
        const qsizetype semicolon = fromValue.indexOf(QLatin1Char(';'));
        uri = (semicolon < 0 ? fromValue : fromValue.left(semicolon)).trimmed();
        displayName = fromValue;
    }
    // The user is found only when the URI starts with "sip:", so a "sips:" URI gives an empty
    // user.
    return {displayName, userPattern.match(uri).captured(1)};
}

SipTarget parseSipTarget(const QString &uri, const QString &fallbackHost, int fallbackPort)
{
    static const QRegularExpression target(QStringLiteral("^sips?:(?:[^@]+@)?([^;:>]+)(?::(\\d+))?"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString inner;
    const qsizetype open = uri.indexOf(QLatin1Char('<'));
    const qsizetype close = open < 0 ? -1 : uri.indexOf(QLatin1Char('>'), open + 1);
    if (close >= 0) {
        inner = uri.mid(open + 1, close - open - 1);
    } else {
        const qsizetype semicolon = uri.indexOf(QLatin1Char(';'));
        inner = semicolon < 0 ? uri : uri.left(semicolon);
    }
    const auto match = target.match(inner.trimmed());
    SipTarget result{fallbackHost, fallbackPort};
    if (!match.hasMatch())
        return result;
    result.host = match.captured(1);
    if (match.hasCaptured(2)) {
        bool ok = false;
        const int port = match.captured(2).toInt(&ok);
        // A port that UDP cannot address keeps the fallback.
        if (ok && port > 0 && port <= 65535)
            result.port = port;
    }
    return result;
}

std::optional<SdpAudioTarget> parseSdpAudioTarget(const QString &sdp)
{
    static const QRegularExpression connection(QStringLiteral("^c=IN IP4 (\\S+)"));
    static const QRegularExpression media(QStringLiteral("^m=audio (\\d+)"));
    QString address;
    QString port;
    // Each line is checked once, and only the first c= and the first m=audio line in file order
    // are kept. The patterns are case-sensitive and need single spaces; "m=audio 4000/2" still
    // yields 4000.
    for (const QString &rawLine : sdp.split(QLatin1Char('\n'))) {
        const QString line = rawLine.endsWith(QLatin1Char('\r')) ? rawLine.chopped(1) : rawLine;
        if (address.isEmpty()) {
            const auto match = connection.match(line);
            if (match.hasMatch())
                address = match.captured(1);
        }
        if (port.isEmpty()) {
            const auto match = media.match(line);
            if (match.hasMatch())
                port = match.captured(1);
        }
    }
    if (address.isEmpty() || port.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int number = port.toInt(&ok);
    // Port 0 declines the stream; anything above 65535 is no UDP port.
    if (!ok || number < 1 || number > 65535)
        return std::nullopt;
    return SdpAudioTarget{address, number};
}

QString buildAnswerSdp(const QString &localAddress, int rtpPort, qint64 sessionId)
{
    // The origin's version is fixed at 1; sessionId fills the session id field.
    const QStringList lines{
        QStringLiteral("v=0"),
        QStringLiteral("o=tamsorel %1 1 IN IP4 %2").arg(sessionId).arg(localAddress),
        QStringLiteral("s=tamsorel-client"),
        QStringLiteral("c=IN IP4 %1").arg(localAddress),
        QStringLiteral("t=0 0"),
        QStringLiteral("m=audio %1 RTP/AVP 0 8").arg(rtpPort),
        QStringLiteral("a=rtpmap:0 PCMU/8000"),
        QStringLiteral("a=rtpmap:8 PCMA/8000"),
        QStringLiteral("a=sendrecv"),
    };
    // The answer ends in CR LF after its last line, and that ending counts in the byte length
    // buildDialogResponse sends.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace tamsorel::sip
