#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace tamsorel {

// Plays WAV bytes once through the panel's speaker. Playing never blocks
// and never fails loudly: a panel without a sound device stays silent.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the sound from its beginning, replacing whatever was playing.
    virtual void playWav(const QByteArray &wav) = 0;
    // Stops at once; no completed() follows.
    virtual void stop() = 0;

Q_SIGNALS:
    // A sound played to its end (the player has let its device go).
    void completed();
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

} // namespace tamsorel
