#include "local_call_audio_plugin.h"

#include "services/platform/platform_channels.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tamsorel {

const QString LocalCallAudioPlugin::MethodChannelName = QStringLiteral("tamsorel/local_call_audio");
const QString LocalCallAudioPlugin::CapturedChannelName = QStringLiteral("tamsorel/local_call_audio/captured");

LocalCallAudioPlugin::LocalCallAudioPlugin(ChannelRegistry &registry, QObject *parent)
#ifdef Q_OS_WIN
    : QObject(parent), m_registry(&registry), m_captureWake(HANDLE(m_capture.wakeHandle()))
{
    connect(&m_captureWake, &QWinEventNotifier::activated, this, &LocalCallAudioPlugin::deliverCapturedFrames);
#else
    : QObject(parent), m_registry(&registry), m_captureWake(m_capture.wakeHandle(), QSocketNotifier::Read)
{
    connect(&m_captureWake, &QSocketNotifier::activated, this, &LocalCallAudioPlugin::deliverCapturedFrames);
#endif

    registry.registerMethodHandler(MethodChannelName, [this](const QString &method, const QVariant &argument) -> ChannelResult {
        if (method == QLatin1String("startCapture")) {
            m_capture.start();
            return QVariant(true);
        }
        if (method == QLatin1String("stopCapture")) {
            m_capture.stop();
            return QVariant();
        }
        if (method == QLatin1String("startPlayback")) {
            m_playback.start();
            return QVariant(true);
        }
        if (method == QLatin1String("stopPlayback")) {
            m_playback.stop();
            return QVariant();
        }
        if (method == QLatin1String("playPcm")) {
            if (argument.typeId() != QMetaType::QByteArray)
                return PlatformError{QStringLiteral("bad_arguments"), QStringLiteral("playPcm expects a QByteArray")};
            m_playback.queue(argument.toByteArray());
            return QVariant();
        }
        return PlatformError{QStringLiteral("not_implemented"),
                             QStringLiteral("%1 has no method %2").arg(MethodChannelName, method)};
    });
    registry.registerEventSource(CapturedChannelName, {
        [this](EventSink *sink) { m_sink = sink; },
        [this] { m_sink = nullptr; },
    });
}

LocalCallAudioPlugin::~LocalCallAudioPlugin()
{
    m_capture.stop();
    m_playback.stop();
    if (m_registry) {
        m_registry->unregisterMethodHandler(MethodChannelName);
        m_registry->unregisterEventSource(CapturedChannelName);
    }
}

void LocalCallAudioPlugin::deliverCapturedFrames()
{
    m_capture.acknowledgeWake();
    callaudio::Frame frame;
    while (m_capture.takeFrame(frame)) {
        // Without a listener a frame is dropped, not kept for later.
        if (m_sink)
            m_sink->send(QByteArray(reinterpret_cast<const char *>(frame.data()), callaudio::FrameBytes));
    }
}

} // namespace tamsorel
