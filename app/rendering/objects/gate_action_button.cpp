/*
 * Paints the round action buttons of a gate, and provides the GateIcon-to-symbol mapping and the
 * turning progress ring that other gate and list widgets share. A button repaints only when a
 * setter changes something. setBusy also disables the button and runs an 80 ms timer that moves
 * the ring one step per tick.
 */
#include "rendering/objects/gate_action_button.h"

#include <QPainter>

namespace tamsorel {

ObjectSymbol gateSymbol(GateIcon icon)
{
    switch (icon) {
    case GateIcon::ArrowUp:
        return ObjectSymbol::ArrowUp;
    case GateIcon::ArrowDown:
        return ObjectSymbol::ArrowDown;
    case GateIcon::Stop:
        return ObjectSymbol::Stop;
    case GateIcon::Reverse:
        return ObjectSymbol::Reverse;
    }
    // Reached only for a value outside the enum, which falls back to Reverse.
    return ObjectSymbol::Reverse;
}

void paintProgressRing(QPainter &painter, const QRectF &box, int step, const QColor &color, double width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    // Inset by half the pen width so the stroke stays inside box.
    const double inset = width / 2;
    // drawArc takes sixteenths of a degree. Each step turns the 100-degree arc 30 degrees
    // clockwise, so step 13 starts at -30 degrees.
    const int start = -(step % 12) * 30 * 16;
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset), start, 100 * 16);
    painter.restore();
}

GateActionButton::GateActionButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        ++m_spinStep;
        update();
    });
}

void GateActionButton::setButton(const GateButton &button)
{
    // Equal buttons return early, so refreshing with the same data neither repaints nor resets the
    // tooltip.
    if (button == m_button)
        return;
    m_button = button;
    setToolTip(button.text);
    setAccessibleName(button.text);
    update();
}

void GateActionButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

void GateActionButton::setColors(const QColor &symbol, const QColor &accent)
{
    m_symbol = symbol;
    m_accent = accent;
    update();
}

void GateActionButton::setDiameter(double diameter)
{
    m_diameter = diameter;
    update();
}

QSize GateActionButton::sizeHint() const
{
    return QSize(40, 40);
}

void GateActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // m_diameter can only shrink the circle below the widget's smaller side, never enlarge it.
    double side = std::min(width(), height());
    if (m_diameter > 0)
        side = std::min(side, m_diameter);
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setOpacity(m_button.dimmed ? 0.45 : 1.0);
    QColor fill = m_accent;
    // The fill is the accent colour at 22% alpha, or 45% while the button is held down.
    fill.setAlphaF(isDown() ? 0.45 : 0.22);
    painter.setPen(QPen(m_accent, std::max(1.0, side / 28)));
    painter.setBrush(fill);
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    paintObjectSymbol(painter, circle.adjusted(side * 0.25, side * 0.25, -side * 0.25, -side * 0.25),
        gateSymbol(m_button.icon), m_symbol);
    if (m_busy)
        paintProgressRing(painter, circle, m_spinStep, m_symbol, std::max(2.0, side / 12));
}

} // namespace tamsorel
