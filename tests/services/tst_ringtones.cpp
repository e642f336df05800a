/*
 * Tests the ringtone synthesizer. synthesize returns 16-bit samples for a tone id, and
 * buildRingtoneWav wraps them in a 44-byte RIFF/WAVE header for mono 16-bit PCM at 44100 Hz. The
 * tests check each header field, samples at chosen points in each tone's envelope, the length of
 * every known id, and that unknown, empty or silent ids produce the classic bell's bytes.
 */
#include "services/intercom/ringtones.h"

#include <QTest>
#include <QtEndian>

using namespace tamsorel;

class TestRingtones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wavHeader();
    void samples_data();
    void samples();
    void lengths_data();
    void lengths();
    void unknownIdsRingTheClassicBell();
};

void TestRingtones::wavHeader()
{
    const QByteArray wav = ringtones::buildRingtoneWav(QStringLiteral("classic-bell"));
    // 52920 samples × 2 bytes = 105840 bytes of data, plus the 44-byte header, gives 105884.
    QCOMPARE(wav.size(), 105884);
    const char *at = wav.constData();
    QCOMPARE(QByteArray(at, 4), QByteArray("RIFF"));
    // The RIFF size counts everything after its own 8 bytes: 105884 − 8 = 105876.
    QCOMPARE(qFromLittleEndian<quint32>(at + 4), 105876u);
    QCOMPARE(QByteArray(at + 8, 8), QByteArray("WAVEfmt "));
    // The fmt chunk is 16 bytes long, the plain PCM form.
    QCOMPARE(qFromLittleEndian<quint32>(at + 16), 16u);
    QCOMPARE(qFromLittleEndian<quint16>(at + 20), quint16(1));  // PCM
    QCOMPARE(qFromLittleEndian<quint16>(at + 22), quint16(1));  // mono
    QCOMPARE(qFromLittleEndian<quint32>(at + 24), 44100u);
    // Byte rate = 44100 samples/s × 2 bytes = 88200; block align is 2 bytes and each sample is 16
    // bits.
    QCOMPARE(qFromLittleEndian<quint32>(at + 28), 88200u);
    QCOMPARE(qFromLittleEndian<quint16>(at + 32), quint16(2));
    QCOMPARE(qFromLittleEndian<quint16>(at + 34), quint16(16));
    QCOMPARE(QByteArray(at + 36, 4), QByteArray("data"));
    // The data chunk size equals the sample bytes, 52920 × 2.
    QCOMPARE(qFromLittleEndian<quint32>(at + 40), 105840u);
    // Sample 441 (10 ms into the attack) as it lies in the file.
    QCOMPARE(qFromLittleEndian<qint16>(at + 44 + 2 * 441), qint16(6233));
}

// Values worked out from the tone tables by hand: amplitude
// gain / 0.18 × 0.6 × 32767 times the sine times the envelope.
void TestRingtones::samples_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("sample");
    // The first sample of the bell is exactly 0.
    QTest::newRow("bell starts at zero") << "classic-bell" << 0 << 0;
    QTest::newRow("bell, a third into its attack") << "classic-bell" << 441 << 6233;
    QTest::newRow("bell held") << "classic-bell" << 4420 << 16812;
    QTest::newRow("bell half released") << "classic-bell" << 14553 << -5778;
    QTest::newRow("bell after its release") << "classic-bell" << 16800 << 0;
    QTest::newRow("alarm at full level before 0.2 s") << "alarm" << 8379 << 14124;
    // 9261 samples is 0.21 s, just past the 0.2 s point where the first alarm tone stops; 8379 is
    // 0.19 s, still at full level.
    QTest::newRow("alarm silent right after 0.2 s") << "alarm" << 9261 << 0;
    QTest::newRow("alarm's second tone attacking") << "alarm" << 13330 << -4034;
    QTest::newRow("alarm's second tone held") << "alarm" << 21609 << -22853;
    // At 9000 both ding-dong tones sound, so their samples add; by 9500 only the second remains.
    QTest::newRow("ding-dong tones overlap and add") << "ding-dong" << 9000 << -6574;
    QTest::newRow("ding-dong, the dong alone left") << "ding-dong" << 9500 << 12239;
}

void TestRingtones::samples()
{
    QFETCH(QString, id);
    QFETCH(int, index);
    // synthesize is called afresh for each row and indexed directly.
    QTEST(int(ringtones::synthesize(id).at(index)), "sample");
}

void TestRingtones::lengths_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("samples");
    // Lengths at 44100 Hz: 52920 is 1.2 s, 70560 is 1.6 s, 39690 is 0.9 s and 79380 is 1.8 s.
    QTest::newRow("classic-bell") << "classic-bell" << 52920;
    QTest::newRow("ding-dong") << "ding-dong" << 70560;
    QTest::newRow("trill") << "trill" << 39690;
    QTest::newRow("soft-chime") << "soft-chime" << 79380;
    QTest::newRow("alarm") << "alarm" << 39690;
}

void TestRingtones::lengths()
{
    QFETCH(QString, id);
    const QList<qint16> samples = ringtones::synthesize(id);
    QTEST(int(samples.size()), "samples");
    // Guards against a tone of the right length that is entirely silence.
    QVERIFY(std::any_of(samples.begin(), samples.end(), [](qint16 sample) { return sample != 0; }));
}

void TestRingtones::unknownIdsRingTheClassicBell()
{
    const QByteArray bell = ringtones::buildRingtoneWav(QStringLiteral("classic-bell"));
    // An unknown id and an empty id both give byte-for-byte the bell file.
    QCOMPARE(ringtones::buildRingtoneWav(QStringLiteral("fanfare")), bell);
    QCOMPARE(ringtones::buildRingtoneWav(QString()), bell);
    // Silent for intercom rings only; asked for as a sound it is the bell.
    QVERIFY(ringtones::isSilentRingtone(QStringLiteral("none")));
    QVERIFY(!ringtones::isSilentRingtone(QStringLiteral("classic-bell")));
    QCOMPARE(ringtones::buildRingtoneWav(QStringLiteral("none")), bell);
}

QTEST_GUILESS_MAIN(TestRingtones)
#include "tst_ringtones.moc"
