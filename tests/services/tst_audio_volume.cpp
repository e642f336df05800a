/*
 * Tests the volume service at three levels: pactl argument lists and output parsers on fixed text,
 * PactlAudioVolumeBackend against fake pactl scripts that hang or fail, and AudioVolume against a
 * PulseAudio started privately. QtTest runs the slots in declaration order, so startServer runs
 * before readsAndWritesTheRealServer; it sets PULSE_SERVER, which that test checks and
 * cleanupTestCase clears before the server is stopped. LatestValueWriter coalescing and the
 * speaker test chirp are checked on their own.
 */
#include "services/device/audio_volume.h"
#include "services/device/latest_value_writer.h"
#include "services/device/pactl_audio_volume_backend.h"
#include "services/device/speaker_test_chirp.h"
#include "task_runner.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// A private PulseAudio with a null speaker and a null microphone, reached
// only through its own socket: the machine's sound server is never touched.
class PrivateSoundServer {
public:
    bool start()
    {
        // Without a temporary directory there is no place for the socket, home or log.
        if (!m_dir.isValid())
            return false;
        const QString dir = m_dir.path();
        QDir().mkpath(dir + QStringLiteral("/home"));
        m_socket = dir + QStringLiteral("/native");
        // A fresh environment holding only PATH, with HOME and XDG_RUNTIME_DIR inside the
        // temporary directory, keeps the server away from the user's own settings and runtime
        // files.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("HOME"), dir + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(dir);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(dir + QStringLiteral("/log"));
        // The server loads a null sink named panel_speaker and a null source named panel_mic and
        // listens on m_socket with anonymous access; --exit-idle-time=-1 keeps it from quitting
        // between tests.
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--disable-shm=yes"), QStringLiteral("--use-pid-file=no"),
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=panel_speaker"),
                         QStringLiteral("-L"), QStringLiteral("module-null-source source_name=panel_mic"),
                         QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        // The socket appears some time after the process starts, so it is polled every 50 ms for
        // up to 10 seconds, ending early if the process exits.
        while (!QFile::exists(m_socket) && clock.elapsed() < 10000 && m_process.state() == QProcess::Running)
            QTest::qWait(50);
        return QFile::exists(m_socket);
    }

    // In the unix: form that PULSE_SERVER takes.
    QString server() const { return QStringLiteral("unix:") + m_socket; }

    // Asks the server to exit, kills it after three seconds, then waits again so the process has
    // ended before the temporary directory is removed.
    ~PrivateSoundServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
};

// Writes script after a shell line into an owner-executable file named pactl in dir and returns
// its path, ready to pass to PactlAudioVolumeBackend.
QString fakePactl(const QTemporaryDir &dir, const QByteArray &script)
{
    const QString path = dir.filePath(QStringLiteral("pactl"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + script);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestAudioVolume : public QObject {
    Q_OBJECT
private:
    // Kept across slots so the server started in startServer lives until cleanupTestCase.
    std::unique_ptr<PrivateSoundServer> m_server;

private Q_SLOTS:
    void commandLines()
    {
        // Output maps to the default sink and Input to the default source; volume is written as a
        // percent and mute as 1 or 0.
        QCOMPARE(pactl::readVolume(AudioEndpoint::Output), QStringList({"get-sink-volume", "@DEFAULT_SINK@"}));
        QCOMPARE(pactl::readMute(AudioEndpoint::Input), QStringList({"get-source-mute", "@DEFAULT_SOURCE@"}));
        QCOMPARE(pactl::writeVolume(AudioEndpoint::Input, 40), QStringList({"set-source-volume", "@DEFAULT_SOURCE@", "40%"}));
        QCOMPARE(pactl::writeMute(AudioEndpoint::Output, true), QStringList({"set-sink-mute", "@DEFAULT_SINK@", "1"}));
        QCOMPARE(pactl::writeMute(AudioEndpoint::Output, false).last(), QStringLiteral("0"));
    }

    void parsesVolume_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("percent"); // -1: none
        // The first percentage is taken, so differing channels give the first one's value and
        // values above 100 pass through; a figure without a percent sign is not read.
        QTest::newRow("stereo sink") << "Volume: front-left: 22937 /  35% / -27.36 dB,   front-right: 22937 /  35% / -27.36 dB" << 35;
        QTest::newRow("first of differing channels") << "front-left: 1 / 80% / x, front-right: 1 / 20%" << 80;
        QTest::newRow("above 100") << "mono: 98304 / 150% / 10.57 dB" << 150;
        QTest::newRow("no percent sign") << "Volume: front-left: 65536 / 100 / 0.00 dB" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("error text") << "Connection failure: Connection refused" << -1;
    }
    void parsesVolume()
    {
        QFETCH(QString, output);
        QFETCH(int, percent);
        QCOMPARE(pactl::parseVolume(output).value_or(-1), percent);
    }

    void parsesMute_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("muted"); // -1: none
        // Mute is read as yes or no in any case; any other word gives nothing.
        QTest::newRow("yes") << "Mute: yes\n" << 1;
        QTest::newRow("no") << "Mute: no\n" << 0;
        QTest::newRow("any case") << "mute: YES" << 1;
        QTest::newRow("something else") << "Mute: maybe" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void parsesMute()
    {
        QFETCH(QString, output);
        QFETCH(int, muted);
        const std::optional<bool> parsed = pactl::parseMute(output);
        QCOMPARE(parsed ? int(*parsed) : -1, muted);
    }

    void missingOrHangingProgramGivesNothing()
    {
        AudioVolume missing(std::make_unique<PactlAudioVolumeBackend>(QStringLiteral("/nonexistent/pactl")));
        QVERIFY(!missing.isInstalled());
        QVERIFY(!run(missing.isAvailable(AudioEndpoint::Output)));
        QCOMPARE(run(missing.volume(AudioEndpoint::Output)), std::optional<int>());
        QVERIFY(!run(missing.setVolume(30, AudioEndpoint::Output)));

        QTemporaryDir dir;
        const QString hanging = fakePactl(dir, "exec sleep 30\n");
        // The backend's 300 ms timeout must cut off the 30-second sleep well inside the 3-second
        // bound.
        AudioVolume stuck(std::make_unique<PactlAudioVolumeBackend>(hanging, 300ms));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run(stuck.volume(AudioEndpoint::Output)), std::optional<int>());
        QVERIFY(clock.elapsed() < 3000);

        QTemporaryDir failing;
        // A non-zero exit status discards the output even though it prints a percentage.
        AudioVolume refused(std::make_unique<PactlAudioVolumeBackend>(fakePactl(failing, "echo '50%'\nexit 1\n")));
        QCOMPARE(run(refused.volume(AudioEndpoint::Output)), std::optional<int>());
        QVERIFY(!run(refused.muted(AudioEndpoint::Output)));
    }

    void writesAreCoalescedToTheNewest()
    {
        QList<int> written;
        // Each write records its value and then takes 30 ms, so values submitted meanwhile must
        // wait.
        LatestValueWriter writer([&written](int value) -> QCoro::Task<bool> {
            written.append(value);
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(30);
            co_await wait;
            co_return true;
        });
        QSignalSpy settled(&writer, &LatestValueWriter::settled);
        // All 21 values arrive while the write of 0 runs; each replaces the one waiting, so only
        // 100 is written next and settled fires once, when nothing is left.
        for (int value = 0; value <= 100; value += 5)
            writer.submit(value);
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(written, QList<int>({0, 100}));
        // 40 starts a write at once and 45 waits behind it, so both are written.
        writer.submit(40);
        writer.submit(45);
        QTRY_COMPARE(settled.size(), 2);
        QCOMPARE(written, QList<int>({0, 100, 40, 45}));
    }

    void chirpIsTheTwoTone()
    {
        const QList<qint16> samples = speakerTestSamples();
        QCOMPARE(samples.size(), 24255);
        QCOMPARE(samples.first(), qint16(0));
        qint16 peak = 0;
        for (qint16 sample : samples)
            peak = std::max<qint16>(peak, sample);
        QVERIFY(peak > 29000 && peak <= 29491);
        // A 44-byte header plus 2 bytes for each of the 24255 samples: 44 + 48510 = 48554 bytes.
        QCOMPARE(speakerTestWav().size(), 44 + 2 * 24255);
    }

    // A real sound server from here on.
    void startServer()
    {
        m_server = std::make_unique<PrivateSoundServer>();
        // Where pulseaudio cannot start, only this slot is skipped; PULSE_SERVER stays unset, and
        // the real-server test skips itself.
        if (!m_server->start())
            QSKIP("PulseAudio could not be started here; the volume tests against a real server are skipped");
        // pactl processes started later inherit this variable and talk to the private server, not
        // the machine's own.
        qputenv("PULSE_SERVER", m_server->server().toUtf8());
    }

    void readsAndWritesTheRealServer()
    {
        // Needed because a skipped startServer does not stop the later slots from running.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("no private sound server");
        AudioVolume volume(std::make_unique<PactlAudioVolumeBackend>());
        QVERIFY(run(volume.isAvailable(AudioEndpoint::Output)));
        QVERIFY(run(volume.isAvailable(AudioEndpoint::Input)));
        QVERIFY(run(volume.setVolume(35, AudioEndpoint::Output)));
        QCOMPARE(run(volume.volume(AudioEndpoint::Output)), std::optional<int>(35));
        QVERIFY(run(volume.setVolume(250, AudioEndpoint::Input)));
        // A request of 250 on the input reads back as 100.
        QCOMPARE(run(volume.volume(AudioEndpoint::Input)), std::optional<int>(100));

        // 0 % leaves a muted speaker muted; 10 % unmutes it.
        QVERIFY(run(volume.setMuted(true, AudioEndpoint::Output)));
        QVERIFY(run(volume.muted(AudioEndpoint::Output)));
        QVERIFY(run(volume.setVolume(0, AudioEndpoint::Output)));
        QVERIFY(run(volume.muted(AudioEndpoint::Output)));
        QVERIFY(run(volume.setVolume(10, AudioEndpoint::Output)));
        QVERIFY(!run(volume.muted(AudioEndpoint::Output)));
        QCOMPARE(run(volume.volume(AudioEndpoint::Output)), std::optional<int>(10));
    }

    void cleanupTestCase()
    {
        // Cleared before the server goes, so nothing started later points at a socket that no
        // longer exists.
        qunsetenv("PULSE_SERVER");
        m_server.reset();
    }
};

QTEST_GUILESS_MAIN(TestAudioVolume)
#include "tst_audio_volume.moc"
