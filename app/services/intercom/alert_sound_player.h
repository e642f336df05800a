#pragma once

#include "services/platform/audio_player.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace tamsorel {

// Loops the alert tone a remote command asked for until it is stopped, or
// for ten minutes at most, so a forgotten alert does not sound all night.
// Sound problems never reach the caller: without a speaker it is silent.
class AlertSoundPlayer final : public QObject {
    Q_OBJECT
public:
    explicit AlertSoundPlayer(AudioPlayerFactory createPlayer,
                              std::chrono::milliseconds limit = std::chrono::minutes(10), QObject *parent = nullptr);
    ~AlertSoundPlayer() override;

    // Nothing when that sound is already playing; another sound replaces it.
    void start(const QString &soundId);
    void stop();
    // Lets the audio player go; nothing plays after this.
    void dispose();

    std::optional<QString> playingSoundId() const { return m_soundId; }

private:
    void replay();

    AudioPlayerFactory m_createPlayer;
    std::unique_ptr<AudioPlayer> m_player;
    std::optional<QString> m_soundId;
    QByteArray m_wav;
    QTimer m_limit;
    bool m_disposed = false;
};

} // namespace tamsorel
