/*
 * Shows one gateway camera's live RTSP picture through an MpvVideoPlayer and keeps it connected.
 * connectStream builds a player only while the widget is shown, in local mode, and when an address
 * is known. Player signals feed onBuffering and onPlayerError, and errors go through
 * scheduleRetry, which tears the player down and arms a single-shot timer back into connectStream.
 * tearDown bumps m_generation, so late signals and poster replies can be recognised by their
 * player pointer or generation and dropped. setState records the state line and drives the spinner
 * timer, and paintEvent draws the frame, the poster, or a centred icon with text.
 */
#include "rendering/camera/camera_object_widget.h"

#include "rendering/bundled_fonts.h"
#include "rendering/camera/mpv_video_player.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/gateway_client.h"

#include <QPainter>
#include <QPainterPath>
#include <QDebug>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace tamsorel {

namespace {

const QColor kLight(255, 255, 255, 225);
const QColor kDim(255, 255, 255, 150);

// With contain set, the picture fits inside the view with bars; otherwise it covers the view and
// the overflow is clipped. Either way it is centred. For example, a 1920×1080 picture in a 400×400
// view becomes 400×225 when contained, or about 711×400 when covering.
QRectF placed(const QSizeF &picture, const QRectF &view, bool contain)
{
    const QSizeF size = picture.scaled(view.size(), contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return QRectF(view.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

// Demo mode is decided once here from the client's dynamic type and never changes afterwards.
CameraObjectWidget::CameraObjectWidget(const SmartObject &object, GatewayClient *client, bool fullscreen,
                                       bool contain, double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent),
      m_client(client),
      m_fullscreen(fullscreen),
      m_contain(contain),
      m_demo(dynamic_cast<DemoGatewayClient *>(client) != nullptr),
      m_cameraId(object.id())
{
    setObjectName(QStringLiteral("camera-view"));
    // paintEvent starts by filling the whole rect black, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &CameraObjectWidget::connectStream);
    // A 40 ms interval repaints about 25 times a second, which animates the ring drawn by
    // paintRing.
    m_spinner.setInterval(40);
    connect(&m_spinner, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // The ring angle is derived from this clock's elapsed time, not from a counter of timer ticks.
    m_spinClock.start();
    if (m_demo)
        m_still = QImage(QStringLiteral(":/demo/camera_demo.jpg"));
}

CameraObjectWidget::~CameraObjectWidget()
{
    m_retry.stop();
    tearDown();
}

void CameraObjectWidget::objectChanged()
{
    // A rebuilt page hands the same camera again: keep the picture running.
    if (object().id() == m_cameraId) {
        update();
        return;
    }
    // For a different camera, the retry count, pending retry, player and old poster are all
    // dropped before connecting again. connectStream itself does nothing while the widget is not
    // shown.
    m_cameraId = object().id();
    m_attempts = 0;
    m_retry.stop();
    tearDown();
    m_poster = {};
    connectStream();
}

void CameraObjectWidget::showEvent(QShowEvent *event)
{
    ObjectWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only shows by the application count. m_visible is empty before the first show and false
    // after a hide.
    if (event->spontaneous())
        return;
    const bool first = !m_visible.has_value();
    const bool wasHidden = m_visible == false;
    m_visible = true;
    // Returning from hidden restarts the retry count, so the next failure uses the first delay of
    // cameraRetryDelaySeconds again.
    if (wasHidden)
        m_attempts = 0;
    if (first || wasHidden)
        connectStream();
}

void CameraObjectWidget::hideEvent(QHideEvent *event)
{
    ObjectWidget::hideEvent(event);
    // A spontaneous hide, such as minimising, keeps the player running.
    if (!event->spontaneous() && m_visible == true)
        becomeHidden();
}

void CameraObjectWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    // The player keeps a reference limit for frame scaling, so it is updated on every resize.
    if (m_player)
        m_player->setMaximumFrameSize(frameLimit());
}

void CameraObjectWidget::becomeHidden()
{
    m_visible = false;
    // Hiding leaves no player and no pending connect. The state goes back to Connecting with no
    // detail, so the next show starts from the opening line.
    m_retry.stop();
    tearDown();
    setState(CameraState::Connecting, {});
}

QSize CameraObjectWidget::frameLimit() const
{
    // A covering picture is cropped, so it needs the larger side in full.
    const QSize pixels = size() * devicePixelRatioF();
    // For example, a 300×200 widget at pixel ratio 2 gives 600×400. A letterboxed view asks for
    // 600×400, a covering view for 600×600.
    return m_contain ? pixels : QSize(std::max(pixels.width(), pixels.height()), std::max(pixels.width(), pixels.height()));
}

void CameraObjectWidget::connectStream()
{
    // Only a shown view holds a player.
    if (m_visible != true)
        return;
    // The demo never opens a player; it only repaints the packaged still.
    if (m_demo) {
        update();
        return;
    }
    if (!m_client) {
        setState(CameraState::Unavailable, {});
        return;
    }
    const ConnectionSettings &settings = m_client->settings();
    // A cloud connection ends in Unavailable with a reason and schedules no retry.
    if (settings.mode != ConnectionMode::Local) {
        setState(CameraState::Unavailable, camera_text::cloudNotSupported());
        return;
    }
    const std::optional<QString> url = cameraRtspUrl(settings, cameraMediaPath(object().id(), object().label()));
    if (!url) {
        setState(CameraState::Unavailable, camera_text::noLocalAddress());
        return;
    }
    // Tearing down first keeps at most one player alive. It also bumps the generation before
    // loadPoster captures it, so a reply for an earlier attempt is discarded.
    tearDown();
    setState(CameraState::Connecting, camera_text::openingLocal());
    // Called without co_await, the task runs up to its fetch and resumes when the reply arrives,
    // while this method goes on to build the player.
    loadPoster();

    auto *player = new MpvVideoPlayer(this);
    m_player = player;
    player->setMaximumFrameSize(frameLimit());
    // Each lambda captures the player it was made for, so the handlers can ignore signals from a
    // player that has since been replaced.
    connect(player, &MpvVideoPlayer::bufferingChanged, this,
            [this, player](bool buffering) { onBuffering(player, buffering); });
    connect(player, &MpvVideoPlayer::errorOccurred, this,
            [this, player](const QString &message) { onPlayerError(player, message); });
    connect(player, &MpvVideoPlayer::frameReady, this, [this, player] {
        if (player != m_player)
            return;
        update();
        Q_EMIT frameShown();
    });
    player->open(*url);
}

void CameraObjectWidget::onBuffering(MpvVideoPlayer *player, bool buffering)
{
    if (player != m_player)
        return;
    // The first non-buffering report after a start marks the stream Connected and clears the retry
    // count. Buffering while connected only shows Reconnecting and keeps the same player.
    if (!buffering && m_state != CameraState::Connected) {
        m_attempts = 0;
        setState(CameraState::Connected, {});
    } else if (buffering && m_state == CameraState::Connected) {
        setState(CameraState::Reconnecting, camera_text::buffering());
    }
}

void CameraObjectWidget::onPlayerError(MpvVideoPlayer *player, const QString &message)
{
    // Messages that isBenignPlayerError accepts are ignored entirely. Every other error from the
    // current player is logged and ends in a retry.
    if (player != m_player || isBenignPlayerError(message))
        return;
    qDebug().noquote() << "[camera]" << m_cameraId << message;
    scheduleRetry();
}

void CameraObjectWidget::scheduleRetry()
{
    tearDown();
    // Consecutive failures pass attempts 1, 2, 3 and so on. cameraRetryDelaySeconds turns that
    // count into seconds, and the timer takes milliseconds.
    ++m_attempts;
    const int delay = cameraRetryDelaySeconds(m_attempts);
    setState(CameraState::Reconnecting, camera_text::retryingIn(delay));
    m_retry.start(delay * 1000);
}

void CameraObjectWidget::tearDown()
{
    // The generation is bumped even when there is no player, so a poster fetch still in flight is
    // invalidated as well.
    ++m_generation;
    if (!m_player)
        return;
    MpvVideoPlayer *player = std::exchange(m_player, nullptr);
    // Disconnecting removes every connection from this player to the widget, including the three
    // lambdas.
    player->disconnect(this);
    // The player may be the sender of the signal that led here.
    player->deleteLater();
}

QCoro::Task<> CameraObjectWidget::loadPoster()
{
    // The QPointer and the copied values let the coroutine check, after its co_await, whether the
    // widget still exists before touching any member.
    QPointer<CameraObjectWidget> self(this);
    QPointer<GatewayClient> client = m_client;
    const quint64 generation = m_generation;
    const QString id = object().id();
    if (!client)
        co_return;
    const std::optional<QByteArray> bytes = co_await client->fetchCameraPoster(id);
    // The reply is dropped if the widget is gone, if a tear-down happened meanwhile, if the state
    // has left Connecting, or if the fetch failed or returned something that is not a JPEG.
    if (!self || m_generation != generation || m_state != CameraState::Connecting || !bytes || !isJpegPoster(*bytes))
        co_return;
    QImage poster;
    if (poster.loadFromData(*bytes, "JPEG")) {
        m_poster = poster;
        update();
    }
}

void CameraObjectWidget::setState(CameraState state, const QString &detail)
{
    const bool changed = state != m_state;
    m_state = state;
    m_detail = detail;
    updateSpinner();
    update();
    if (changed)
        Q_EMIT stateChanged(state);
}

void CameraObjectWidget::updateSpinner()
{
    // The spinner runs only in a shown, non-demo view whose state is neither Connected nor
    // Unavailable.
    const bool spinning = !m_demo && m_visible == true && m_state != CameraState::Connected && m_state != CameraState::Unavailable;
    if (spinning && !m_spinner.isActive())
        m_spinner.start();
    else if (!spinning)
        m_spinner.stop();
}

void CameraObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_demo) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintPicture(painter, m_still);
        return;
    }
    // The last frame stays under any overlay, so Reconnecting draws its state lines over the last
    // picture.
    if (m_player && !m_player->frame().isNull())
        paintPicture(painter, m_player->frame());

    const double unit = textFactor();
    // While connecting, a loaded poster replaces the state lines, and a small ring spins in the
    // bottom-left corner.
    if (m_state == CameraState::Connecting && !m_poster.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paintPicture(painter, m_poster);
        const double ring = 16 * unit;
        paintRing(painter, QRectF(8 * unit, height() - 8 * unit - ring, ring, ring), Qt::white, 2 * unit);
    } else if (m_state != CameraState::Connected) {
        paintStateLines(painter);
    }
}

void CameraObjectWidget::paintPicture(QPainter &painter, const QImage &picture) const
{
    if (picture.isNull())
        return;
    painter.save();
    painter.setClipRect(rect());
    painter.drawImage(placed(picture.size(), rect(), m_contain), picture);
    painter.restore();
}

void CameraObjectWidget::paintRing(QPainter &painter, const QRectF &box, const QColor &color, double width) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    // One full turn per second: 250 ms gives -90 × 16. Qt measures angles in sixteenths of a
    // degree, and a negative value turns clockwise. The arc spans three quarters of the circle.
    const int start = -int(m_spinClock.elapsed() % 1000) * 360 * 16 / 1000;
    // The box is inset by half the pen width, so the stroke stays inside the box.
    const QRectF inner = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawArc(inner, start, 270 * 16);
    painter.restore();
}

void CameraObjectWidget::paintStateLines(QPainter &painter) const
{
    const double unit = textFactor();
    const double icon = 24 * unit;
    QFont label = appFont();
    // Sizes have floors of 8 and 7 pixels. At a text factor of 0.5, 12 × 0.5 = 6 is raised to 8.
    label.setPixelSize(std::max(8, qRound(12 * unit)));
    QFont detail = label;
    detail.setPixelSize(std::max(7, qRound(10.5 * unit)));
    const double gap = 6 * unit;
    const double margin = 8 * unit;
    const QFontMetricsF labelMetrics(label);
    const QRectF detailBox(margin, 0, std::max(1.0, width() - 2 * margin), height());
    const QRectF detailRect = m_detail.isEmpty()
                                  ? QRectF()
                                  : QFontMetricsF(detail).boundingRect(detailBox, Qt::AlignHCenter | Qt::TextWordWrap, m_detail);
    // The icon, label and optional detail are stacked and their total height is centred
    // vertically.
    const double total = icon + gap + labelMetrics.height() + (m_detail.isEmpty() ? 0 : gap / 2 + detailRect.height());
    double y = (height() - total) / 2;

    const QRectF iconBox(width() / 2.0 - icon / 2, y, icon, icon);
    // Unavailable shows a crossed-out camera outline; every other state shows the spinning ring.
    if (m_state == CameraState::Unavailable) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kLight, 1.8 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF body(iconBox.left() + 1.5 * unit, iconBox.top() + 6 * unit, 14 * unit, 12 * unit);
        painter.drawRoundedRect(body, 2 * unit, 2 * unit);
        QPainterPath lens;
        lens.moveTo(body.right() + 1 * unit, body.center().y() - 1.5 * unit);
        lens.lineTo(iconBox.right() - 1.5 * unit, body.top() + 1 * unit);
        lens.lineTo(iconBox.right() - 1.5 * unit, body.bottom() - 1 * unit);
        lens.lineTo(body.right() + 1 * unit, body.center().y() + 1.5 * unit);
        painter.drawPath(lens);
        painter.drawLine(iconBox.topLeft() + QPointF(2 * unit, 2 * unit), iconBox.bottomRight() - QPointF(2 * unit, 2 * unit));
        painter.restore();
    } else {
        paintRing(painter, iconBox, kLight, 2.5 * unit);
    }
    y += icon + gap;

    painter.setFont(label);
    painter.setPen(kLight);
    painter.drawText(QRectF(0, y, width(), labelMetrics.height()), Qt::AlignHCenter | Qt::AlignTop, cameraStateText(m_state));
    y += labelMetrics.height() + gap / 2;
    if (!m_detail.isEmpty()) {
        painter.setFont(detail);
        painter.setPen(kDim);
        painter.drawText(QRectF(margin, y, detailBox.width(), detailRect.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                         m_detail);
    }
}

} // namespace tamsorel
