/*
 * Paints a table made of a heading row and labelled rows, each row being a label column followed
 * by one value column per further heading. The height is computed from the row list and fixed
 * again whenever setRows changes the number of rows. paintEvent works out the columns from the
 * current width on every paint.
 */
#include "rendering/panels/blocks/power_panel_table.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>

namespace tamsorel {

namespace {
constexpr int kHeadingHeight = 26;
constexpr int kRowHeight = 38;
constexpr int kDividerSpace = 10;
} // namespace

PowerPanelTable::PowerPanelTable(const QStringList &headings, QWidget *parent)
    : QWidget(parent), m_headings(headings), m_headingFont(power_style::labelFont(11, QFont::Medium)),
      m_labelFont(power_style::labelFont(15, QFont::Medium)), m_valueFont(power_style::numberFont(17, QFont::DemiBold))
{
    m_headingFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int PowerPanelTable::contentHeight() const
{
    // Example: 3 rows, one with a divider before it, give 26 + 3 × 38 + 10 = 150.
    int height = kHeadingHeight;
    for (const Row &row : m_rows)
        height += kRowHeight + (row.dividerBefore ? kDividerSpace : 0);
    return height;
}

QSize PowerPanelTable::sizeHint() const
{
    return QSize(120 * int(m_headings.size()), contentHeight());
}

void PowerPanelTable::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    // Only a change in row count fixes a new height and asks the layout for new geometry;
    // otherwise a repaint is enough.
    const bool grows = rows.size() != m_rows.size();
    m_rows = rows;
    if (grows) {
        setFixedHeight(contentHeight());
        updateGeometry();
    }
    update();
}

void PowerPanelTable::setHeadingColours(const QList<QColor> &colours)
{
    m_headingColours = colours;
    update();
}

void PowerPanelTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columns = std::max<int>(1, int(m_headings.size()));
    // The label column is a little narrower than the value columns.
    const double labelWidth = width() / (columns + 0.4) * 1.0;
    // Example: width 680 with 3 headings gives a 200-pixel label column and two 240-pixel value
    // columns; the max keeps a single heading from dividing by zero.
    const double valueWidth = (width() - labelWidth) / std::max(1, columns - 1);
    const auto columnBox = [&](int column, double top, double height) {
        const double left = column == 0 ? 0 : labelWidth + (column - 1) * valueWidth;
        return QRectF(left, top, column == 0 ? labelWidth : valueWidth, height);
    };
    painter.setFont(m_headingFont);
    for (int i = 0; i < m_headings.size(); ++i) {
        // value(i) gives an invalid colour past the end of the list, which falls back to faint.
        const QColor colour = m_headingColours.value(i);
        painter.setPen(colour.isValid() ? colour : power_style::kFaint);
        painter.drawText(columnBox(i, 0, kHeadingHeight), Qt::AlignLeft | Qt::AlignVCenter, m_headings.at(i));
    }
    double top = kHeadingHeight;
    for (const Row &row : m_rows) {
        if (row.dividerBefore) {
            painter.setPen(QPen(power_style::kDivider, 1));
            // A divider takes 10 pixels of height, with its line drawn halfway through them.
            painter.drawLine(QPointF(0, top + kDividerSpace / 2.0), QPointF(width(), top + kDividerSpace / 2.0));
            top += kDividerSpace;
        }
        QRectF label = columnBox(0, top, kRowHeight);
        if (row.dot.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(row.dot);
            painter.drawEllipse(QPointF(label.left() + 5, label.center().y()), 5, 5);
            // The dot, radius 5, sits at the left, and the label text moves 20 pixels to its
            // right.
            label.adjust(20, 0, 0, 0);
        }
        painter.setFont(m_labelFont);
        painter.setPen(power_style::kText);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        painter.setFont(m_valueFont);
        // Cells beyond the last value column are not drawn.
        for (int i = 0; i < row.cells.size() && i + 1 < columns; ++i)
            painter.drawText(columnBox(i + 1, top, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, row.cells.at(i));
        top += kRowHeight;
    }
}

} // namespace tamsorel
