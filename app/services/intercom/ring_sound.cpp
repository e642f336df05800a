/*
 * Plays a ringtone WAV in a loop. start builds or reuses the cached WAV, creates the player on
 * first use and plays it, and each completed signal replays it while the ringing flag holds. stop
 * and dispose clear that flag, so a replay still queued finds it false and does nothing.
 */
#include "services/intercom/ring_sound.h"

#include "services/intercom/ringtones.h"

namespace tamsorel {

RingSound::RingSound(AudioPlayerFactory createPlayer, QObject *parent)
    : QObject(parent), m_createPlayer(std::move(createPlayer))
{
}

RingSound::~RingSound()
{
    dispose();
}

void RingSound::start(const QString &ringtoneId)
{
    if (m_disposed || m_ringing || ringtones::isSilentRingtone(ringtoneId))
        return;
    // Set first, so a failure below can clear it again and a later start may retry.
    m_ringing = true;
    try {
        if (!m_hasWav || m_wavId != ringtoneId) {
            m_wav = ringtones::buildRingtoneWav(ringtoneId);
            m_wavId = ringtoneId;
            m_hasWav = true;
        }
        if (!m_player && m_createPlayer) {
            m_player = m_createPlayer();
            // Queued: a player that finishes at once must not recurse into itself.
            if (m_player)
                connect(m_player.get(), &AudioPlayer::completed, this, &RingSound::replay, Qt::QueuedConnection);
        }
        if (m_player)
            m_player->playWav(m_wav);
    } catch (...) {
        m_ringing = false;
    }
}

void RingSound::stop()
{
    if (!m_ringing)
        return;
    m_ringing = false;
    try {
        if (m_player)
            m_player->stop();
    } catch (...) {
    }
}

void RingSound::dispose()
{
    stop();
    // Set after stop so that every later start returns early; resetting the player destroys it and
    // with it the completed connection.
    m_disposed = true;
    m_player.reset();
}

void RingSound::replay()
{
    if (!m_ringing || !m_player)
        return;
    try {
        m_player->playWav(m_wav);
    } catch (...) {
        m_ringing = false;
    }
}

} // namespace tamsorel
