#include "alert_sound_player.h"

#include "services/intercom/ringtones.h"

namespace tamsorel {

AlertSoundPlayer::AlertSoundPlayer(AudioPlayerFactory createPlayer, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent), m_createPlayer(std::move(createPlayer))
{
    m_limit.setSingleShot(true);
    m_limit.setInterval(limit);
    connect(&m_limit, &QTimer::timeout, this, &AlertSoundPlayer::stop);
}

AlertSoundPlayer::~AlertSoundPlayer()
{
    dispose();
}

void AlertSoundPlayer::start(const QString &soundId)
{
    if (m_disposed || m_soundId == soundId)
        return;
    stop();
    if (!m_player && m_createPlayer) {
        m_player = m_createPlayer();
        // Queued: a player that finishes at once must not recurse into itself.
        if (m_player)
            connect(m_player.get(), &AudioPlayer::completed, this, &AlertSoundPlayer::replay, Qt::QueuedConnection);
    }
    m_soundId = soundId;
    // The silent ringtone is no alert: an unknown id, "none" included,
    // sounds as the classic bell.
    m_wav = ringtones::buildRingtoneWav(soundId);
    if (m_player)
        m_player->playWav(m_wav);
    m_limit.start();
}

void AlertSoundPlayer::stop()
{
    m_limit.stop();
    if (!m_soundId)
        return;
    m_soundId.reset();
    if (m_player)
        m_player->stop();
}

void AlertSoundPlayer::dispose()
{
    m_limit.stop();
    m_soundId.reset();
    m_disposed = true;
    m_player.reset();
}

void AlertSoundPlayer::replay()
{
    if (m_soundId && m_player)
        m_player->playWav(m_wav);
}

} // namespace tamsorel
