/*
 * Turns KNX values reported by a gateway into plain numbers. normalizeDpt reduces a free-form
 * datapoint type to a "main[.sub]" string, and parseHexBytes extracts raw payload bytes from hex
 * text. decodeKnxTelegramValue chooses a decoding by the normalized main type: boolean, percent,
 * 8-bit, 16-bit unsigned or signed, KNX 2-byte float, 32-bit unsigned or signed, and IEEE float.
 * Numbers, bools and unreadable payloads fall back to plain numeric reading. The regular
 * expressions are built once on first use and reused.
 */
#include "knx_datapoints.h"

#include "models/json_reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace tamsorel {

namespace {

const QRegularExpression &dptNumberPattern()
{
    // Matched against lowercased text, so "DPT 9.001" gives "9.001" and "dpt5" gives "5"; the word
    // boundary keeps "dpt" inside a longer word from matching.
    static const QRegularExpression pattern(QStringLiteral("\\bdpt\\s*(\\d+(?:\\.\\d+)?)"));
    return pattern;
}

const QRegularExpression &firstNumberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+(?:\\.\\d+)?)"));
    return pattern;
}

std::optional<double> parseDecimal(const QString &text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Callers check for at least four bytes first; the bytes are read as one big-endian number.
quint32 bigEndian32(const QByteArray &bytes)
{
    return (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) | (quint32(quint8(bytes[2])) << 8)
        | quint32(quint8(bytes[3]));
}

// KNX 2-byte float: sign in the top bit, a 4-bit exponent, and an 11-bit
// mantissa that is two's complement together with the sign.
double knxFloat16(quint8 high, quint8 low)
{
    // Worked example: bytes 0x0C 0x1A give mantissa 4*256+26 = 1050, no sign, and exponent 8/8 =
    // 1, so the value is 0.01*1050*2 = 21.00. Bytes 0x87 0xFF give mantissa 2047-2048 = -1 and
    // exponent 0, so the value is -0.01.
    int mantissa = (high & 0x07) * 256 + low;
    if (high & 0x80)
        mantissa -= 2048;
    const int exponent = (high & 0x78) / 8;
    const double value = 0.01 * mantissa * std::pow(2.0, exponent);
    // Two decimals are all the type carries; the rest is binary noise.
    return QString::number(value, 'f', 2).toDouble();
}

} // namespace

QString normalizeDpt(const QString &dpt)
{
    // A null type counts as a switch. An empty but non-null string finds no pattern and ends at
    // the same "1.001" fallback below.
    const QString text = dpt.isNull() ? QStringLiteral("1.001") : dpt.toLower();

    const auto dptMatch = dptNumberPattern().match(text);
    if (dptMatch.hasMatch()) {
        const QString number = dptMatch.captured(1);
        // A bare main 1 or 5 gets its usual subtype; any other capture, such as "9" or "9.001", is
        // returned as it stands.
        if (number == QLatin1String("1"))
            return QStringLiteral("1.001");
        if (number == QLatin1String("5"))
            return QStringLiteral("5.001");
        return number;
    }
    // The order of the checks matters: "1 byte unsigned" must be tested before "1 bit", and any
    // text containing "scaling" is taken as a percent.
    if (text.contains(QLatin1String("5.001")) || text.contains(QLatin1String("scaling")))
        return QStringLiteral("5.001");
    if (text.contains(QLatin1String("1 byte")) && text.contains(QLatin1String("unsigned")))
        return QStringLiteral("5.001");
    if (text.contains(QLatin1String("1 bit")))
        return QStringLiteral("1.001");
    // Otherwise the first number found is used, so "2 byte float" gives "2".
    const auto numberMatch = firstNumberPattern().match(text);
    return numberMatch.hasMatch() ? numberMatch.captured(1) : QStringLiteral("1.001");
}

QByteArray parseHexBytes(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Only the text before the first '|' counts: "0A0B|extra" reads "0A0B".
    const QString part = text.section(QLatin1Char('|'), 0, 0);

    static const QRegularExpression decimal(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    static const QRegularExpression evenHexCandidate(QStringLiteral("^[0-9a-fA-F]{4,}$"));
    // "80" reads as the decimal 80 and gives no bytes. "1234" is both decimal and an even run of
    // four hex digits, so it gives 0x12 0x34. "12345" is decimal and odd, so it gives nothing.
    const bool isDecimal = decimal.match(part).hasMatch();
    const bool isEvenHex = evenHexCandidate.match(part).hasMatch() && part.size() % 2 == 0;
    if (isDecimal && !isEvenHex)
        return {};

    static const QRegularExpression hexPrefix(QStringLiteral("0x"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nonHex(QStringLiteral("[^0-9a-fA-F]"));
    QString digits = part;
    // The "0x" prefixes are removed before the other non-hex characters, because otherwise their
    // '0' would remain: "0x01 0x02" becomes "0102".
    digits.remove(hexPrefix);
    digits.remove(nonHex);
    // An odd number of remaining digits cannot form whole bytes, so nothing is returned.
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return {};
    return QByteArray::fromHex(digits.toLatin1());
}

std::optional<double> decodeKnxTelegramValue(const QJsonValue &value, const QString &dpt)
{
    // Numbers and bools need no datapoint type.
    if (value.isDouble())
        return value.toDouble();
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;

    const QString text = json::toText(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;

    // The bytes are parsed once and shared by every branch; an empty array sends the one-byte
    // types to the decimal fallback.
    const QString type = normalizeDpt(dpt);
    const QByteArray bytes = parseHexBytes(text);
    const auto fallback = [&] { return parseDecimal(text); };
    const auto byteAt = [&](int i) { return quint8(bytes[i]); };

    // Covers every subtype of main 1: any nonzero first byte is on.
    if (type == QLatin1String("1") || type.startsWith(QLatin1String("1."))) {
        if (bytes.isEmpty())
            return fallback();
        return byteAt(0) != 0 ? 1.0 : 0.0;
    }
    if (type == QLatin1String("5.001")) {
        if (bytes.isEmpty())
            return fallback();
        // Scales 0..255 to a whole percent: 0x80 = 128 gives round(50.2) = 50.
        return std::round(byteAt(0) * 100.0 / 255.0);
    }
    if (type.startsWith(QLatin1Char('5')) || type.startsWith(QLatin1Char('6'))) {
        // Main type 6 is not sign-extended: gateways report it raw.
        if (bytes.isEmpty())
            return fallback();
        return double(byteAt(0));
    }
    // With too few bytes, the 2- and 4-byte branches do not match, and the value ends at the
    // decimal fallback at the bottom.
    if (type.startsWith(QLatin1Char('7')) && bytes.size() >= 2)
        return double(byteAt(0) * 256 + byteAt(1));
    if (type.startsWith(QLatin1Char('8')) && bytes.size() >= 2) {
        // Two's complement by hand: 0xFF 0xFE gives 65534 - 65536 = -2.
        int raw = byteAt(0) * 256 + byteAt(1);
        if (raw >= 32768)
            raw -= 65536;
        return double(raw);
    }
    if (type.startsWith(QLatin1Char('9')) && bytes.size() >= 2)
        return knxFloat16(byteAt(0), byteAt(1));
    if (type.startsWith(QLatin1String("12")) && bytes.size() >= 4)
        return double(bigEndian32(bytes));
    // The same four bytes are read as signed, so 0xFFFFFFFF gives -1.
    if (type.startsWith(QLatin1String("13")) && bytes.size() >= 4)
        return double(qint32(bigEndian32(bytes)));
    if (type.startsWith(QLatin1String("14")) && bytes.size() >= 4) {
        const quint32 bits = bigEndian32(bytes);
        float number = 0;
        // Copies the bit pattern into a float: 0x3F800000 gives 1.0.
        std::memcpy(&number, &bits, sizeof number);
        return double(number);
    }
    // Reached for unknown main types and for payloads too short for their type.
    return fallback();
}

} // namespace tamsorel
