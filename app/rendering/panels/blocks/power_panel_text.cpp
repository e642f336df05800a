/*
 * Draws a string word-wrapped in one font and colour, and reports a height for each width so a
 * layout can give it as many lines as the wrapped text needs. setText also invalidates the
 * geometry, because new text can change that height. Colour and alignment changes only repaint.
 */
#include "rendering/panels/blocks/power_panel_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tamsorel {

PowerPanelText::PowerPanelText(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent), m_text(text), m_font(font), m_color(color)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Marks the policy as height-for-width, matching the hasHeightForWidth override, so layouts
    // ask heightForWidth for the height at the width they give.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PowerPanelText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void PowerPanelText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void PowerPanelText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

int PowerPanelText::heightForWidth(int width) const
{
    const QFontMetrics metrics(m_font);
    // The 100000-high box is only room to wrap into, and the returned height is that of the
    // wrapped lines. The width is clamped to at least 1, so a zero or negative width still
    // measures.
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), int(m_alignment) | Qt::TextWordWrap, m_text)
        .height();
}

QSize PowerPanelText::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return QSize(metrics.horizontalAdvance(m_text), metrics.height());
}

QSize PowerPanelText::minimumSizeHint() const
{
    // Wide enough that a layout asking for the smallest size never counts
    // the text wrapped a word per line.
    const int width = std::min(QFontMetrics(m_font).horizontalAdvance(m_text), 320);
    // Long text is capped at 320 px wide. For example, a string 500 px long reports width 320 and
    // the height of its wrapping at 320, rather than one word per line.
    return QSize(width, heightForWidth(width));
}

void PowerPanelText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(rect(), int(m_alignment) | Qt::TextWordWrap, m_text);
}

} // namespace tamsorel
