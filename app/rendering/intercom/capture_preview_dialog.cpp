/*
 * Shows one capture's picture on a dark card with a bar below it for the device label and capture
 * time. The dialog works either as a window of its own, where the card fills its whole rect, or
 * embedded in a parent. Embedded, it dims its area, centres the card in its own size and closes on
 * a press outside the card. card() chooses between the two, and painting, close-button placement
 * and the press test all go through it. The picture is fitted to the available screen with fixed
 * insets, and the bar's height comes from the taller of its two fonts.
 */
#include "rendering/intercom/capture_preview_dialog.h"

#include "rendering/bundled_fonts.h"
#include "rendering/widgets/close_disc_button.h"
#include "services/intercom/capture_rules.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace tamsorel {

namespace {

constexpr double kInsetX = 28;
constexpr double kInsetY = 56;
constexpr double kMaxPictureWidth = 1040;
constexpr double kBarPadX = 14;
constexpr double kBarPadY = 10;
constexpr double kCloseSize = 36;
constexpr double kCloseMargin = 8;
constexpr QRgb kCardColor = 0xFF101214;
constexpr QRgb kBarColor = 0xFF111316;

QFont titleFont()
{
    QFont font = appFont();
    font.setPixelSize(15);
    font.setWeight(QFont::Bold);
    return font;
}

QFont dateFont()
{
    QFont font = appFont();
    font.setPixelSize(13);
    return font;
}

double barHeight()
{
    // Padding above and below, plus the taller line of the two fonts.
    return 2 * kBarPadY + std::max(QFontMetricsF(titleFont()).height(), QFontMetricsF(dateFont()).height());
}

} // namespace

CapturePreviewDialog::CapturePreviewDialog(const IntercomCapture &capture, const QByteArray &pictureBytes,
    QWidget *parent)
    : QDialog(parent), m_capture(capture), m_close(new CloseDiscButton(int(kCloseSize), this))
{
    setObjectName(QStringLiteral("capture-preview"));
    m_close->setObjectName(QStringLiteral("capture-preview-close"));
    setWindowTitle(title());
    m_picture.loadFromData(pictureBytes);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    // As a window of its own, it is just the card.
    const QSizeF screen = screenSize();
    // Sized from the picture before the first show; embedded, card() re-centres within whatever
    // size the dialog gets later.
    resize(cardRect(screen).size().toSize());
}

QString CapturePreviewDialog::title() const
{
    // A capture with no device label gets a fixed title instead.
    return m_capture.deviceLabel().isEmpty() ? QStringLiteral("Missed call") : m_capture.deviceLabel();
}

QString CapturePreviewDialog::dateText() const
{
    return m_capture.capturedAt() ? captureFullDate(*m_capture.capturedAt()) : QString();
}

QSizeF CapturePreviewDialog::screenSize() const
{
    // Embedded, the dialog's own size stands in for the screen.
    if (!isWindow())
        return size();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen known, a 1920 by 1080 area is assumed.
    return screen ? QSizeF(screen->availableSize()) : QSizeF(1920, 1080);
}

QRectF CapturePreviewDialog::pictureRect(QSizeF screen) const
{
    // At least 1 pixel wide, even on a very narrow screen.
    const double maxWidth = std::max(1.0, std::min(kMaxPictureWidth, screen.width() - 2 * kInsetX));
    // The height allowed is the screen height less 162, held between 120 and 640; a 1080 high
    // screen gives 640.
    const double maxHeight = std::clamp(screen.height() - 162, 120.0, 640.0);
    // Without a decoded picture, a 16:9 area keeps the card its usual shape.
    QSizeF picture = m_picture.isNull() ? QSizeF(16, 9) : QSizeF(m_picture.size());
    // Fitted inside both limits with its shape kept: 1920 by 1080 into 1040 by 640 becomes about
    // 1040 by 585.
    picture.scale(maxWidth, maxHeight, Qt::KeepAspectRatio);
    return QRectF(QPointF(0, 0), picture);
}

QRectF CapturePreviewDialog::cardRect(QSizeF screen) const
{
    const QSizeF picture = pictureRect(screen).size();
    // A tall picture still leaves the bar room for its texts.
    const double width = std::max(picture.width(), std::min(320.0, screen.width() - 2 * kInsetX));
    const QSizeF card(width, picture.height() + barHeight());
    // Centred on the screen; as a window, only the size is used.
    return QRectF(QPointF((screen.width() - card.width()) / 2, (screen.height() - card.height()) / 2), card);
}

QRectF CapturePreviewDialog::card() const
{
    // As a window the whole rect is the card; embedded, the card is centred in the dialog.
    return isWindow() ? QRectF(rect()) : cardRect(size());
}

void CapturePreviewDialog::placeClose()
{
    const QRectF box = card();
    m_close->move(qRound(box.right() - kCloseMargin - kCloseSize), qRound(box.top() + kCloseMargin));
    m_close->raise();
}

void CapturePreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeClose();
}

void CapturePreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeClose();
}

void CapturePreviewDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the embedded dialog dims what lies around the card.
    if (!isWindow())
        painter.fillRect(rect(), QColor(0, 0, 0, 184));
    const QRectF box = card();
    painter.fillRect(box, QColor::fromRgba(kCardColor));
    const QRectF picture(box.topLeft(), QSizeF(box.width(), box.height() - barHeight()));
    if (!m_picture.isNull()) {
        // Fitted and centred in the area above the bar, so card colour shows around a narrow
        // picture.
        QSizeF fitted = QSizeF(m_picture.size()).scaled(picture.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(picture.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
            m_picture);
    }

    const QRectF bar(picture.bottomLeft(), QSizeF(box.width(), barHeight()));
    painter.fillRect(bar, QColor::fromRgba(kBarColor));
    const QRectF text = bar.adjusted(kBarPadX, kBarPadY, -kBarPadX, -kBarPadY);
    const QString date = dateText();
    double dateWidth = 0;
    // The date is drawn first at the right, so the title knows how much room is left.
    if (!date.isEmpty()) {
        painter.setFont(dateFont());
        painter.setPen(QColor(0xD0, 0xD4, 0xD8));
        dateWidth = QFontMetricsF(dateFont()).horizontalAdvance(date);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, date);
    }
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    // The title gets the text width less the date and a 12 pixel gap, and is elided at the right.
    const double titleWidth = std::max(0.0, text.width() - (dateWidth > 0 ? dateWidth + 12 : 0));
    const QString shown = QFontMetricsF(titleFont()).elidedText(title(), Qt::ElideRight, titleWidth);
    painter.drawText(QRectF(text.left(), text.top(), titleWidth, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
        shown);
}

void CapturePreviewDialog::mousePressEvent(QMouseEvent *event)
{
    // Embedded, a press outside the card closes the dialog; presses on the card go on to QDialog.
    if (!isWindow() && !card().contains(event->position())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

} // namespace tamsorel
