// Datagrams as anyone on the LAN may send them to the panel's SIP socket,
// decoded the way the user agent decodes them (UTF-8, malformed sequences
// replaced), through every reader of outside text the user agent has.
#include "fuzz_check.h"

#include "services/intercom/sip_digest.h"
#include "services/intercom/sip_message.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace tamsorel::sip;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const ParsedMessage message = parseSipMessage(text);
    FUZZ_CHECK(message.method == message.method.toUpper(), "a method is not upper case");
    for (auto it = message.headers.cbegin(); it != message.headers.cend(); ++it) {
        FUZZ_CHECK(!it.key().isEmpty(), "an empty header name");
        FUZZ_CHECK(it.key() == it.key().toLower(), "a header name is not lower case");
        FUZZ_CHECK(it.key() == it.key().trimmed(), "an untrimmed header name");
        // An empty value joined to another leaves ", " at an end; a line
        // break never survives into a value.
        FUZZ_CHECK(!it.value().contains(QLatin1Char('\n')), "a header value across lines");
    }
    FUZZ_CHECK(message.body.size() <= text.size(), "a body longer than the message");

    const ParsedHeaders response = parseSipHeaders(text);
    FUZZ_CHECK(response.statusCode >= 0, "a negative status code");
    headerMethod(message.headers.value(QStringLiteral("cseq")));
    parseHeaderParameter(message.headers.value(QStringLiteral("to")), QStringLiteral("tag"));

    const SipIdentity identity = parseSipIdentity(message.headers.value(QStringLiteral("from")));
    FUZZ_CHECK(!identity.user.contains(QLatin1Char('@')), "a user part with an @");
    const SipTarget target = parseSipTarget(contactUri(message.headers.value(QStringLiteral("contact"))),
                                            QStringLiteral("192.0.2.1"), 5060);
    FUZZ_CHECK(target.port > 0 && target.port <= 65535, "a target port UDP cannot address");

    if (const auto audio = parseSdpAudioTarget(message.body)) {
        FUZZ_CHECK(audio->port > 0 && audio->port <= 65535, "an audio port UDP cannot address");
        FUZZ_CHECK(!audio->address.isEmpty(), "an audio target without address");
    }

    const QString challenge = message.headers.value(QStringLiteral("www-authenticate"));
    const QString authorization =
        formatDigestAuthorization({challenge, QStringLiteral("201"), QStringLiteral("pw"), QStringLiteral("REGISTER"),
                                   QStringLiteral("sip:192.0.2.1"), QStringLiteral("0011223344556677"), 1});
    FUZZ_CHECK(authorization.startsWith(QStringLiteral("Digest username=\"201\"")), "credentials lost their user");
    return 0;
}
