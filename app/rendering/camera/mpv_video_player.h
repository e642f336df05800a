#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

struct mpv_handle;
struct mpv_render_context;

namespace tamsorel {

// One libmpv player that decodes a live stream in software and renders each
// new frame into a single image on the UI thread. Tuned for live cameras:
// no cache, TCP transport, no audio, a short network time-out so a vanished
// server ends the stream instead of stalling it.
//
// Deleting the player never blocks the UI thread: the core shuts down on a
// worker after every callback into this object has been cut off.
class MpvVideoPlayer final : public QObject {
    Q_OBJECT
public:
    explicit MpvVideoPlayer(QObject *parent = nullptr);
    ~MpvVideoPlayer() override;

    // False when libmpv could not be started; open() then reports an error.
    bool isValid() const { return m_render != nullptr; }

    void open(const QString &url);

    // Frames are rendered no larger than this (device pixels), keeping the
    // video's aspect; a small view does not pay for a large stream's pixels.
    void setMaximumFrameSize(QSize size) { m_maximumFrameSize = size; }

    // The newest frame; null before the first one.
    const QImage &frame() const { return m_frame; }

Q_SIGNALS:
    void frameReady();
    // False once the first frame is on hand and whenever the player resumes
    // after waiting for data; true while it waits.
    void bufferingChanged(bool buffering);
    // Whatever made or may make playback stop: the stream ended or failed,
    // or the player complained.
    void errorOccurred(const QString &message);

private:
    // Called on mpv's threads; they only post to the UI thread, and Qt
    // drops what was posted to a player deleted meanwhile.
    static void onWakeup(void *context);
    static void onRenderUpdate(void *context);

    void drainEvents();
    void renderFrame();
    QSize renderSize() const;

    mpv_handle *m_mpv = nullptr;
    mpv_render_context *m_render = nullptr;
    QImage m_frame;
    QSize m_videoSize;
    QSize m_maximumFrameSize;
    bool m_started = false;
    bool m_buffering = false;
};

} // namespace tamsorel
