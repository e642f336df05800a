#pragma once

#include "call_audio_capture.h"
#include "call_audio_playback.h"

#include <QObject>
#include <QPointer>
#ifdef Q_OS_WIN
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

namespace tamsorel {

class ChannelRegistry;
class EventSink;

// The host's call audio: microphone capture and loudspeaker playback in the
// call format, on the channels "tamsorel/local_call_audio" (methods) and
// "tamsorel/local_call_audio/captured" (one 320-byte event per 20 ms frame).
class LocalCallAudioPlugin final : public QObject {
    Q_OBJECT
public:
    static const QString MethodChannelName;
    static const QString CapturedChannelName;

    explicit LocalCallAudioPlugin(ChannelRegistry &registry, QObject *parent = nullptr);
    ~LocalCallAudioPlugin() override;

    const CallAudioCapture &capture() const { return m_capture; }
    const CallAudioPlayback &playback() const { return m_playback; }

private:
    void deliverCapturedFrames();

    QPointer<ChannelRegistry> m_registry;
    CallAudioCapture m_capture;
    CallAudioPlayback m_playback;
#ifdef Q_OS_WIN
    QWinEventNotifier m_captureWake;
#else
    QSocketNotifier m_captureWake;
#endif
    QPointer<EventSink> m_sink;
};

} // namespace tamsorel
