/*
 * Tests the RTP receive and send paths. parseRtpPacket accepts only version-2 packets, skips CSRCs
 * and any header extension, and rejects lengths that cannot hold what the header claims. G.711
 * μ-law and A-law decoding match table values, and μ-law encoding inverts decoding. Payload type 8
 * selects A-law and every other type μ-law, and PCM output is little-endian. RtpPacketizer writes
 * a 12-byte header followed by one μ-law byte per sample, advancing the sequence by one and the
 * timestamp by the sample count, both wrapping.
 */
#include "services/intercom/rtp_audio_codec.h"
#include "services/intercom/rtp_packetizer.h"

#include <QTest>
#include <QtEndian>

#include <array>

using namespace tamsorel;
using namespace tamsorel::rtp;

class TestRtpAudioCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesPackets_data();
    void parsesPackets();
    void ulawDecodes_data();
    void ulawDecodes();
    void alawDecodes_data();
    void alawDecodes();
    void ulawEncodes_data();
    void ulawEncodes();
    void ulawRoundTripsEveryCode();
    void payloadTypeChoosesTheLaw();
    void pcmBytesAreLittleEndian();
    void packetizerHeaderAndCounters();
    void packetizerWraps();
};

void TestRtpAudioCodec::parsesPackets_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("payloadType");
    QTest::addColumn<int>("payloadOffset");

    // First byte 0x80: version 2 with no padding, extension or CSRCs; payload type 0 and sequence
    // 1 follow.
    const QByteArray header = QByteArray::fromHex("80000001000000a0deadbeef");
    // A bare header is a valid packet whose payload is empty, starting at byte 12.
    QTest::newRow("bare 12-byte header: empty payload") << header << true << 0 << 12;
    // 0x88 sets the marker bit on top of payload type 8; only the 8 is reported.
    QTest::newRow("marker bit ignored") << QByteArray::fromHex("8088000100000000000000017f7f") << true << 8 << 12;
    // Anything shorter than the 12-byte fixed header is rejected.
    QTest::newRow("11 bytes") << header.left(11) << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
    // The top two bits give the version: 0x40 is 1 and 0xc0 is 3, and both are refused.
    QTest::newRow("version 1") << QByteArray::fromHex("40000001000000a0deadbeef00") << false << 0 << 0;
    QTest::newRow("version 3") << QByteArray::fromHex("c0000001000000a0deadbeef00") << false << 0 << 0;
    // CSRC count 2 and an extension of one word: 12 + 8 + 4 + 4 = 28.
    QByteArray csrcAndExtension = QByteArray::fromHex("9200000100000000000000000000000100000002beef0001cafef00d");
    // 0x92 means an extension plus 2 CSRCs: 12 header + 8 CSRC + 4 extension header + 4 for its
    // one word = 28.
    QTest::newRow("two CSRCs, one-word extension") << (csrcAndExtension + "ab") << true << 0 << 28;
    QTest::newRow("extension that ends exactly at the end") << csrcAndExtension << true << 0 << 28;
    // At 27 bytes the extension's single word no longer fits.
    QTest::newRow("extension word overruns") << csrcAndExtension.left(27) << false << 0 << 0;
    // At 23 bytes even the 4-byte extension header, which would end at 24, is cut.
    QTest::newRow("extension header itself cut") << csrcAndExtension.left(23) << false << 0 << 0;
    // An extension length of 0xffff words claims 262140 bytes, far beyond the packet.
    QTest::newRow("extension length 0xffff") << QByteArray::fromHex("90000001000000000000000abeefffff") << false << 0 << 0;
    // 0x8f claims 15 CSRCs, which needs 60 bytes after the header.
    QTest::newRow("15 CSRCs claimed, none there") << QByteArray::fromHex("8f000001000000000000000a") << false << 0 << 0;
    // Here the 60 CSRC bytes are present, but the extension header the 0x9f flag promises is not.
    QTest::newRow("15 CSRCs and an extension claimed")
        << (QByteArray::fromHex("9f000001000000000000000a") + QByteArray(60, '\0')) << false << 0 << 0;
    // Payload type 127 is not validated; it parses and is passed on.
    QTest::newRow("unknown payload type is kept") << (QByteArray::fromHex("807f0001000000000000000a") + "xy") << true
                                                  << 127 << 12;
    // With the padding bit (0xa0) set, the trailing bytes, including the count 0x02, stay in the
    // payload.
    QTest::newRow("padding flag: tail kept") << (QByteArray::fromHex("a0000001000000000000000a") + "ab\x02") << true
                                             << 0 << 12;
}

void TestRtpAudioCodec::parsesPackets()
{
    QFETCH(QByteArray, packet);
    QFETCH(bool, parses);
    QFETCH(int, payloadOffset);
    const auto parsed = parseRtpPacket(packet);
    QCOMPARE(parsed.has_value(), parses);
    if (parses) {
        QTEST(parsed->payloadType, "payloadType");
        // The payload must be exactly the packet's tail from the computed offset.
        QCOMPARE(parsed->payload.toByteArray(), packet.mid(payloadOffset));
    }
}

// ITU-T G.711 table values (the decoder's output for a code).
void TestRtpAudioCodec::ulawDecodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("sample");
    QTest::newRow("0x00 loudest negative") << 0x00 << -32124;
    QTest::newRow("0x0F") << 0x0F << -16764;
    QTest::newRow("0x70") << 0x70 << -120;
    QTest::newRow("0x7E") << 0x7E << -8;
    // 0x7F decodes to 0 just like 0xFF, which is why the round-trip test skips it.
    QTest::newRow("0x7F negative zero") << 0x7F << 0;
    QTest::newRow("0x80 loudest positive") << 0x80 << 32124;
    QTest::newRow("0xCE") << 0xCE << 988;
    QTest::newRow("0xF2") << 0xF2 << 104;
    QTest::newRow("0xFF zero") << 0xFF << 0;
}

void TestRtpAudioCodec::ulawDecodes()
{
    QFETCH(int, code);
    QTEST(int(decodeUlawSample(std::uint8_t(code))), "sample");
}

void TestRtpAudioCodec::alawDecodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("sample");
    // In A-law, code 0x00 is not silence; it decodes to −5504.
    QTest::newRow("0x00") << 0x00 << -5504;
    QTest::newRow("0x2A loudest negative") << 0x2A << -32256;
    QTest::newRow("0x55 smallest negative") << 0x55 << -8;
    QTest::newRow("0x80") << 0x80 << 5504;
    QTest::newRow("0xAA loudest positive") << 0xAA << 32256;
    QTest::newRow("0xD5 smallest positive") << 0xD5 << 8;
    QTest::newRow("0xD4 second segment-0 step") << 0xD4 << 24;
    QTest::newRow("0xC5 segment 1") << 0xC5 << 264;
}

void TestRtpAudioCodec::alawDecodes()
{
    QFETCH(int, code);
    QTEST(int(decodeAlawSample(std::uint8_t(code))), "sample");
}

void TestRtpAudioCodec::ulawEncodes_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("code");
    QTest::newRow("0") << 0 << 0xFF;
    QTest::newRow("32767") << 32767 << 0x80;
    QTest::newRow("-32768") << -32768 << 0x00;
    // Magnitudes from the 32635 clip level up all share the loudest positive code 0x80.
    QTest::newRow("clip at 32635") << 32635 << 0x80;
    QTest::newRow("1000") << 1000 << 0xCE;
    // −1000 differs from +1000 only in the sign bit: 0x4E against 0xCE.
    QTest::newRow("-1000") << -1000 << 0x4E;
    QTest::newRow("100") << 100 << 0xF2;
    // −1 encodes to 0x7F, the negative-side zero, and not to 0xFF.
    QTest::newRow("-1 keeps its sign") << -1 << 0x7F;
    // The loudest negative level is encoded as code 0x00 itself, not replaced by another code.
    QTest::newRow("no zero-code trap: -32124") << -32124 << 0x00;
}

void TestRtpAudioCodec::ulawEncodes()
{
    QFETCH(int, sample);
    QTEST(int(encodeUlawSample(std::int16_t(sample))), "code");
}

void TestRtpAudioCodec::ulawRoundTripsEveryCode()
{
    // Every code but negative zero (0x7F) decodes to a level that encodes
    // back to the same code.
    for (int code = 0; code < 256; ++code) {
        if (code == 0x7F)
            continue;
        // Each decoded level is fed back through the encoder and must return its own code.
        QCOMPARE(int(encodeUlawSample(decodeUlawSample(std::uint8_t(code)))), code);
    }
}

void TestRtpAudioCodec::payloadTypeChoosesTheLaw()
{
    const QByteArray payload("\xD5\xFF", 2);
    // Type 8 is A-law: 0xD5 decodes to 8 and 0xFF to 848.
    QCOMPARE(decodeG711(8, payload), (std::vector<std::int16_t>{8, 848}));
    // Types 0, 18, 96 and 127 all take the μ-law path.
    for (int type : {0, 18, 96, 127})
        QCOMPARE(decodeG711(type, payload), decodeUlaw(payload));
    QCOMPARE(decodeAlaw(payload).size(), std::size_t(2));
}

void TestRtpAudioCodec::pcmBytesAreLittleEndian()
{
    // 0x80 → 32124, 0x00 → −32124 and 0xFF → 0, two bytes per sample, low byte first.
    const QByteArray pcm = decodeG711ToPcm(0, QByteArray("\x80\x00\xFF", 3));
    QCOMPARE(pcm.size(), 6);
    QCOMPARE(qFromLittleEndian<qint16>(pcm.constData()), qint16(32124));
    QCOMPARE(qFromLittleEndian<qint16>(pcm.constData() + 2), qint16(-32124));
    QCOMPARE(qFromLittleEndian<qint16>(pcm.constData() + 4), qint16(0));
    // A-law 0xAA is 32256 = 0x7E00, stored low byte first as 00 7e.
    QCOMPARE(decodeG711ToPcm(8, QByteArray("\xAA", 1)), QByteArray::fromHex("007e"));
}

void TestRtpAudioCodec::packetizerHeaderAndCounters()
{
    // Only the SSRC is given; the first header shows that sequence and timestamp start at 0.
    RtpPacketizer packetizer(0xA1B2C3D4);
    std::array<std::int16_t, 160> frame{};
    frame[0] = 32767;
    const QByteArray first = packetizer.packetize(frame);
    // 12 header bytes + 160 one-byte samples = 172.
    QCOMPARE(first.size(), 172);
    QCOMPARE(first.left(12), QByteArray::fromHex("8000000000000000a1b2c3d4"));
    // The samples are μ-law coded: 32767 becomes 0x80 and 0 becomes 0xFF.
    QCOMPARE(quint8(first.at(12)), quint8(0x80));
    QCOMPARE(quint8(first.at(13)), quint8(0xFF));
    const QByteArray second = packetizer.packetize(frame);
    // The second packet has sequence 1 and timestamp 0xa0 = 160, one frame's sample count later.
    QCOMPARE(second.left(12), QByteArray::fromHex("80000001000000a0a1b2c3d4"));
    // What we send is what we parse.
    const auto parsed = parseRtpPacket(second);
    QVERIFY(parsed);
    QCOMPARE(parsed->payloadType, 0);
    QCOMPARE(parsed->payload.size(), 160);
}

void TestRtpAudioCodec::packetizerWraps()
{
    // Arguments are SSRC, starting sequence and starting timestamp, placed just below their wrap
    // points.
    RtpPacketizer packetizer(1, 65535, 0xFFFFFF00);
    const std::array<std::int16_t, 160> frame{};
    const QByteArray last = packetizer.packetize(frame);
    QCOMPARE(qFromBigEndian<quint16>(last.constData() + 2), quint16(65535));
    // After sequence 65535 is sent, the next sequence wraps to 0.
    QCOMPARE(packetizer.sequence(), quint16(0));
    QCOMPARE(packetizer.timestamp(), quint32(0xFFFFFF00u + 160u));
    // A 100-sample frame advances the timestamp by 100, not by a fixed 160.
    packetizer.packetize(std::span<const std::int16_t>(frame).first(100));
    QCOMPARE(packetizer.sequence(), quint16(1));
    // 0xFFFFFF00 + 160 + 100 = 2^32 + 4, which wraps to 4.
    QCOMPARE(packetizer.timestamp(), quint32(4)); // wrapped past 2^32
}

QTEST_GUILESS_MAIN(TestRtpAudioCodec)
#include "tst_rtp_audio_codec.moc"
