#pragma once

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace tamsorel {

enum class AudioEndpoint { Input, Output };

// The sound server's command lines and what its answers mean.
namespace pactl {
QStringList readVolume(AudioEndpoint endpoint);
QStringList readMute(AudioEndpoint endpoint);
QStringList writeVolume(AudioEndpoint endpoint, int percent);
QStringList writeMute(AudioEndpoint endpoint, bool muted);
// The first "<digits>%" of the output.
std::optional<int> parseVolume(const QString &output);
// "Mute: yes" / "Mute: no" in any case; none for anything else.
std::optional<bool> parseMute(const QString &output);
} // namespace pactl

// Runs the sound server's command-line tool. Every run has a time-out; a
// missing program, a non-zero exit or a time-out answers none.
class PactlAudioVolumeBackend {
public:
    explicit PactlAudioVolumeBackend(QString program = QStringLiteral("pactl"),
                                     std::chrono::milliseconds timeout = std::chrono::seconds(3));

    const QString &program() const { return m_program; }
    // Whether the program can be found at all.
    bool isInstalled() const;

    // The standard output of a successful run.
    QCoro::Task<std::optional<QString>> run(QStringList arguments) const;

private:
    QString m_program;
    std::chrono::milliseconds m_timeout;
};

} // namespace tamsorel
