/*
 * Draws a hue and saturation wheel with a knob, and turns left-button presses, drags and releases
 * into pan signals in wheel coordinates. The wheel itself is painted once into a static image that
 * all wheels share, and it is kept until the device pixel ratio changes. Each paint draws the knob
 * over that image from the hue and saturation passed to setKnob. The widget never changes hue or
 * saturation by itself: its owner maps the pan points and calls setKnob back.
 */
#include "screens/popups/color_wheel.h"

#include "screens/popups/popup_color.h"
#include "services/actions/color_conversions.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tamsorel {

ColorWheel::ColorWheel(QWidget *parent) : QWidget(parent)
{
    // The knob may sit on the rim, so kMargin on each side makes the widget 224 by 224.
    setFixedSize(kSize + 2 * kMargin, kSize + 2 * kMargin);
    setCursor(Qt::CrossCursor);
}

void ColorWheel::setKnob(double hue, double saturation)
{
    m_hue = hue;
    m_saturation = saturation;
    update();
}

const QImage &ColorWheel::wheelImage(qreal devicePixelRatio)
{
    static QImage image;
    if (!image.isNull() && image.devicePixelRatio() == devicePixelRatio)
        return image;
    // The pixel size follows the ratio: at 1.5 the 200-point wheel takes 300 by 300 pixels.
    const int side = int(std::ceil(kSize * devicePixelRatio));
    image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    const qreal radius = kSize / 2.0;

    // Qt's conical gradient turns counter-clockwise; the wheel's hue turns
    // clockwise on screen, so hue h sits at 1 - h/360.
    QConicalGradient sweep(centre, 0);
    // Thirteen stops, from 0 to 360 in steps of 30. Hue 360 wraps to 0, so both ends of the sweep
    // get the same colour and no seam shows.
    for (int hue = 0; hue <= 360; hue += 30)
        sweep.setColorAt(1.0 - hue / 360.0, rgb100Color(hsvToRgb100(hue % 360, 100, 100)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sweep);
    painter.drawEllipse(centre, radius, radius);

    // A white centre fading to clear at the rim makes colours paler toward the middle, which
    // matches saturation growing with distance.
    QRadialGradient fade(centre, radius);
    fade.setColorAt(0, QColor(255, 255, 255, 255));
    fade.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(fade);
    painter.drawEllipse(centre, radius, radius);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    painter.drawEllipse(centre, radius - 0.5, radius - 0.5);
    return image;
}

void ColorWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(kMargin, kMargin);
    painter.drawImage(QPointF(0, 0), wheelImage(devicePixelRatioF()));

    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = kSize / 2.0;
    const double angle = m_hue * std::numbers::pi / 180.0;
    // The clamp keeps the knob inside the wheel even for out-of-range saturation.
    const double reach = std::clamp(m_saturation, 0.0, 100.0) / 100.0;
    // Screen y points down, so a growing angle turns clockwise. For example, hue 90 and saturation
    // 50 give angle pi/2 and reach 0.5, which puts the knob at (100, 150), halfway down from the
    // centre.
    const QPointF knob(half + std::cos(angle) * reach * half, half + std::sin(angle) * reach * half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(knob + QPointF(0, 1.5), 12, 12);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(rgb100Color(hsvToRgb100(m_hue, m_saturation, 100)));
    painter.drawEllipse(knob, 10, 10);
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_panning = true;
    // Subtracting the margin gives wheel coordinates, so a press at (112, 112) reports (100, 100),
    // the centre.
    Q_EMIT panStarted(event->position() - QPointF(kMargin, kMargin));
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_panning)
        Q_EMIT panUpdated(event->position() - QPointF(kMargin, kMargin));
}

void ColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of another button, or one with no pan running, goes to the base class and leaves
    // any pan in progress.
    if (!m_panning || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_panning = false;
    Q_EMIT panEnded();
}

} // namespace tamsorel
