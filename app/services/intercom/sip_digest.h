#pragma once

#include <QHash>
#include <QString>

// HTTP digest authentication (MD5, qop "auth") as a SIP registrar asks for it.
namespace tamsorel::sip {

// Lower-case hex MD5 of the UTF-8 text.
QString md5Hex(const QString &text);

// The parameters of a "Digest ..." challenge, quotes removed.
QHash<QString, QString> parseDigestChallenge(const QString &challenge);

struct DigestInput {
    QString challenge;
    QString user;
    QString password;
    QString method;
    QString uri;
    QString cnonce;
    int nonceCount = 1;
};

// The value of the Authorization header that answers the challenge.
QString formatDigestAuthorization(const DigestInput &input);

} // namespace tamsorel::sip
