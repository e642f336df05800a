/*
 * Paints a borderless button as a dark translucent disc, darker while pressed, with a round-capped
 * white cross scaled to its diameter. Its size is fixed at construction and it takes no keyboard
 * focus.
 */
#include "rendering/widgets/close_disc_button.h"

#include <QPainter>

namespace tamsorel {

CloseDiscButton::CloseDiscButton(int diameter, QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Close"));
}

void CloseDiscButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isDown() ? 200 : 140));
    // Inset by half a pixel so the antialiased edge stays inside the widget.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawEllipse(disc);
    // The cross spans a third of the disc, its stroke grows with it.
    const double arm = disc.width() / 6;
    // A 36 px button has a 35 px disc, arms of about 5.8 px and a 2 px stroke; the stroke grows
    // beyond 2 only once the disc is wider than 36 px.
    painter.setPen(QPen(Qt::white, std::max(2.0, disc.width() / 18), Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = disc.center();
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(arm, -arm), centre + QPointF(-arm, arm));
}

} // namespace tamsorel
