/*
 * Wraps a libmpv instance that decodes one stream and renders it in software into a QImage for the
 * camera view. The constructor sets options, initialises the core, observes three properties and
 * creates a software render context. libmpv's callbacks only queue drainEvents or renderFrame onto
 * this object's thread. drainEvents turns property, end-of-file and log events into
 * bufferingChanged and errorOccurred, while renderFrame redraws m_frame and emits frameReady. The
 * destructor frees both handles on a pool thread.
 */
#include "rendering/camera/mpv_video_player.h"

#include "services/platform/media_player_library.h"

#include <QDebug>
#include <QThreadPool>

#include <mpv/client.h>
#include <mpv/render.h>

#include <cstring>

namespace tamsorel {

namespace {

// A refused option is only logged; setup continues with mpv's own value for that option.
void setOption(mpv_handle *mpv, const char *name, const char *value)
{
    if (const int error = mpv_set_option_string(mpv, name, value); error < 0)
        qDebug().noquote() << "[camera] option" << name << "refused:" << mpv_error_string(error);
}

} // namespace

void MpvVideoPlayer::onWakeup(void *context)
{
    auto *player = static_cast<MpvVideoPlayer *>(context);
    // mpv may call this from its own thread. The work is queued, so drainEvents runs in this
    // object's thread.
    QMetaObject::invokeMethod(player, [player] { player->drainEvents(); }, Qt::QueuedConnection);
}

void MpvVideoPlayer::onRenderUpdate(void *context)
{
    auto *player = static_cast<MpvVideoPlayer *>(context);
    QMetaObject::invokeMethod(player, [player] { player->renderFrame(); }, Qt::QueuedConnection);
}

MpvVideoPlayer::MpvVideoPlayer(QObject *parent)
    : QObject(parent)
{
    if (!MediaPlayerLibrary::isInitialized())
        MediaPlayerLibrary::initialize();
    m_mpv = mpv_create();
    // When any setup step fails, m_mpv is left null; open then reports an error and the destructor
    // does nothing.
    if (!m_mpv)
        return;
    setOption(m_mpv, "config", "no");
    setOption(m_mpv, "terminal", "no");
    setOption(m_mpv, "load-scripts", "no");
    setOption(m_mpv, "ytdl", "no");
    setOption(m_mpv, "input-default-bindings", "no");
    setOption(m_mpv, "vo", "libmpv");
    setOption(m_mpv, "hwdec", "no");
    setOption(m_mpv, "audio", "no");
    setOption(m_mpv, "idle", "yes");
    // Live pictures: show what arrives now rather than a smooth past.
    setOption(m_mpv, "profile", "low-latency");
    setOption(m_mpv, "cache", "no");
    setOption(m_mpv, "untimed", "yes");
    setOption(m_mpv, "video-latency-hacks", "yes");
    setOption(m_mpv, "demuxer-lavf-o", "fflags=+nobuffer");
    setOption(m_mpv, "demuxer-lavf-analyzeduration", "0.5");
    // Interleaved TCP passes every NAT and firewall the gateway sits behind
    // and loses no packets; UDP would save little on a local network.
    setOption(m_mpv, "rtsp-transport", "tcp");
    setOption(m_mpv, "network-timeout", "5");
    if (mpv_initialize(m_mpv) < 0) {
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    // Only fatal log messages are requested, and drainEvents reports each one as an error.
    mpv_request_log_messages(m_mpv, "fatal");
    // dwidth and dheight feed m_videoSize for renderSize, and paused-for-cache feeds the buffering
    // state.
    mpv_observe_property(m_mpv, 0, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, 0, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, 0, "dheight", MPV_FORMAT_INT64);

    // The software render API draws frames into memory on the CPU and needs no GL context.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
        m_render = nullptr;
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    // The callbacks are installed last, so none can fire before the handles are fully set up.
    mpv_set_wakeup_callback(m_mpv, onWakeup, this);
    mpv_render_context_set_update_callback(m_render, onRenderUpdate, this);
}

MpvVideoPlayer::~MpvVideoPlayer()
{
    if (!m_mpv)
        return;
    // After these return no callback runs or will run with this object.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    // Freeing waits for the video output and the core for its demuxer,
    // which may sit in a network read: not on the UI thread.
    mpv_handle *mpv = m_mpv;
    mpv_render_context *render = m_render;
    // The lambda captures the raw handles rather than this, because this object is gone by the
    // time the task runs. The render context is freed before the core.
    QThreadPool::globalInstance()->start([mpv, render] {
        mpv_render_context_free(render);
        mpv_terminate_destroy(mpv);
    });
}

void MpvVideoPlayer::open(const QString &url)
{
    if (!isValid()) {
        // The error is queued, so it arrives after the caller has connected its slots;
        // connectStream connects before it calls open.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT errorOccurred(QStringLiteral("The video player could not be started.")); },
            Qt::QueuedConnection);
        return;
    }
    const QByteArray utf8 = url.toUtf8();
    const char *command[] = {"loadfile", utf8.constData(), nullptr};
    // The command is asynchronous and returns at once; a failure to open arrives later as an
    // end-file event.
    mpv_command_async(m_mpv, 0, command);
}

void MpvVideoPlayer::drainEvents()
{
    // One wakeup may stand for several events, so the loop drains them all. A zero timeout never
    // blocks.
    while (m_mpv) {
        mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        switch (event->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *property = static_cast<mpv_event_property *>(event->data);
            // Null data means the property has no value yet, for example before the video size is
            // known.
            if (!property->data)
                break;
            if (std::strcmp(property->name, "dwidth") == 0)
                m_videoSize.setWidth(int(*static_cast<int64_t *>(property->data)));
            else if (std::strcmp(property->name, "dheight") == 0)
                m_videoSize.setHeight(int(*static_cast<int64_t *>(property->data)));
            else if (std::strcmp(property->name, "paused-for-cache") == 0) {
                const bool waiting = *static_cast<int *>(property->data) != 0;
                // Before the first frame the player is simply starting.
                if (m_started && waiting != m_buffering) {
                    m_buffering = waiting;
                    Q_EMIT bufferingChanged(waiting);
                }
            }
            break;
        }
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            // Other end reasons, such as a stop, emit nothing.
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                Q_EMIT errorOccurred(QString::fromUtf8(mpv_error_string(end->error)));
            else if (end->reason == MPV_END_FILE_REASON_EOF)
                // A live camera has no end: its server went away.
                Q_EMIT errorOccurred(QStringLiteral("The stream ended."));
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            const auto *log = static_cast<mpv_event_log_message *>(event->data);
            Q_EMIT errorOccurred(QString::fromUtf8(log->prefix) + QStringLiteral(": ") +
                                 QString::fromUtf8(log->text).trimmed());
            break;
        }
        default:
            break;
        }
    }
}

QSize MpvVideoPlayer::renderSize() const
{
    if (m_videoSize.isEmpty())
        return {};
    // Within the limit, or with no limit set, the native size is used. For example, 1920×1080
    // video under a 600×600 limit renders at 600×337. expandedTo keeps both sides at least 1 for
    // extreme aspect ratios.
    if (m_maximumFrameSize.isEmpty() || (m_videoSize.width() <= m_maximumFrameSize.width() &&
                                         m_videoSize.height() <= m_maximumFrameSize.height()))
        return m_videoSize;
    return m_videoSize.scaled(m_maximumFrameSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

void MpvVideoPlayer::renderFrame()
{
    // Nothing is drawn unless mpv reports a new frame.
    if (!m_render || !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME))
        return;
    const QSize size = renderSize();
    if (size.isEmpty())
        return;
    // One image, drawn over in place: the view never holds a queue of frames.
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_RGB32);
    int dimensions[2] = {size.width(), size.height()};
    size_t stride = size_t(m_frame.bytesPerLine());
    // Format_RGB32 is B, G, R, X in memory on little-endian machines.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("bgr0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_render, params) < 0)
        return;
    mpv_render_context_report_swap(m_render);
    // The first rendered frame emits bufferingChanged(false), which the camera widget treats as
    // connected.
    if (!m_started) {
        m_started = true;
        Q_EMIT bufferingChanged(false);
    }
    Q_EMIT frameReady();
}

} // namespace tamsorel
