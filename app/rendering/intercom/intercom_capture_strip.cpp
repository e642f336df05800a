/*
 * Shows a sideways row of missed-call thumbnails and polls the gateway while visible. showEvent
 * starts the timer and reads at once. load fetches asynchronously, drops answers older than the
 * newest applied one, and passes the rest to showCaptures, which rebuilds the items from the image
 * cache and refits the size. All geometry comes from rowRect and thumbnailRect shifted by
 * m_scroll, which scrollTo keeps clamped, so painting and hit-testing agree. A press turns into a
 * drag past the slop, and only a tap on a single thumbnail opens the preview.
 */
#include "rendering/intercom/intercom_capture_strip.h"

#include "rendering/bundled_fonts.h"
#include "rendering/intercom/capture_preview_dialog.h"
#include "rendering/widgets/horizontal_drag.h"
#include "services/gateway/gateway_client.h"
#include "services/intercom/capture_rules.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

constexpr double kPadX = 8;
constexpr double kPadY = 6;
constexpr double kGap = 6;
constexpr double kCaptionGap = 4;
// A finger that moves further than this is scrolling, not tapping.
constexpr double kTouchSlop = 12;
constexpr QRgb kBackground = 0xE0161B1C;

QFont captionFont()
{
    QFont font = appFont();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont timeFont()
{
    QFont font = appFont();
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    return font;
}

QSize thumbnailPixels()
{
    // Thumbnails are cached in device pixels, so on a ratio-2 screen the 78×46 box asks for 156×92
    // images. Without a GUI application the ratio falls back to 1.
    const double ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QSize(qRound(IntercomCaptureStrip::kThumbnail.width() * ratio),
        qRound(IntercomCaptureStrip::kThumbnail.height() * ratio));
}

} // namespace

IntercomCaptureStrip::IntercomCaptureStrip(GatewayClient *client, const QStringList &deviceIds,
    std::function<void(QDialog *)> showDialog, std::chrono::milliseconds pollInterval, QWidget *parent)
    : QWidget(parent),
      m_client(client),
      m_deviceIds(deviceIds),
      m_showDialog(std::move(showDialog)),
      m_images(thumbnailPixels())
{
    setObjectName(QStringLiteral("missed-call-strip"));
    setAttribute(Qt::WA_NoSystemBackground);
    setProperty(kOwnsHorizontalDragProperty, true);
    m_poll.setInterval(pollInterval);
    // A gateway slower than the poll gets one read at a time, not a queue.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_reading == 0)
            load();
    });
    resize(0, 0);
}

void IntercomCaptureStrip::setDeviceIds(const QStringList &deviceIds)
{
    // The lists are compared by their joined text. The same ids in the same order cause no reload,
    // but a new order does.
    if (deviceIds.join(QLatin1Char(',')) == m_deviceIds.join(QLatin1Char(',')))
        return;
    m_deviceIds = deviceIds;
    if (m_shown)
        load();
}

void IntercomCaptureStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, or a second show while already shown, does not restart polling or
    // reinstall the parent filter.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    fitSize();
    m_poll.start();
    // The timer first fires only after one interval, so this explicit read gives the first answer
    // right away.
    load();
}

void IntercomCaptureStrip::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_shown = false;
    // Stopping the timer does not cancel a read already in flight; its answer is still applied
    // when it arrives.
    m_poll.stop();
}

bool IntercomCaptureStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitSize();
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> IntercomCaptureStrip::load()
{
    // The strip or the client may be deleted while the fetch is pending; these QPointers become
    // null instead of dangling.
    QPointer<IntercomCaptureStrip> self(this);
    QPointer<GatewayClient> client = m_client;
    if (!client)
        co_return;
    // Each read takes a rising number. The number and the id list are copied before the await, so
    // later changes cannot alter this request.
    const quint64 request = ++m_requested;
    const QStringList deviceIds = m_deviceIds;
    // m_reading counts reads in flight. The poll tick skips while it is above zero, but
    // setDeviceIds and showEvent still start reads.
    ++m_reading;
    // The client answers every failure with an empty list.
    const QList<IntercomCapture> captures = co_await client->fetchIntercomCaptures(deviceIds);
    if (!self)
        co_return;
    --m_reading;
    // An older answer arriving after a newer one was applied is dropped. If requests 3 and 4 are
    // in flight and 4 answers first, m_applied becomes 4 and the answer to 3 is ignored.
    if (request < m_applied)
        co_return;
    m_applied = request;
    showCaptures(captures);
    // The signal fires for every applied answer, even one that showCaptures finds unchanged.
    Q_EMIT capturesRead();
}

void IntercomCaptureStrip::showCaptures(const QList<IntercomCapture> &captures)
{
    // An unchanged list leaves the items, the scroll and the rebuild count alone, so steady
    // polling causes no redraw.
    if (sameCaptureList(m_captures, captures))
        return;
    ++m_rebuilds;
    m_images.retainOnly(captures);
    m_captures = captures;
    m_items.clear();
    for (const IntercomCapture &capture : captures) {
        // A picture that cannot be decoded takes no room at all.
        const CaptureImageCache::Entry *entry = m_images.entryFor(capture);
        if (!entry)
            continue;
        QImage thumbnail = entry->thumbnail;
        // The ratio makes the cached image draw at the 78-pixel logical width: a 156-pixel-wide
        // thumbnail gets ratio 2.
        thumbnail.setDevicePixelRatio(double(thumbnail.width()) / kThumbnail.width());
        m_items.append(Item{capture, thumbnail,
            capture.capturedAt() ? captureTimeLabel(*capture.capturedAt()) : QString()});
    }
    fitSize();
    // Clamping again keeps the offset valid when the list shrinks, because fewer items lower the
    // scroll limit.
    scrollTo(m_scroll);
    update();
}

QList<IntercomCapture> IntercomCaptureStrip::shownCaptures() const
{
    QList<IntercomCapture> shown;
    for (const Item &item : m_items)
        shown.append(item.capture);
    return shown;
}

double IntercomCaptureStrip::contentWidth() const
{
    if (m_items.isEmpty())
        return 0;
    // n thumbnails take n−1 gaps: three items give 3 × 78 + 2 × 6 = 246.
    return m_items.size() * kThumbnail.width() + (m_items.size() - 1) * kGap;
}

QSize IntercomCaptureStrip::sizeHint() const
{
    if (m_items.isEmpty())
        return QSize(0, 0);
    int widest = kMaxWidth;
    // On a small screen the strip keeps the margin it sits at on the right too.
    if (parentWidget())
        widest = std::min(widest, parentWidget()->width() - 2 * std::max(0, x()));
    const int width = std::min(widest, int(std::ceil(2 * kPadX + contentWidth())));
    const int height = int(std::ceil(2 * kPadY + QFontMetricsF(captionFont()).height() + kCaptionGap
                                     + kThumbnail.height()));
    // The width is floored at 0 for a parent narrower than its margins. The height is fixed
    // whenever any item exists.
    return QSize(std::max(0, width), height);
}

void IntercomCaptureStrip::fitSize()
{
    resize(sizeHint());
}

void IntercomCaptureStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrower strip hides more of the row, so the offset is clamped again against the new
    // width.
    scrollTo(m_scroll);
}

QRectF IntercomCaptureStrip::rowRect() const
{
    const double top = kPadY + QFontMetricsF(captionFont()).height() + kCaptionGap;
    return QRectF(kPadX, top, std::max(0.0, width() - 2 * kPadX), kThumbnail.height());
}

void IntercomCaptureStrip::scrollTo(double offset)
{
    // The furthest offset brings the last thumbnail to the right edge. When the content fits, the
    // limit is 0 and the row cannot move.
    const double limit = std::max(0.0, contentWidth() - rowRect().width());
    const double clamped = std::clamp(offset, 0.0, limit);
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    update();
}

QRectF IntercomCaptureStrip::thumbnailRect(int shownIndex) const
{
    const QRectF row = rowRect();
    // Each box steps by the thumbnail width plus the gap: index 2 at scroll 20 starts at 8 + 2 ×
    // 84 − 20 = 156.
    return QRectF(row.left() + shownIndex * (kThumbnail.width() + kGap) - m_scroll, row.top(), kThumbnail.width(),
        kThumbnail.height());
}

int IntercomCaptureStrip::itemAt(QPointF position) const
{
    // Points in the caption or padding hit nothing, even where a scrolled thumbnail's box extends
    // there.
    if (!rowRect().contains(position))
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (thumbnailRect(i).contains(position))
            return i;
    }
    return -1;
}

void IntercomCaptureStrip::paintEvent(QPaintEvent *)
{
    if (m_items.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 56), 1));
    painter.setBrush(QColor::fromRgba(kBackground));
    painter.drawRoundedRect(frame, 8, 8);

    painter.setFont(captionFont());
    painter.setPen(QColor(0xE6, 0xEA, 0xEB));
    painter.drawText(QRectF(kPadX, kPadY, width() - 2 * kPadX, QFontMetricsF(captionFont()).height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Missed calls"));

    const QRectF row = rowRect();
    // The clip cuts partly scrolled thumbnails at the row's edges, and boxes wholly outside the
    // row are skipped.
    painter.setClipRect(row);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF box = thumbnailRect(i);
        if (box.right() < row.left() || box.left() > row.right())
            continue;
        paintThumbnail(painter, m_items.at(i), box);
    }
}

void IntercomCaptureStrip::paintThumbnail(QPainter &painter, const Item &item, const QRectF &box) const
{
    painter.fillRect(box, Qt::black);
    painter.drawImage(box, item.thumbnail);
    painter.setPen(QPen(QColor(255, 255, 255, 36), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    if (item.timeLabel.isEmpty())
        return;
    const QFontMetricsF metrics(timeFont());
    // The time badge is the text's width plus 6 by its height plus 1, set 3 pixels in from the
    // thumbnail's bottom-right corner.
    const QSizeF label(metrics.horizontalAdvance(item.timeLabel) + 6, metrics.height() + 1);
    const QRectF labelBox(box.right() - 3 - label.width(), box.bottom() - 3 - label.height(), label.width(),
        label.height());
    painter.fillRect(labelBox, QColor(0, 0, 0, 184));
    painter.setFont(timeFont());
    painter.setPen(Qt::white);
    painter.drawText(labelBox, Qt::AlignCenter, item.timeLabel);
}

void IntercomCaptureStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_press = event->position();
    m_pressScroll = m_scroll;
    m_dragging = false;
    event->accept();
}

void IntercomCaptureStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press)
        return QWidget::mouseMoveEvent(event);
    const double moved = event->position().x() - m_press->x();
    // Once past the 12-pixel slop, the gesture stays a drag even if the finger comes back. The
    // offset is measured from the press: moving 30 pixels left from scroll 0 scrolls to 30.
    if (!m_dragging && std::abs(moved) > kTouchSlop)
        m_dragging = true;
    if (m_dragging)
        scrollTo(m_pressScroll - moved);
    event->accept();
}

void IntercomCaptureStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_press || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool tap = !m_dragging;
    const QPointF pressed = *m_press;
    // The press state is cleared before any preview opens, so every left release ends the gesture.
    m_press.reset();
    m_dragging = false;
    event->accept();
    if (!tap)
        return;
    const int index = itemAt(pressed);
    // A preview opens only when the press and the release fall on the same thumbnail; a gap or
    // another thumbnail opens nothing.
    if (index >= 0 && index == itemAt(event->position()))
        openPreview(index);
}

void IntercomCaptureStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // The larger axis wins, so both vertical wheels and sideways swipes scroll. One 120-unit notch
    // moves 84 pixels, one thumbnail plus its gap.
    const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    // With nothing to scroll, the event goes to the base class so it can propagate.
    if (steps == 0 || contentWidth() <= rowRect().width())
        return QWidget::wheelEvent(event);
    scrollTo(m_scroll - steps / 120.0 * (kThumbnail.width() + kGap));
    event->accept();
}

void IntercomCaptureStrip::openPreview(int index)
{
    // Only one preview is open at a time. m_preview becomes null when its dialog is destroyed,
    // which allows the next one.
    if (m_preview || !m_showDialog || index < 0 || index >= m_items.size())
        return;
    const IntercomCapture &capture = m_items.at(index).capture;
    const CaptureImageCache::Entry *entry = m_images.entryFor(capture);
    if (!entry)
        return;
    // The dialog gets the full picture bytes from the cache entry, not the thumbnail, and is
    // created without a parent.
    auto *dialog = new CapturePreviewDialog(capture, entry->bytes);
    m_preview = dialog;
    m_showDialog(dialog);
}

} // namespace tamsorel
