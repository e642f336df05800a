/*
 * Paints an outlined, rounded button by hand, on top of the checked, pressed and enabled state
 * kept by QAbstractButton. The tone from setTone drives the outline, the fill (its strength picked
 * by state) and the ink of text and symbol. setLarge and setSymbol change both the size sizeHint
 * reports and the measures paintEvent uses, since both read m_large and m_symbol. The symbol, when
 * there is one, and the text are centred together as one group.
 */
#include "rendering/panels/blocks/power_panel_button.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tamsorel {

PowerPanelButton::PowerPanelButton(const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_tone(power_style::kText)
{
    setText(label);
    setFont(power_style::labelFont(14, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    // Never takes keyboard focus, so a click leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void PowerPanelButton::setTone(const QColor &tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void PowerPanelButton::setSymbol(Symbol symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void PowerPanelButton::setLarge(bool large)
{
    m_large = large;
    setFont(power_style::labelFont(large ? 18 : 14, QFont::DemiBold));
    updateGeometry();
}

QSize PowerPanelButton::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // Example: 100-pixel text with a symbol on a large button gives 100 + 34 + 48 = 182 wide and
    // 64 high.
    const int symbolWidth = m_symbol == Symbol::None ? 0 : (m_large ? 34 : 24);
    return QSize(textWidth + symbolWidth + (m_large ? 48 : 32), m_large ? 64 : 40);
}

void PowerPanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    QColor tone = m_tone;
    // A disabled button draws everything at 35 % of the tone's opacity.
    if (!enabled)
        tone.setAlphaF(tone.alphaF() * 0.35);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = m_large ? 14 : 10;
    QColor fill = tone;
    // Fill strength is 0.9 when checked, 0.28 while pressed and 0.1 otherwise, each scaled by the
    // tone's own alpha so a disabled button stays dim.
    fill.setAlphaF(tone.alphaF() * (isChecked() ? 0.9 : isDown() ? 0.28 : 0.1));
    painter.setPen(QPen(tone, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, radius, radius);

    // On the near-solid checked fill the ink switches to the page colour so it stays readable.
    const QColor ink = isChecked() ? power_style::kPage : tone;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const double symbolSize = m_symbol == Symbol::None ? 0 : (m_large ? 22 : 14);
    const double gap = symbolSize > 0 ? 12 : 0;
    // Left edge of the symbol-plus-text group, centred in the width; the 12-pixel gap exists only
    // when there is a symbol.
    const double left = (width() - textWidth - symbolSize - gap) / 2;
    if (m_symbol != Symbol::None) {
        const QRectF box(left, (height() - symbolSize) / 2, symbolSize, symbolSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        if (m_symbol == Symbol::Power) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(ink, m_large ? 2.5 : 2, Qt::SolidLine, Qt::RoundCap));
            const QRectF ring = box.adjusted(1.5, 2.5, -1.5, -0.5);
            // Qt angles are in sixteenths of a degree: starting at 120° and sweeping 300°
            // clockwise leaves a 60° gap at the top, where the stem from the box's top to its
            // centre goes.
            painter.drawArc(ring, 120 * 16, -300 * 16);
            painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.center().y()));
        } else if (m_symbol == Symbol::Play) {
            QPainterPath triangle;
            triangle.moveTo(box.topLeft());
            triangle.lineTo(box.right(), box.center().y());
            triangle.lineTo(box.bottomLeft());
            triangle.closeSubpath();
            painter.drawPath(triangle);
        } else {
            painter.drawRoundedRect(box, 3, 3);
        }
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRectF(left + symbolSize + gap, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
        text());
}

} // namespace tamsorel
