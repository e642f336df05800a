/*
 * Sends call-audio commands to the host over one method channel and relays captured microphone
 * frames from a separate event channel. Each command goes through invoke, which logs and swallows
 * failures, so a host without the plug-in leaves a call silent instead of failing it.
 */
#include "services/intercom/local_call_audio.h"

#include "services/platform/platform_channels.h"

#include <QDebug>

namespace tamsorel {

namespace {
const QString methodChannel = QStringLiteral("tamsorel/local_call_audio");
const QString capturedChannel = QStringLiteral("tamsorel/local_call_audio/captured");
} // namespace

LocalCallAudio::LocalCallAudio(ChannelRegistry &channels) : m_channels(&channels) {}

LocalCallAudio &LocalCallAudio::instance()
{
    // Built with no registry, so channels() looks up hostChannels() on every call instead of
    // keeping one.
    static LocalCallAudio audio;
    return audio;
}

ChannelRegistry &LocalCallAudio::channels() const
{
    // An instance built with an explicit registry always uses that one.
    return m_channels ? *m_channels : hostChannels();
}

void LocalCallAudio::invoke(const QString &method, const QVariant &argument)
{
    try {
        const ChannelResult result = channels().invokeMethod(methodChannel, method, argument);
        // Failures of playPcm are not logged, as it runs once per received RTP packet; every other
        // failed method is logged once per call.
        if (const auto *error = std::get_if<PlatformError>(&result); error && method != QLatin1String("playPcm"))
            qDebug().noquote() << "[call audio]" << method << "failed:" << error->code << error->message;
    } catch (...) {
        // The call goes on without sound.
    }
}

void LocalCallAudio::startCapture()
{
    invoke(QStringLiteral("startCapture"));
}

void LocalCallAudio::stopCapture()
{
    invoke(QStringLiteral("stopCapture"));
}

void LocalCallAudio::startPlayback()
{
    invoke(QStringLiteral("startPlayback"));
}

void LocalCallAudio::stopPlayback()
{
    invoke(QStringLiteral("stopPlayback"));
}

void LocalCallAudio::playPcm(QByteArrayView pcm)
{
    invoke(QStringLiteral("playPcm"), pcm.toByteArray());
}

std::unique_ptr<EventSubscription>
LocalCallAudio::listenToCapturedFrames(std::function<void(const QByteArray &frame)> listener)
{
    try {
        auto result = channels().listen(capturedChannel, [listener = std::move(listener)](const QVariant &event) {
            // Events that are not byte arrays are dropped without reaching the listener.
            if (event.typeId() == QMetaType::QByteArray)
                listener(event.toByteArray());
        });
        if (auto *subscription = std::get_if<std::unique_ptr<EventSubscription>>(&result))
            return std::move(*subscription);
    } catch (...) {
    }
    // Null both when the registry answers with an error and when it throws; the pipeline reads
    // null as a host without call audio.
    return nullptr;
}

} // namespace tamsorel
