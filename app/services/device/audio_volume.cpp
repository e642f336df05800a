/*
 * Controls the sound server's speaker and microphone levels by running pactl commands through the
 * backend, with the pactl helpers building each command's arguments and parsing its output. One
 * shared instance owns the backend and remembers, per endpoint, whether a volume read ever
 * succeeded. Each coroutine checks a QPointer after every await, so an instance destroyed
 * meanwhile is never touched again. Both writes emit changed when they finish, whether or not the
 * command succeeded, so views can read the level again.
 */
#include "services/device/audio_volume.h"

#include <QPointer>

#include <algorithm>

namespace tamsorel {

AudioVolume &AudioVolume::instance()
{
    static AudioVolume volume(std::make_unique<PactlAudioVolumeBackend>());
    return volume;
}

AudioVolume::AudioVolume(std::unique_ptr<PactlAudioVolumeBackend> backend, QObject *parent)
    : QObject(parent), m_backend(std::move(backend))
{
}

AudioVolume::~AudioVolume() = default;

bool AudioVolume::isInstalled() const
{
    return m_backend->isInstalled();
}

bool AudioVolume::isKnownAvailable() const
{
    // An endpoint that was never probed counts as unavailable, so this stays false until some
    // isAvailable call has answered true.
    return m_available[0].value_or(false) || m_available[1].value_or(false);
}

QCoro::Task<bool> AudioVolume::isAvailable(AudioEndpoint endpoint)
{
    // Only the cached answer is read through this reference; after the await the entry is indexed
    // again, and only once the QPointer shows the object still exists.
    std::optional<bool> &known = m_available[int(endpoint)];
    if (known)
        co_return *known;
    // A missing tool is remembered as false without running any command.
    if (!isInstalled()) {
        known = false;
        co_return false;
    }
    QPointer<AudioVolume> self(this);
    // An endpoint counts as available when its volume read gives a parsed number.
    const std::optional<int> level = co_await volume(endpoint);
    if (!self)
        co_return false;
    m_available[int(endpoint)] = level.has_value();
    co_return level.has_value();
}

QCoro::Task<std::optional<int>> AudioVolume::volume(AudioEndpoint endpoint)
{
    const QStringList arguments = pactl::readVolume(endpoint);
    const std::optional<QString> output = co_await m_backend->run(arguments);
    // A failed command and unparsable output both give none.
    co_return output ? pactl::parseVolume(*output) : std::nullopt;
}

QCoro::Task<bool> AudioVolume::muted(AudioEndpoint endpoint)
{
    const QStringList arguments = pactl::readMute(endpoint);
    const std::optional<QString> output = co_await m_backend->run(arguments);
    // An unreadable mute state counts as not muted, so setVolume then skips the unmute.
    co_return output ? pactl::parseMute(*output).value_or(false) : false;
}

QCoro::Task<bool> AudioVolume::setVolume(int percent, AudioEndpoint endpoint)
{
    QPointer<AudioVolume> self(this);
    // For example 130 is written as 100 and -5 as 0.
    const int level = std::clamp(percent, 0, 100);
    const QStringList arguments = pactl::writeVolume(endpoint, level);
    const bool written = (co_await m_backend->run(arguments)).has_value();
    if (!self)
        co_return written;
    // Raising the level of a muted speaker means the user wants to hear it.
    if (written && level > 0) {
        // The unmute step runs only after a successful write of a level above 0, and its result is
        // ignored: the returned value reports the volume write alone.
        const bool wasMuted = co_await muted(endpoint);
        if (!self)
            co_return written;
        if (wasMuted) {
            const QStringList unmute = pactl::writeMute(endpoint, false);
            co_await m_backend->run(unmute);
            if (!self)
                co_return written;
        }
    }
    // Also emitted when the write failed.
    Q_EMIT changed(endpoint);
    co_return written;
}

QCoro::Task<bool> AudioVolume::setMuted(bool muted, AudioEndpoint endpoint)
{
    QPointer<AudioVolume> self(this);
    const QStringList arguments = pactl::writeMute(endpoint, muted);
    const bool written = (co_await m_backend->run(arguments)).has_value();
    // Emitted only while the object still exists.
    if (self)
        Q_EMIT changed(endpoint);
    co_return written;
}

} // namespace tamsorel
