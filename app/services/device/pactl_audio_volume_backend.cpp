/*
 * Builds the sound server tool's argument lists for the default sink or source, reads volume and
 * mute out of its answers, and runs the tool as a child process. A caller pairs a builder from
 * pactl with run() and hands the output text to the matching parser. run() answers none on every
 * failure path, so a parser only sees the standard output of a run that exited with code 0.
 */
#include "services/device/pactl_audio_volume_backend.h"

#include <QCoro/QCoroProcess>

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

namespace tamsorel {

namespace pactl {

namespace {
QString target(AudioEndpoint endpoint)
{
    return endpoint == AudioEndpoint::Output ? QStringLiteral("@DEFAULT_SINK@") : QStringLiteral("@DEFAULT_SOURCE@");
}

QString command(const char *verb, AudioEndpoint endpoint, const char *what)
{
    // The verb and suffix wrap the endpoint part: "get", Output, "-volume" gives
    // "get-sink-volume", and "set", Input, "-mute" gives "set-source-mute".
    return QLatin1StringView(verb) +
           (endpoint == AudioEndpoint::Output ? QStringLiteral("-sink") : QStringLiteral("-source")) +
           QLatin1StringView(what);
}
} // namespace

QStringList readVolume(AudioEndpoint endpoint)
{
    return {command("get", endpoint, "-volume"), target(endpoint)};
}

QStringList readMute(AudioEndpoint endpoint)
{
    return {command("get", endpoint, "-mute"), target(endpoint)};
}

QStringList writeVolume(AudioEndpoint endpoint, int percent)
{
    return {command("set", endpoint, "-volume"), target(endpoint), QString::number(percent) + u'%'};
}

QStringList writeMute(AudioEndpoint endpoint, bool muted)
{
    return {command("set", endpoint, "-mute"), target(endpoint), muted ? QStringLiteral("1") : QStringLiteral("0")};
}

std::optional<int> parseVolume(const QString &output)
{
    // Only the first match counts: in "a 50% b 70%" the answer is 50.
    static const QRegularExpression percent(QStringLiteral("(\\d+)%"));
    const QRegularExpressionMatch match = percent.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    // A run of digits too long for an int makes toInt fail, which answers none rather than a
    // wrapped number.
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> parseMute(const QString &output)
{
    static const QRegularExpression mute(QStringLiteral("Mute:\\s*(yes|no)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = mute.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

} // namespace pactl

PactlAudioVolumeBackend::PactlAudioVolumeBackend(QString program, std::chrono::milliseconds timeout)
    : m_program(std::move(program)), m_timeout(timeout)
{
}

bool PactlAudioVolumeBackend::isInstalled() const
{
    // A name with a slash is taken as a path and must be an executable file; a bare name is looked
    // up on the search path.
    if (m_program.contains(u'/'))
        return QFileInfo(m_program).isExecutable();
    return !QStandardPaths::findExecutable(m_program).isEmpty();
}

QCoro::Task<std::optional<QString>> PactlAudioVolumeBackend::run(QStringList arguments) const
{
    // The process outlives nothing: it is killed on a time-out and deleted
    // with this frame.
    // A missing program never reports "started": answer at once.
    if (!isInstalled())
        co_return std::nullopt;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const QString program = m_program;
    const std::chrono::milliseconds timeout = m_timeout;
    const bool started = co_await qCoro(process.get()).start(program, arguments, QIODevice::ReadOnly, timeout);
    if (!started)
        co_return std::nullopt;
    const bool finished = co_await qCoro(process.get()).waitForFinished(timeout);
    if (!finished) {
        process->kill();
        // The killed process gets up to 500 ms to end before the unique_ptr deletes the QProcess
        // when this frame returns.
        process->waitForFinished(500);
        co_return std::nullopt;
    }
    // A crash and a non-zero exit code both answer none; standard error is never read.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        co_return std::nullopt;
    co_return QString::fromUtf8(process->readAllStandardOutput());
}

} // namespace tamsorel
