/*
 * Tests how AlertSoundPlayer loops a ringtone through a replaceable AudioPlayer, with
 * RecordingPlayer recording each play and stop and firing completion on demand. Fixture hands over
 * a factory that counts the players it makes and keeps a raw pointer to the latest, so a test can
 * drive that player after ownership has passed. Replay on completion, stop, the time limit,
 * repeated and replaced sounds, dispose, the no-device case and the generated WAV header are each
 * checked.
 */
#include "media/sink_audio_player.h"
#include "media/wav_format.h"
#include "services/intercom/alert_sound_player.h"
#include "services/intercom/ringtones.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;
using namespace std::chrono_literals;

namespace {

// Records what it was asked to play; the test says when a sound ends.
class RecordingPlayer final : public AudioPlayer {
public:
    QList<QByteArray> played;
    int stops = 0;
    bool playing = false;

    void playWav(const QByteArray &wav) override
    {
        played.append(wav);
        playing = true;
    }
    void stop() override
    {
        ++stops;
        playing = false;
    }
    // Plays the part of a sound ending: clears playing and emits completed, which is what makes
    // AlertSoundPlayer start the sound again.
    void finish()
    {
        playing = false;
        Q_EMIT completed();
    }
};

struct Fixture {
    RecordingPlayer *player = nullptr;
    int created = 0;
    // Declared after player and created, so both are initialised before the factory that writes to
    // them is handed over.
    AlertSoundPlayer alerts;

    explicit Fixture(std::chrono::milliseconds limit = 10min)
        : alerts(
              [this] {
                  ++created;
                  auto made = std::make_unique<RecordingPlayer>();
                  player = made.get();
                  return made;
              },
              limit)
    {
    }
};

// Global because a QtMessageHandler is a plain function with no room for context.
QStringList capturedDebug;

void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only debug lines tagged [audio] are kept, so other logging cannot disturb the exact
    // comparison.
    if (type == QtDebugMsg && message.startsWith(QLatin1String("[audio]")))
        capturedDebug.append(message);
}

} // namespace

class TestAlertSoundPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loopsUntilStopped();
    void sameSoundTwiceIsOneSound();
    void anotherSoundReplacesTheFirst();
    void stopsByItselfAfterItsLimit();
    void disposeLetsThePlayerGo();
    void noDeviceLogsOnceAndStaysSilent();
    void readsOwnWavFiles();
};

void TestAlertSoundPlayer::loopsUntilStopped()
{
    Fixture f;
    // The player is made on the first start, not when AlertSoundPlayer is built.
    QCOMPARE(f.created, 0);
    f.alerts.start(QStringLiteral("alarm"));
    QCOMPARE(f.created, 1);
    QCOMPARE(f.player->played.size(), 1);
    QCOMPARE(f.player->played.first(), ringtones::buildRingtoneWav(QStringLiteral("alarm")));

    f.player->finish();
    // QTRY_COMPARE runs the event loop, so the replay may arrive after finish returns.
    QTRY_COMPARE(f.player->played.size(), 2);
    f.player->finish();
    QTRY_COMPARE(f.player->played.size(), 3);

    f.alerts.stop();
    QCOMPARE(f.player->stops, 1);
    QVERIFY(!f.alerts.playingSoundId());
    // A completion already on its way does not start the sound again.
    f.player->finish();
    QTest::qWait(20);
    QCOMPARE(f.player->played.size(), 3);
}

void TestAlertSoundPlayer::sameSoundTwiceIsOneSound()
{
    Fixture f;
    f.alerts.start(QStringLiteral("trill"));
    f.alerts.start(QStringLiteral("trill"));
    QCOMPARE(f.player->played.size(), 1);
    QCOMPARE(f.player->stops, 0);
}

void TestAlertSoundPlayer::anotherSoundReplacesTheFirst()
{
    Fixture f;
    f.alerts.start(QStringLiteral("trill"));
    f.alerts.start(QStringLiteral("ding-dong"));
    // One player serves both sounds: the first is stopped once and the new WAV is played on it.
    QCOMPARE(f.created, 1);
    QCOMPARE(f.player->stops, 1);
    QCOMPARE(f.player->played.last(), ringtones::buildRingtoneWav(QStringLiteral("ding-dong")));
    QCOMPARE(f.alerts.playingSoundId(), QStringLiteral("ding-dong"));
}

void TestAlertSoundPlayer::stopsByItselfAfterItsLimit()
{
    Fixture f(50ms);
    f.alerts.start(QStringLiteral("alarm"));
    // After 50 ms the limit stops the sound by itself, and a completion arriving later starts
    // nothing.
    QTRY_VERIFY(!f.alerts.playingSoundId());
    QCOMPARE(f.player->stops, 1);
    f.player->finish();
    QTest::qWait(20);
    QCOMPARE(f.player->played.size(), 1);
}

void TestAlertSoundPlayer::disposeLetsThePlayerGo()
{
    Fixture f;
    f.alerts.start(QStringLiteral("alarm"));
    QPointer<AudioPlayer> player(f.player);
    f.alerts.dispose();
    // dispose destroys the player, which the QPointer sees; a later start makes no new one, so
    // created stays 1.
    QVERIFY(!player);
    f.alerts.start(QStringLiteral("alarm"));
    QCOMPARE(f.created, 1);
}

void TestAlertSoundPlayer::noDeviceLogsOnceAndStaysSilent()
{
    capturedDebug.clear();
    // The previous handler is put back after the block, before the captured lines are compared.
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    {
        // Alert and ring players alike: one line for the whole process.
        AlertSoundPlayer alerts([] { return std::make_unique<SinkAudioPlayer>(QAudioDevice()); });
        // A default-constructed QAudioDevice is a null device, so there is no output to play on.
        SinkAudioPlayer ring{QAudioDevice()};
        QSignalSpy completed(&ring, &AudioPlayer::completed);
        QElapsedTimer timer;
        timer.start();
        alerts.start(QStringLiteral("alarm"));
        ring.playWav(ringtones::buildRingtoneWav(QStringLiteral("classic-bell")));
        ring.playWav(ringtones::buildRingtoneWav(QStringLiteral("classic-bell")));
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!ring.isPlaying());
        QTest::qWait(20);
        QCOMPARE(completed.size(), 0);
        alerts.stop();
    }
    qInstallMessageHandler(previous);
    QCOMPARE(capturedDebug, QStringList{QStringLiteral("[audio] No sound output device; sounds stay silent.")});
}

void TestAlertSoundPlayer::readsOwnWavFiles()
{
    const QByteArray wav = ringtones::buildRingtoneWav(QStringLiteral("classic-bell"));
    const auto content = WavContent::parse(wav);
    QVERIFY(content);
    // 16-bit mono at 44100 Hz behind a 44-byte header: 105840 data bytes are 52920 samples, or 1.2
    // seconds.
    QCOMPARE(content->sampleRate, 44100);
    QCOMPARE(content->channels, 1);
    QCOMPARE(content->bitsPerSample, 16);
    QCOMPARE(content->dataOffset, 44);
    QCOMPARE(content->dataBytes, 105840);
    // Thirty bytes is shorter than that header, so parse gives nothing, as it does for plain text.
    QVERIFY(!WavContent::parse(wav.left(30)));
    QVERIFY(!WavContent::parse(QByteArray("not a wav file at all")));
}

QTEST_MAIN(TestAlertSoundPlayer)
#include "tst_alert_sound_player.moc"
