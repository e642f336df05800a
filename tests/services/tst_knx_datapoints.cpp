/*
 * Checks three KNX helpers. normalizeDpt turns free-form datapoint type text into a "main.sub"
 * form. parseHexBytes reads hex payload text into bytes. decodeKnxTelegramValue turns a JSON
 * telegram value and a type into a number, or into nothing. Each helper is a pure function, driven
 * by table rows and compared with QTEST against a named column.
 */
#include "services/live/knx_datapoints.h"

#include <QTest>

using namespace tamsorel;

class TestKnxDatapoints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizesFreeFormTypes_data();
    void normalizesFreeFormTypes();
    void parsesHexPayloads_data();
    void parsesHexPayloads();
    void decodesTelegrams_data();
    void decodesTelegrams();
};

void TestKnxDatapoints::normalizesFreeFormTypes_data()
{
    QTest::addColumn<QString>("dpt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("DPT 9.001") << "DPT 9.001" << "9.001";
    QTest::newRow("dpt9.001") << "dpt9.001" << "9.001";
    // A bare main number 1 or 5 gains the sub number 001. A written sub number such as 7.600 is
    // kept, and a bare 9 stays "9".
    QTest::newRow("DPT 1") << "DPT 1" << "1.001";
    QTest::newRow("DPT5") << "DPT5" << "5.001";
    QTest::newRow("dpt 7.600 kept as written") << "dpt 7.600" << "7.600";
    QTest::newRow("dpt 9 without sub number") << "DPT 9" << "9";
    // Descriptions of a one-byte or one-bit value map to 5.001 or 1.001. Otherwise the first
    // number in the text is taken, so "2 byte float" yields "2".
    QTest::newRow("1 Byte unsigned") << "1 Byte unsigned" << "5.001";
    QTest::newRow("Scaling") << "Scaling" << "5.001";
    QTest::newRow("1 bit") << "1 bit" << "1.001";
    QTest::newRow("Temperature 9.001") << "Temperature 9.001" << "9.001";
    QTest::newRow("2 byte float takes the first number") << "2 byte float" << "2";
    // Empty, null and numberless text all fall back to 1.001.
    QTest::newRow("empty") << "" << "1.001";
    QTest::newRow("null") << QString() << "1.001";
    QTest::newRow("no number") << "switch" << "1.001";
}

void TestKnxDatapoints::normalizesFreeFormTypes()
{
    QFETCH(QString, dpt);
    QTEST(normalizeDpt(dpt), "expected");
}

void TestKnxDatapoints::parsesHexPayloads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two bytes") << "0C1A" << QByteArray::fromHex("0c1a");
    // Four unprefixed digits are read as hex. One or two digits, or a fraction, are treated as
    // decimal and give no bytes.
    QTest::newRow("looks decimal but is four hex digits") << "1234" << QByteArray::fromHex("1234");
    QTest::newRow("decimal: no bytes") << "1" << QByteArray();
    QTest::newRow("decimal with fraction: no bytes") << "25.5" << QByteArray();
    QTest::newRow("two decimal digits: no bytes") << "80" << QByteArray();
    QTest::newRow("prefixed") << "0x80" << QByteArray::fromHex("80");
    // The prefix may be 0x or 0X and may repeat before each spaced byte. Only text before "|"
    // counts. An odd digit count or no hex digits give no bytes.
    QTest::newRow("prefixed and spaced") << "0x01 0x02" << QByteArray::fromHex("0102");
    QTest::newRow("upper-case prefix") << "0X0a" << QByteArray::fromHex("0a");
    QTest::newRow("only before the bar") << "0A0B|extra" << QByteArray::fromHex("0a0b");
    QTest::newRow("odd digit count") << "ABC" << QByteArray();
    QTest::newRow("no hex digits") << "on" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

void TestKnxDatapoints::parsesHexPayloads()
{
    QFETCH(QString, text);
    QTEST(parseHexBytes(text), "expected");
}

void TestKnxDatapoints::decodesTelegrams_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("dpt");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<double>("expected");

    // JSON numbers and booleans pass through whatever the type. Blank text, null and a word give
    // nothing.
    QTest::newRow("number passes through") << QJsonValue(21.5) << "9.001" << true << 21.5;
    QTest::newRow("true is 1") << QJsonValue(true) << "5.001" << true << 1.0;
    QTest::newRow("false is 0") << QJsonValue(false) << "1.001" << true << 0.0;
    QTest::newRow("empty text") << QJsonValue(QStringLiteral("  ")) << "1.001" << false << 0.0;
    QTest::newRow("null") << QJsonValue() << "1.001" << false << 0.0;
    QTest::newRow("word under any type") << QJsonValue(QStringLiteral("on")) << "9.001" << false << 0.0;

    QTest::newRow("1.001 non-zero byte") << QJsonValue(QStringLiteral("0x01")) << "1.001" << true << 1.0;
    QTest::newRow("1.001 zero byte") << QJsonValue(QStringLiteral("0x00")) << "DPT 1" << true << 0.0;
    // 0x80 is 128 of 255, which is 50.2 %, yet the expected value is 50.
    QTest::newRow("5.001 half") << QJsonValue(QStringLiteral("0x80")) << "5.001" << true << 50.0;
    QTest::newRow("5.001 full") << QJsonValue(QStringLiteral("FF")) << "5.001" << true << 100.0;
    // Under 6.010 the byte FF reads as 255, not as -1.
    QTest::newRow("6.010 not sign-extended") << QJsonValue(QStringLiteral("FF")) << "6.010" << true << 255.0;
    QTest::newRow("5.010 raw byte") << QJsonValue(QStringLiteral("0x10")) << "5.010" << true << 16.0;
    // "80" gives no hex bytes, so it falls back to decimal and stays 80 without being scaled as a
    // percentage.
    QTest::newRow("decimal text by fallback") << QJsonValue(QStringLiteral("80")) << "5.001" << true << 80.0;
    QTest::newRow("decimal text, 9.001") << QJsonValue(QStringLiteral("21.5")) << "9.001" << true << 21.5;

    QTest::newRow("7.001 unsigned") << QJsonValue(QStringLiteral("FFFF")) << "7.001" << true << 65535.0;
    QTest::newRow("8.001 signed") << QJsonValue(QStringLiteral("FFFF")) << "8.001" << true << -1.0;
    // KNX 2-byte float, sign bit, 4 exponent bits and 11 mantissa bits: 0x0C1A has exponent 1 and
    // mantissa 1050, so 0.01 × 1050 × 2 = 21.0. For 0x8A24 the 12-bit two's-complement mantissa is
    // -1500, giving -30.
    QTest::newRow("9.001 positive") << QJsonValue(QStringLiteral("0C1A")) << "9.001" << true << 21.0;
    QTest::newRow("9.001 negative") << QJsonValue(QStringLiteral("8A24")) << "9.001" << true << -30.0;
    // Mantissa 1051 gives exactly 21.02.
    QTest::newRow("9.001 rounded to two decimals") << QJsonValue(QStringLiteral("0C1B")) << "9.001" << true << 21.02;
    QTest::newRow("12.001 unsigned 32") << QJsonValue(QStringLiteral("FFFFFFFF")) << "12.001" << true << 4294967295.0;
    QTest::newRow("13.001 signed 32") << QJsonValue(QStringLiteral("FFFFFFFE")) << "13.001" << true << -2.0;
    // 0x41A40000 as an IEEE 754 single-precision value is 1.28125 × 2⁴ = 20.5.
    QTest::newRow("14 float 32") << QJsonValue(QStringLiteral("41A40000")) << "14.000" << true << 20.5;
    // One byte is too short for a 16-bit type. Prefixed text cannot fall back to decimal, so
    // nothing is decoded.
    QTest::newRow("7.001 too short falls back") << QJsonValue(QStringLiteral("0x05")) << "7.001" << false << 0.0;
    // Type 12.001 starts with "1" but must be decoded as a 32-bit unsigned value, not as a one-bit
    // switch.
    QTest::newRow("12.001 is not main type 1") << QJsonValue(QStringLiteral("0x00000005")) << "12.001" << true << 5.0;
    // 10.001 is not among the decoded types, and "0x0102" is not decimal either, so the result is
    // empty.
    QTest::newRow("10.001 ends in the fallback") << QJsonValue(QStringLiteral("0x0102")) << "10.001" << false << 0.0;
}

void TestKnxDatapoints::decodesTelegrams()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, dpt);
    QFETCH(bool, hasValue);
    const auto decoded = decodeKnxTelegramValue(value, dpt);
    // The value is dereferenced only after the row says one exists, which keeps rows without a
    // value safe.
    QCOMPARE(decoded.has_value(), hasValue);
    if (hasValue)
        QTEST(*decoded, "expected");
}

QTEST_GUILESS_MAIN(TestKnxDatapoints)
#include "tst_knx_datapoints.moc"
