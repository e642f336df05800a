/*
 * Draws a round call-bar button and works out its size. Every length is a base constant times
 * m_scale, so setScale alone resizes the disc, the symbol, the gap and the caption font. sizeHint
 * and paintEvent both use captionFont, so the measured box and the drawn caption always agree.
 */
#include "rendering/intercom/circle_button.h"

#include "rendering/bundled_fonts.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

constexpr double kDisc = 52;
constexpr double kIcon = 26;
constexpr double kGap = 4;
constexpr double kCaption = 11;

} // namespace

CircleButton::CircleButton(const QString &caption, const QColor &color, CallIcon icon, QWidget *parent)
    : QAbstractButton(parent), m_color(color), m_icon(icon)
{
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void CircleButton::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    updateGeometry();
    update();
}

QFont CircleButton::captionFont() const
{
    QFont font = appFont();
    // The pixel size is rounded and held at 1 or more. At scale 0.05, 11 × 0.05 = 0.55 rounds to
    // 1, and a scale near zero would give 0, which the max raises to 1.
    font.setPixelSize(std::max(1, int(std::lround(kCaption * m_scale))));
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize CircleButton::sizeHint() const
{
    const QFontMetricsF metrics(captionFont());
    // The width is the larger of the disc and the caption. A caption wider than 52 px at scale 1
    // widens the button, and paintEvent then centres the disc in that width.
    const double width = std::max(kDisc * m_scale, metrics.horizontalAdvance(text()));
    const double height = (kDisc + kGap) * m_scale + metrics.height();
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void CircleButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CircleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const double disc = kDisc * m_scale;
    const QRectF discBox((width() - disc) / 2, 0, disc, disc);
    QColor fill = m_color;
    // Disabled takes precedence over pressed: a disabled button is drawn at 35% alpha even while
    // it is down.
    if (!enabled)
        fill.setAlphaF(0.35);
    else if (isDown())
        fill = fill.darker(115);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(discBox);
    const double icon = kIcon * m_scale;
    paintCallIcon(painter, m_icon, QRectF(discBox.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
        Qt::white);

    painter.setFont(captionFont());
    painter.setPen(enabled ? QColor(Qt::white) : QColor(255, 255, 255, 97));
    painter.drawText(QRectF(0, disc + kGap * m_scale, width(), height() - disc - kGap * m_scale),
        Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace tamsorel
