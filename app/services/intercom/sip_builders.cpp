/*
 * Builds the SIP texts the user agent sends: REGISTER, responses inside a call's dialog, responses
 * that echo a bare request, and BYE. Each builder gathers header lines in a QStringList and hands
 * them to joinMessage, which adds the CR LF separators and the empty line before any body. The
 * Allow, User-Agent and Contact lines come from the helpers below, so every message built here
 * advertises its contact in one form. Field values are inserted as given.
 */
#include "services/intercom/sip_builders.h"

#include <QStringList>

namespace tamsorel::sip {

namespace {

const QString allowLine = QStringLiteral("Allow: INVITE, ACK, CANCEL, BYE, OPTIONS, REGISTER");
const QString userAgentLine = QStringLiteral("User-Agent: Tamsorel Client");

QString contactLine(const QString &extension, const QString &address, int port)
{
    return QStringLiteral("Contact: <sip:") + extension + u'@' + address + u':' + QString::number(port)
        + QStringLiteral(";transport=udp>");
}

// Header lines, an empty line and the body; with no body the text ends in
// CR LF CR LF.
QString joinMessage(const QStringList &lines, const QString &body = {})
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + body;
}

} // namespace

QString buildRegister(const RegisterFields &f)
{
    // The same bracketed URI fills both To and From; only From carries a tag.
    const QString uri = QStringLiteral("<sip:") + f.extension + u'@' + f.domain + u'>';
    QStringList lines{
        QStringLiteral("REGISTER ") + f.requestUri + QStringLiteral(" SIP/2.0"),
        QStringLiteral("Via: SIP/2.0/UDP ") + f.localAddress + u':' + QString::number(f.sipPort) + QStringLiteral(";branch=") + f.branch + QStringLiteral(";rport"),
        QStringLiteral("Max-Forwards: 70"),
        QStringLiteral("To: ") + uri,
        QStringLiteral("From: \"") + f.displayName + QStringLiteral("\" ") + uri + QStringLiteral(";tag=") + f.fromTag,
        QStringLiteral("Call-ID: ") + f.callId,
        QStringLiteral("CSeq: ") + QString::number(f.cseq) + QStringLiteral(" REGISTER"),
        contactLine(f.extension, f.localAddress, f.sipPort),
        QStringLiteral("Expires: ") + QString::number(f.expires),
        allowLine,
        userAgentLine,
    };
    // An empty authorization leaves the header out, so one builder makes both the request without
    // credentials and the one that carries them.
    if (!f.authorization.isEmpty())
        lines << QStringLiteral("Authorization: ") + f.authorization;
    // REGISTER is built with no body, so the length is fixed at 0.
    lines << QStringLiteral("Content-Length: 0");
    return joinMessage(lines);
}

QString buildDialogResponse(const LocalSipCall &call, const QString &extension, int code, const QString &reason,
                            const QString &body)
{
    // Via, From, Call-ID and CSeq are copied from the call as stored, so the caller can match the
    // response to its request; only To gains our localTag.
    QStringList lines{
        QStringLiteral("SIP/2.0 ") + QString::number(code) + u' ' + reason,
        QStringLiteral("Via: ") + call.via,
        QStringLiteral("To: ") + call.to + QStringLiteral(";tag=") + call.localTag,
        QStringLiteral("From: ") + call.from,
        QStringLiteral("Call-ID: ") + call.callId,
        QStringLiteral("CSeq: ") + call.cseq,
        contactLine(extension, call.localAddress, call.localPort),
        allowLine,
        userAgentLine,
    };
    if (!body.isEmpty())
        lines << QStringLiteral("Content-Type: application/sdp");
    // The length counts UTF-8 bytes, not QString characters: an "é" in the body counts as 2. The
    // SDP Content-Type is sent only with a body.
    lines << QStringLiteral("Content-Length: ") + QString::number(body.toUtf8().size());
    return joinMessage(lines, body);
}

QString buildSimpleResponse(const ParsedMessage &request, const QString &extension, const QString &localAddress,
                            int sipPort, int code, const QString &reason, const QString &freshTag)
{
    const HeaderMap &h = request.headers;
    // Header names are looked up in lower case, as the HeaderMap stores them; a missing header
    // yields an empty value. A To that already has a tag is echoed unchanged, and one without gets
    // freshTag: "<sip:201@host>" becomes "<sip:201@host>;tag=abc".
    QString to = h.value(QStringLiteral("to"));
    if (parseHeaderParameter(to, QStringLiteral("tag")).isEmpty())
        to += QStringLiteral(";tag=") + freshTag;
    const QStringList lines{
        QStringLiteral("SIP/2.0 ") + QString::number(code) + u' ' + reason,
        QStringLiteral("Via: ") + h.value(QStringLiteral("via")),
        QStringLiteral("To: ") + to,
        QStringLiteral("From: ") + h.value(QStringLiteral("from")),
        QStringLiteral("Call-ID: ") + h.value(QStringLiteral("call-id")),
        QStringLiteral("CSeq: ") + h.value(QStringLiteral("cseq")),
        contactLine(extension, localAddress, sipPort),
        userAgentLine,
        QStringLiteral("Content-Length: 0"),
    };
    return joinMessage(lines);
}

QString byeRequestUri(const LocalSipCall &call)
{
    if (!call.remoteContact.isEmpty())
        return call.remoteContact;
    const QString user = call.remoteUser.isEmpty() ? QStringLiteral("intercom") : call.remoteUser;
    return QStringLiteral("sip:") + user + u'@' + call.remoteAddress + u':' + QString::number(call.remotePort);
}

QString buildBye(const LocalSipCall &call, const QString &extension, const QString &branch)
{
    // To and From are swapped against the call's stored headers because our side sends this
    // request: the stored From becomes To, and the stored To with our localTag becomes From.
    const QStringList lines{
        QStringLiteral("BYE ") + byeRequestUri(call) + QStringLiteral(" SIP/2.0"),
        QStringLiteral("Via: SIP/2.0/UDP ") + call.localAddress + u':' + QString::number(call.localPort) + QStringLiteral(";branch=") + branch
            + QStringLiteral(";rport"),
        QStringLiteral("Max-Forwards: 70"),
        QStringLiteral("To: ") + call.from,
        QStringLiteral("From: ") + call.to + QStringLiteral(";tag=") + call.localTag,
        QStringLiteral("Call-ID: ") + call.callId,
        QStringLiteral("CSeq: ") + QString::number(call.localCseq) + QStringLiteral(" BYE"),
        contactLine(extension, call.localAddress, call.localPort),
        userAgentLine,
        QStringLiteral("Content-Length: 0"),
    };
    return joinMessage(lines);
}

} // namespace tamsorel::sip
