/*
 * A round button of a fixed 56 by 56, filled with the colour given to setColor and drawn with a
 * faint white ring.
 */
#include "screens/popups/color_swatch.h"

#include <QPainter>

namespace tamsorel {

ColorSwatch::ColorSwatch(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
    // With no focus policy, a tap does not take focus from the other controls.
    setFocusPolicy(Qt::NoFocus);
}

void ColorSwatch::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    painter.setBrush(m_color);
    // Inset by one pixel so the 2-pixel pen is not clipped at the edge.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}

} // namespace tamsorel
