#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <QElapsedTimer>

namespace tamsorel::testing {

// A PulseAudio server of the test's own: its own runtime directory, one null
// sink and a socket that only this process is pointed at through
// PULSE_SERVER. The system's sound service is never touched. In loopback the
// sink's monitor is the default source, so what is played can be captured
// again; otherwise a silent null source stands in for a microphone.
class PrivateSoundServer {
public:
    enum class Microphone { Loopback, Silent };

    explicit PrivateSoundServer(Microphone microphone = Microphone::Loopback)
    {
        if (!m_dir.isValid() || QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
            return;
        m_socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QString script = QStringLiteral("load-module module-null-sink sink_name=panel\n"
                                        "load-module module-native-protocol-unix auth-anonymous=1 socket=")
            + m_socket + u'\n';
        if (microphone == Microphone::Silent)
            script += QStringLiteral("load-module module-null-source source_name=microphone\n"
                                     "set-default-source microphone\n");
        QFile scriptFile(m_dir.filePath(QStringLiteral("server.pa")));
        if (!scriptFile.open(QIODevice::WriteOnly))
            return;
        scriptFile.write(script.toUtf8());
        scriptFile.close();
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("-F"), scriptFile.fileName(), QStringLiteral("--log-target=stderr")});
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(m_socket) && waited.elapsed() < 10000 && m_process.state() != QProcess::NotRunning)
            QThread::msleep(20);
        m_running = QFile::exists(m_socket);
    }

    ~PrivateSoundServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool isRunning() const { return m_running; }
    QString log() { return QString::fromLocal8Bit(m_process.readAll()); }
    // What PULSE_SERVER must say for clients to find this server.
    QString address() const { return QStringLiteral("unix:") + m_socket; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    bool m_running = false;
};

} // namespace tamsorel::testing
