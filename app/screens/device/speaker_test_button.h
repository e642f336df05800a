#pragma once

#include "services/platform/audio_player.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <memory>

class QPushButton;

namespace tamsorel {

// "Speaker test": plays a short two-tone chirp so the user hears whether
// the speaker works; the button rests while it plays.
class SpeakerTestButton final : public QWidget {
    Q_OBJECT
public:
    explicit SpeakerTestButton(AudioPlayerFactory createPlayer, QWidget *parent = nullptr);
    ~SpeakerTestButton() override;

    QPushButton *button() const { return m_button; }

Q_SIGNALS:
    void failed(const QString &message);

private:
    QCoro::Task<> play();

    AudioPlayerFactory m_createPlayer;
    std::unique_ptr<AudioPlayer> m_player;
    QPushButton *m_button = nullptr;
};

} // namespace tamsorel
