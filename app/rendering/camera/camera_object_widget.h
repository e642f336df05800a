#pragma once

#include "rendering/widgets/object_widget.h"
#include "services/camera/camera_rules.h"

#include <QCoro/QCoroTask>

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace tamsorel {

class GatewayClient;
class MpvVideoPlayer;

// The live picture of one camera of the gateway. It keeps itself connected
// (reconnecting with a growing delay), holds no player while hidden, and
// shows the gateway's poster and a state line until the picture runs. The
// demo shows a packaged still; cloud video needs a media-room client this
// build does not have, so a cloud camera says so instead of retrying.
class CameraObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    // `contain` letterboxes the picture inside the view; otherwise it covers
    // the view, cropped. The full-screen view sets both flags.
    CameraObjectWidget(const SmartObject &object, GatewayClient *client, bool fullscreen, bool contain,
                       double textFactor, QWidget *parent = nullptr);
    ~CameraObjectWidget() override;

    CameraState state() const { return m_state; }
    QString detail() const { return m_detail; }
    int attempts() const { return m_attempts; }
    bool hasPlayer() const { return m_player != nullptr; }
    bool isDemo() const { return m_demo; }
    bool hasPoster() const { return !m_poster.isNull(); }
    // Milliseconds until the next connect; -1 when none is due.
    int retryRemainingMs() const { return m_retry.isActive() ? m_retry.remainingTime() : -1; }

Q_SIGNALS:
    void stateChanged(CameraState state);
    void frameShown();

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectStream();
    void scheduleRetry();
    void tearDown();
    void becomeHidden();
    void setState(CameraState state, const QString &detail);
    void onBuffering(MpvVideoPlayer *player, bool buffering);
    void onPlayerError(MpvVideoPlayer *player, const QString &message);
    QCoro::Task<> loadPoster();
    void updateSpinner();
    QSize frameLimit() const;

    void paintPicture(QPainter &painter, const QImage &picture) const;
    void paintRing(QPainter &painter, const QRectF &box, const QColor &color, double width) const;
    void paintStateLines(QPainter &painter) const;

    QPointer<GatewayClient> m_client;
    const bool m_fullscreen;
    const bool m_contain;
    const bool m_demo;
    QString m_cameraId;

    CameraState m_state = CameraState::Connecting;
    QString m_detail;
    int m_attempts = 0;
    std::optional<bool> m_visible;
    // Bumped on every connect and tear-down: an answer for an older
    // attempt finds a different number and is dropped.
    quint64 m_generation = 0;
    QTimer m_retry;
    MpvVideoPlayer *m_player = nullptr;
    QImage m_poster;
    QImage m_still;
    QTimer m_spinner;
    QElapsedTimer m_spinClock;
};

} // namespace tamsorel
