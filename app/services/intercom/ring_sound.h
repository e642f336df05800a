#pragma once

#include "services/platform/audio_player.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace tamsorel {

// The ringtone of a ringing call, looped until it is stopped. The WAV of the
// last ringtone is kept, so the next call of the same door starts at once.
// Sound problems never reach the caller: without a speaker it is silent.
class RingSound final : public QObject {
    Q_OBJECT
public:
    explicit RingSound(AudioPlayerFactory createPlayer, QObject *parent = nullptr);
    ~RingSound() override;

    // Nothing while ringing or for the silent ringtone.
    void start(const QString &ringtoneId);
    void stop();
    // Lets the player go; nothing rings after this.
    void dispose();

    bool isRinging() const { return m_ringing; }

private:
    void replay();

    AudioPlayerFactory m_createPlayer;
    std::unique_ptr<AudioPlayer> m_player;
    QByteArray m_wav;
    QString m_wavId;
    bool m_hasWav = false;
    bool m_ringing = false;
    bool m_disposed = false;
};

} // namespace tamsorel
