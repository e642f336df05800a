/*
 * Answers a registrar's Digest challenge. parseDigestChallenge splits the challenge text into
 * name/value pairs. formatDigestAuthorization then reads realm, nonce, opaque and qop from those
 * pairs, hashes them with the caller's credentials through md5Hex, and assembles the Authorization
 * header value.
 */
#include "services/intercom/sip_digest.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace tamsorel::sip {

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QHash<QString, QString> parseDigestChallenge(const QString &challenge)
{
    // Strips a leading "Digest" in any letter case, with the whitespace around it, so that only
    // the parameter list remains.
    static const QRegularExpression scheme(QStringLiteral("^\\s*Digest\\s*"), QRegularExpression::CaseInsensitiveOption);
    QString rest = challenge;
    rest.remove(scheme);

    // Commas inside a quoted value (qop="auth-int,auth") belong to it.
    QStringList parts;
    QString part;
    bool quoted = false;
    // Each quote flips the quoted state, so a comma splits only outside quotes: realm="a,b",
    // nonce="x" gives two parts.
    for (const QChar c : std::as_const(rest)) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;

    QHash<QString, QString> parameters;
    for (const QString &rawPart : std::as_const(parts)) {
        const QString item = rawPart.trimmed();
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // A part with no "=", or one that starts with "=", is skipped; a repeated name keeps its
        // last value because insert overwrites.
        if (equals < 1)
            continue;
        QString value = item.mid(equals + 1).trimmed();
        // At most one quote is removed from each end; escapes inside the value are left as they
        // are.
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        parameters.insert(item.left(equals).trimmed(), value);
    }
    return parameters;
}

QString formatDigestAuthorization(const DigestInput &input)
{
    const QHash<QString, QString> challenge = parseDigestChallenge(input.challenge);
    const QString realm = challenge.value(QStringLiteral("realm"));
    const QString nonce = challenge.value(QStringLiteral("nonce"));
    const QString opaque = challenge.value(QStringLiteral("opaque"));
    QString qop;
    // qop is set only when "auth" is among the offered values; "auth-int" alone leaves it empty,
    // which selects the response form without nc and cnonce.
    for (const QString &offered : challenge.value(QStringLiteral("qop")).split(QLatin1Char(','))) {
        if (offered.trimmed() == QLatin1String("auth"))
            qop = QStringLiteral("auth");
    }
    // The count is written as 8 zero-padded decimal digits: 1 becomes "00000001".
    const QString nc = QStringLiteral("%1").arg(input.nonceCount, 8, 10, QLatin1Char('0'));

    // HA1 hashes user:realm:password and HA2 hashes method:uri. With qop the response hashes
    // HA1:nonce:nc:cnonce:qop:HA2; without it, HA1:nonce:HA2.
    const QString ha1 = md5Hex(input.user + u':' + realm + u':' + input.password);
    const QString ha2 = md5Hex(input.method + u':' + input.uri);
    const QString response = qop.isEmpty()
        ? md5Hex(ha1 + u':' + nonce + u':' + ha2)
        : md5Hex(ha1 + u':' + nonce + u':' + nc + u':' + input.cnonce + u':' + qop + u':' + ha2);

    QStringList parts{
        QStringLiteral("username=\"%1\"").arg(input.user),
        QStringLiteral("realm=\"%1\"").arg(realm),
        QStringLiteral("nonce=\"%1\"").arg(nonce),
        QStringLiteral("uri=\"%1\"").arg(input.uri),
        QStringLiteral("response=\"%1\"").arg(response),
        QStringLiteral("algorithm=MD5"),
    };
    // opaque is echoed back only when the challenge carried one.
    if (!opaque.isEmpty())
        parts << QStringLiteral("opaque=\"%1\"").arg(opaque);
    if (!qop.isEmpty())
        parts << QStringLiteral("qop=") + qop << QStringLiteral("nc=") + nc
              << QStringLiteral("cnonce=\"%1\"").arg(input.cnonce);
    return QStringLiteral("Digest ") + parts.join(QStringLiteral(", "));
}

} // namespace tamsorel::sip
