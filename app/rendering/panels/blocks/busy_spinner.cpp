/*
 * Draws a faint full ring with a 100° arc on top, and turns the arc on a timer that runs only
 * between show and hide events.
 */
#include "rendering/panels/blocks/busy_spinner.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

BusySpinner::BusySpinner(int size, const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
    // Ten steps a second is smooth enough for a hint and cheap on a panel.
    m_turn.setInterval(100);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // 36° every 100 ms makes one turn a second; the modulo keeps the angle within 0..359.
        m_angle = (m_angle + 36) % 360;
        update();
    });
}

void BusySpinner::showEvent(QShowEvent *)
{
    m_turn.start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    m_turn.stop();
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is an eighth of the width, at least 2 (a 24 px spinner gets 3), and the box is
    // inset by half of it so the pen stays inside.
    const double stroke = std::max(2.0, width() / 8.0);
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QColor track = m_color;
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(box);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, positive counter-clockwise, so the negated angle
    // turns the arc clockwise.
    painter.drawArc(box, -m_angle * 16, 100 * 16);
}

} // namespace tamsorel
