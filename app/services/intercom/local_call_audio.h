#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

namespace tamsorel {

class ChannelRegistry;
class EventSubscription;

// The application's side of the host's call audio: microphone frames in,
// PCM to the loudspeaker out, all 8 kHz 16-bit little-endian mono. Every
// failure is swallowed: without the host's plug-in a call is simply silent.
class LocalCallAudio {
public:
    explicit LocalCallAudio(ChannelRegistry &channels);

    // The one on the host's channels, whichever registry is installed at
    // the time of each call.
    static LocalCallAudio &instance();

    void startCapture();
    void stopCapture();
    void startPlayback();
    void stopPlayback();
    void playPcm(QByteArrayView pcm);

    // Captured 20 ms frames (320 bytes) until the subscription goes; null
    // when the host has no call audio.
    std::unique_ptr<EventSubscription> listenToCapturedFrames(std::function<void(const QByteArray &frame)> listener);

private:
    LocalCallAudio() = default;
    ChannelRegistry &channels() const;
    void invoke(const QString &method, const QVariant &argument = {});

    ChannelRegistry *m_channels = nullptr;
};

} // namespace tamsorel
