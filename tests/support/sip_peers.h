/*
 * Starts real SIP peers on free loopback UDP ports. Registrar fills the placeholders of a kamailio
 * configuration template with its port and the shared extension and password, and runs it from a
 * temporary directory. DoorStation writes baresip's config, accounts and contacts into its own
 * temporary directory and takes the registrar's port as its outbound proxy, so it is built from a
 * Registrar's port. Both own a PeerProcess, which stops its child on destruction. The tone helpers
 * read baresip's decoded WAV dump and report how strongly a frequency is present.
 */
#pragma once

// Real SIP software for the intercom tests, on loopback ports of their own:
// Debian's kamailio as the gateway's registrar and proxy, baresip as a door
// station. TAMSOREL_SIP_SUPPORT_DIR names the folder of kamailio.cfg.

#include "task_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tamsorel::testing {

using namespace std::chrono_literals;


// Written into the registrar's configuration and dialled by DoorStation::dialPanel.
inline const QString kPeerExtension = QStringLiteral("201");
inline const QString kPeerPassword = QStringLiteral("s3cret");
// The frequency baresip's ausine source plays, and the one toneLevel is asked about.
inline constexpr double kDoorTone = 440.0;

// Daemons live in sbin, which a user's PATH may lack.
inline QString program(const QString &name)
{
    // Empty if neither search finds the program; starting it then fails and isRunning stays false.
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    // Port 0 lets the system choose an unused port; the socket closes on return, leaving that port
    // for a peer to bind.
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Relative strength of one frequency in 16-bit samples (Goertzel).
inline double toneLevel(const QList<qint16> &samples, double frequency)
{
    if (samples.isEmpty())
        return 0;
    // 8000 is the sample rate, matching auplay_srate in the door station; for 440 Hz the
    // coefficient is 2·cos(0.3456) ≈ 1.88.
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / 8000.0);
    double previous = 0;
    double beforePrevious = 0;
    for (qint16 sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // Divided by the sample count so a longer recording does not score higher for the same tone.
    return std::sqrt(power) / samples.size();
}

inline QList<qint16> samplesOf(const QByteArray &pcm)
{
    QList<qint16> samples;
    // i + 1 < size drops a trailing odd byte; samples are little-endian as in WAV.
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        samples << qFromLittleEndian<qint16>(pcm.constData() + i);
    return samples;
}

// The 16-bit samples of a WAV file's data chunk.
inline QList<qint16> wavSamples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wav = file.readAll();
    const qsizetype data = wav.indexOf("data");
    if (data < 0)
        return {};
    // Skips the 4-byte tag and its 4-byte length; the rest is read as a flat run of samples, one
    // channel under the door station's mono playback.
    return samplesOf(wav.mid(data + 8));
}

class PeerProcess {
public:
    ~PeerProcess() { stop(); }

    void start(const QString &program, const QStringList &arguments, const QString &workingDirectory)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setWorkingDirectory(workingDirectory);
        m_process.start(program, arguments);
        m_process.waitForStarted(5000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        // A peer that ignores terminate for 5 s is killed, then given 2 s to be reaped.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Appends what arrived since the last call to the kept log and returns the whole log, so
    // polling for a line finds it even if an earlier read took it in.
    QString output() { return m_log += QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
    QString m_log;
};

// Kamailio with the registrar configuration of tests/support/sip.
class Registrar {
public:
    Registrar()
    {
        // Chosen before the configuration is written, since @PORT@ in it is how kamailio learns
        // where to listen.
        port = freeUdpPort();
        QFile source(QStringLiteral(TAMSOREL_SIP_SUPPORT_DIR "/kamailio.cfg"));
        source.open(QIODevice::ReadOnly);
        QString config = QString::fromUtf8(source.readAll());
        config.replace(QStringLiteral("@PORT@"), QString::number(port))
            .replace(QStringLiteral("@EXTENSION@"), kPeerExtension)
            .replace(QStringLiteral("@PASSWORD@"), kPeerPassword);
        QFile target(m_dir.filePath(QStringLiteral("kamailio.cfg")));
        target.open(QIODevice::WriteOnly);
        target.write(config.toUtf8());
        target.close();
        // Runs in the foreground logging to stderr, with its runtime and pid files inside the
        // temporary directory.
        m_process.start(program(QStringLiteral("kamailio")),
                        {QStringLiteral("-f"), target.fileName(), QStringLiteral("-DD"), QStringLiteral("-E"),
                         QStringLiteral("-Y"), m_dir.path(), QStringLiteral("-P"),
                         m_dir.filePath(QStringLiteral("kamailio.pid"))},
                        m_dir.path());
    }

    // Up once it answers an OPTIONS at all.
    bool waitUntilUp()
    {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        const QByteArray options = "OPTIONS sip:probe@127.0.0.1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:"
            + QByteArray::number(probe.localPort())
            + ";branch=z9hG4bK-probe\r\nFrom: <sip:probe@127.0.0.1>;tag=p\r\nTo: <sip:probe@127.0.0.1>\r\n"
              "Call-ID: probe\r\nCSeq: 1 OPTIONS\r\nMax-Forwards: 5\r\nContent-Length: 0\r\n\r\n";
        // Up to 50 tries of 100 ms, about 5 s, ending early if kamailio exits; any reply datagram
        // counts.
        for (int attempt = 0; attempt < 50 && m_process.isRunning(); ++attempt) {
            probe.writeDatagram(options, QHostAddress::LocalHost, port);
            testing::pump(100ms);
            if (probe.hasPendingDatagrams())
                return true;
        }
        return false;
    }

    QString output() { return m_process.output(); }

    quint16 port = 0;

private:
    QTemporaryDir m_dir;
    PeerProcess m_process;
};

// Baresip as a door station: G.711 only, a sine tone as its microphone, a
// WAV dump of what it hears, a UDP console to steer it.
class DoorStation {
public:
    explicit DoorStation(quint16 registrarPort) : m_registrarPort(registrarPort)
    {
        sipPort = freeUdpPort();
        consolePort = freeUdpPort();
        // sndfile dumps decoded audio into snd_path, the temporary directory heardAudio searches;
        // playback at 8000 Hz mono matches what toneLevel expects; cons_listen opens the console
        // command writes to.
        const QString config = QStringLiteral(
            "poll_method epoll\n"
            "sip_listen 127.0.0.1:%1\n"
            "call_local_timeout 120\n"
            "call_max_calls 4\n"
            "audio_player alsa,null\n"
            "audio_alert alsa,null\n"
            "audio_source ausine,%2\n"
            "ausrc_srate 48000\n"
            "auplay_srate 8000\n"
            "ausrc_channels 2\n"
            "auplay_channels 1\n"
            "module_path /usr/lib/baresip/modules\n"
            "module g711.so\n"
            "module ausine.so\n"
            "module alsa.so\n"
            "module sndfile.so\n"
            "module cons.so\n"
            "module_tmp account.so\n"
            "module_app menu.so\n"
            "snd_path %3\n"
            "cons_listen 127.0.0.1:%4\n")
                                   .arg(sipPort)
                                   .arg(int(kDoorTone))
                                   .arg(m_dir.path())
                                   .arg(consolePort);
        write(QStringLiteral("config"), config);
        // regint=0 keeps the door from registering; calls go out through the registrar as outbound
        // proxy, offering only PCMU and PCMA.
        write(QStringLiteral("accounts"),
              QStringLiteral("<sip:door@127.0.0.1>;regint=0;audio_codecs=PCMU,PCMA;outbound=\"sip:127.0.0.1:%1\"\n")
                  .arg(m_registrarPort));
        write(QStringLiteral("contacts"), QString());
    }

    void start()
    {
        // Only loopback: baresip would otherwise name the machine's LAN address.
        m_process.start(program(QStringLiteral("baresip")), {QStringLiteral("-f"), m_dir.path(), QStringLiteral("-n"), QStringLiteral("127.0.0.1"), QStringLiteral("-s")}, m_dir.path());
        // Its console takes commands once it says so; a busy machine may
        // take a while.
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms for up to 15 s or until baresip exits, and returns either way without
        // saying which.
        while (!m_process.output().contains(QStringLiteral("baresip is ready.")) && waited.elapsed() < 15000
               && m_process.isRunning())
            testing::pump(50ms);
    }

    void command(const QString &text)
    {
        QUdpSocket console;
        // One newline-terminated datagram per command from a fresh unbound socket; no answer is
        // read, and the pump gives baresip time to act.
        console.writeDatagram((text + u'\n').toUtf8(), QHostAddress::LocalHost, consolePort);
        testing::pump(50ms);
    }

    // Dials through the registrar's port, so the call reaches whatever kamailio has registered as
    // the extension.
    void dialPanel() { command(QStringLiteral("/dial sip:%1@127.0.0.1:%2").arg(kPeerExtension).arg(m_registrarPort)); }

    void quit()
    {
        // Asks baresip to quit over the console and waits 500 ms; stop then terminates or kills it
        // if it still runs.
        command(QStringLiteral("/quit"));
        testing::pump(500ms);
        m_process.stop();
    }

    // What baresip decoded from the panel's RTP.
    QList<qint16> heardAudio() const
    {
        // Only files matching dump-*-dec.wav count; the first in name order is read, and an empty
        // list comes back when none exists.
        const QStringList dumps = QDir(m_dir.path()).entryList({QStringLiteral("dump-*-dec.wav")});
        return dumps.isEmpty() ? QList<qint16>() : wavSamples(m_dir.filePath(dumps.first()));
    }

    QString output() { return m_process.output(); }

    quint16 sipPort = 0;
    quint16 consolePort = 0;

private:
    void write(const QString &name, const QString &text)
    {
        QFile file(m_dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    quint16 m_registrarPort;
    QTemporaryDir m_dir;
    PeerProcess m_process;
};

} // namespace tamsorel::testing
