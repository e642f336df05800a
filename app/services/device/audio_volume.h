#pragma once

#include "services/device/pactl_audio_volume_backend.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <memory>
#include <optional>

namespace tamsorel {

// The panel's speaker and microphone levels on the sound server. Every
// failure is absorbed: reads answer none (or not muted), writes false.
class AudioVolume final : public QObject {
    Q_OBJECT
public:
    static AudioVolume &instance();

    explicit AudioVolume(std::unique_ptr<PactlAudioVolumeBackend> backend, QObject *parent = nullptr);
    ~AudioVolume() override;

    // Whether the tool is there at all.
    bool isInstalled() const;
    // Whether an endpoint answered when last asked: the entry asks at start,
    // and the settings screen offers its controls on this without waiting.
    bool isKnownAvailable() const;
    // Whether the endpoint can be read; answered once and remembered.
    QCoro::Task<bool> isAvailable(AudioEndpoint endpoint);

    QCoro::Task<std::optional<int>> volume(AudioEndpoint endpoint);
    QCoro::Task<bool> muted(AudioEndpoint endpoint);
    // Clamped to 0 ... 100; a level above 0 unmutes a muted endpoint.
    QCoro::Task<bool> setVolume(int percent, AudioEndpoint endpoint);
    QCoro::Task<bool> setMuted(bool muted, AudioEndpoint endpoint);

Q_SIGNALS:
    void changed(AudioEndpoint endpoint);

private:
    std::unique_ptr<PactlAudioVolumeBackend> m_backend;
    std::optional<bool> m_available[2];
};

} // namespace tamsorel
