#pragma once

#include "services/platform/audio_player.h"

#include <QElapsedTimer>
#include <QList>

#include <memory>

namespace tamsorel::testing {

// What an audio player was asked to play, and when; the test says when a
// sound ends. Players made by one factory share one record.
struct PlayerRecord {
    QList<QByteArray> played;
    QList<qint64> playedAtNs;
    int stops = 0;
    bool playing = false;
    QElapsedTimer clock;

    PlayerRecord() { clock.start(); }
};

class RecordingAudioPlayer final : public AudioPlayer {
public:
    explicit RecordingAudioPlayer(std::shared_ptr<PlayerRecord> record) : m_record(std::move(record)) {}

    void playWav(const QByteArray &wav) override
    {
        m_record->played.append(wav);
        m_record->playedAtNs.append(m_record->clock.nsecsElapsed());
        m_record->playing = true;
    }
    void stop() override
    {
        ++m_record->stops;
        m_record->playing = false;
    }
    void finish()
    {
        m_record->playing = false;
        Q_EMIT completed();
    }

    static AudioPlayerFactory factory(std::shared_ptr<PlayerRecord> record, RecordingAudioPlayer **last = nullptr)
    {
        return [record, last] {
            auto player = std::make_unique<RecordingAudioPlayer>(record);
            if (last)
                *last = player.get();
            return player;
        };
    }

private:
    std::shared_ptr<PlayerRecord> m_record;
};

} // namespace tamsorel::testing
