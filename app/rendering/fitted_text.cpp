/*
 * Measures one line of text once, at the font's whole-pixel size stretched by the requested
 * fractional size, and prepares it as cached static text. placedRect shrinks that size to fit a
 * box and aligns it; paint uses the same fit, moving to the placed corner and scaling by both
 * factors before drawing the prepared layout.
 */
#include "rendering/fitted_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tamsorel {

FittedText::FittedText(const QString &text, const QFont &font, double pixelSize, Qt::Alignment alignment)
    : m_text(text), m_font(font), m_alignment(alignment)
{
    if (m_text.isEmpty() || !(pixelSize > 0))
        return;
    // A font sized in points reports a pixel size of -1, so for it the factor stays 1.
    m_sizeScale = font.pixelSize() > 0 ? pixelSize / font.pixelSize() : 1;
    const QFontMetricsF metrics(font);
    m_natural = QSizeF(metrics.horizontalAdvance(text) * m_sizeScale, metrics.height() * m_sizeScale);
    m_layout = QStaticText(text);
    m_layout.setTextFormat(Qt::PlainText);
    m_layout.setPerformanceHint(QStaticText::AggressiveCaching);
    m_layout.prepare(QTransform(), font);
}

double FittedText::fitScale(const QRectF &box) const
{
    if (m_natural.isEmpty())
        return 0;
    // Example: a natural 200×20 in a 100×40 box gives min(1, 0.5, 2) = 0.5. An empty natural size,
    // from empty text or a non-positive size, gives 0, which placedRect turns into an empty
    // rectangle and paint into nothing.
    return std::min({1.0, box.width() / m_natural.width(), box.height() / m_natural.height()});
}

QRectF FittedText::placedRect(const QRectF &box) const
{
    const double fit = fitScale(box);
    if (!(fit > 0))
        return QRectF();
    const QSizeF size = m_natural * fit;
    double x = box.left() + (box.width() - size.width()) / 2;
    if (m_alignment & Qt::AlignLeft)
        x = box.left();
    else if (m_alignment & Qt::AlignRight)
        x = box.right() - size.width();
    const double y = box.top() + (box.height() - size.height()) / 2;
    return QRectF(QPointF(x, y), size);
}

void FittedText::paint(QPainter &painter, const QRectF &box, const QColor &color) const
{
    const QRectF rect = placedRect(box);
    if (rect.isEmpty())
        return;
    const double scale = m_sizeScale * fitScale(box);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(color);
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    painter.drawStaticText(QPointF(0, 0), m_layout);
    painter.restore();
}

} // namespace tamsorel
