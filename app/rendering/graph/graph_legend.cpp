/*
 * A legend widget that copies each graph line's colour and label into an entry, then both sizes
 * and paints itself from one wrapping layout. layout places entries left to right at a fixed row
 * height and starts a new row when the next entry would pass the width. heightForWidth and
 * paintEvent use the same pass, so the reported height matches what is drawn.
 */
#include "rendering/graph/graph_legend.h"

#include "rendering/object_fonts.h"

#include <QPainter>
#include <QtMath>

namespace tamsorel {

namespace {

constexpr double kSquare = 10;

} // namespace

GraphLegend::GraphLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graph-legend"));
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GraphLegend::setScale(double scale)
{
    m_scale = scale;
    updateGeometry();
    update();
}

void GraphLegend::setLines(const QList<GraphLine> &lines)
{
    m_entries.clear();
    for (const GraphLine &line : lines)
        m_entries.append(Entry{QColor::fromRgba(line.color()), line.legendLabel()});
    updateGeometry();
    update();
}

QStringList GraphLegend::labels() const
{
    QStringList labels;
    for (const Entry &entry : m_entries)
        labels.append(entry.label);
    return labels;
}

QFont GraphLegend::font() const
{
    return objectFont(std::nullopt, QFont::Normal, 12 * m_scale);
}

double GraphLegend::entryWidth(const Entry &entry) const
{
    return kSquare * m_scale + 6 * m_scale + QFontMetricsF(font()).horizontalAdvance(entry.label);
}

QList<QPointF> GraphLegend::layout(double width) const
{
    QList<QPointF> corners;
    const double gap = 18 * m_scale;
    double x = 0;
    double y = 0;
    for (const Entry &entry : m_entries) {
        const double w = entryWidth(entry);
        // The x > 0 test keeps an entry wider than the whole width on a row of its own instead of
        // opening an empty row. Example at scale 1 and width 120: entries 60 and 50 wide go to x 0
        // and then x 78, but 78 + 50 > 120, so the second wraps to y 18.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight();
        }
        corners.append(QPointF(x, y));
        x += w + gap;
    }
    return corners;
}

int GraphLegend::heightForWidth(int width) const
{
    if (m_entries.isEmpty())
        return 0;
    // The last corner lies on the lowest row, so adding one row height gives the total height.
    return qCeil(layout(width).last().y() + rowHeight());
}

void GraphLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont textFont = font();
    const QFontMetricsF metrics(textFont);
    painter.setFont(textFont);
    const QList<QPointF> corners = layout(width());
    const double square = kSquare * m_scale;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        const QPointF corner = corners.at(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(entry.color);
        painter.drawRoundedRect(QRectF(corner.x(), corner.y() + (rowHeight() - square) / 2, square, square), 2, 2);
        const double textLeft = corner.x() + square + 6 * m_scale;
        painter.setPen(QColor(255, 255, 255, 200));
        // Labels are elided to the width left after the square, so a long one on a narrow widget
        // ends in an ellipsis.
        painter.drawText(QRectF(textLeft, corner.y(), std::max(0.0, width() - textLeft), rowHeight()),
            Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(entry.label, Qt::ElideRight, width() - textLeft));
    }
}

} // namespace tamsorel
