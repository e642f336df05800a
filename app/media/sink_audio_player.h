#pragma once

#include "services/platform/audio_player.h"

#include <QAudio>
#include <QAudioDevice>

#include <memory>
#include <optional>

class QAudioSink;
class QBuffer;

namespace tamsorel {

// Plays WAV bytes through a Qt Multimedia audio sink fed from memory. The
// sink is opened for each playback and let go at its end, so an idle panel
// holds no sound stream. Without a usable output device it says so once in
// the log and stays silent.
class SinkAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    // No device given: the system's default output, asked for now.
    explicit SinkAudioPlayer(std::optional<QAudioDevice> device = std::nullopt, QObject *parent = nullptr);
    ~SinkAudioPlayer() override;

    void playWav(const QByteArray &wav) override;
    void stop() override;

    bool isPlaying() const { return m_sink != nullptr; }

    static AudioPlayerFactory factory();

private:
    void onStateChanged(QAudio::State state);
    void release();

    QAudioDevice m_device;
    QBuffer *m_buffer = nullptr;
    QAudioSink *m_sink = nullptr;
};

} // namespace tamsorel
