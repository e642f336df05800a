/*
 * Draws a one-line "label: value" pair: the label, with ": " appended, on the left in faint text,
 * and the value in the remaining width in its own colour. setValue repaints only when the value or
 * the colour changes.
 */
#include "rendering/panels/blocks/power_panel_status_line.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tamsorel {

PowerPanelStatusLine::PowerPanelStatusLine(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(label), m_labelFont(power_style::labelFont(13)),
      m_valueFont(power_style::numberFont(13, QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the width stretches; the height stays at sizeHint's 24 pixels.
    setFixedHeight(sizeHint().height());
}

QSize PowerPanelStatusLine::sizeHint() const
{
    return QSize(240, 24);
}

void PowerPanelStatusLine::setValue(const QString &value, const QColor &color)
{
    if (value == m_value && color == m_color)
        return;
    m_value = value;
    m_color = color;
    update();
}

void PowerPanelStatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString label = m_label + QStringLiteral(": ");
    painter.setFont(m_labelFont);
    painter.setPen(power_style::kFaint);
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, label);
    const double labelWidth = QFontMetricsF(m_labelFont).horizontalAdvance(label);
    painter.setFont(m_valueFont);
    // An invalid colour, which is setValue's default, means the plain text colour.
    painter.setPen(m_color.isValid() ? m_color : power_style::kText);
    const QRectF valueBox = QRectF(rect()).adjusted(labelWidth, 0, 0, 0);
    // Only the value is elided; the label is always drawn whole.
    painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(m_valueFont).elidedText(m_value, Qt::ElideRight, valueBox.width()));
}

} // namespace tamsorel
