/*
 * Lays out readout tiles by hand instead of with a layout: tiles are moved to grid positions
 * computed from the current width, and heightForWidth reports the height those positions need.
 * setItems reuses existing tiles, so a refresh with the same count only updates text. A change of
 * count re-places the tiles and asks the parent layout to query the height again.
 */
#include "rendering/panels/blocks/power_panel_readout_grid.h"

#include "rendering/panels/blocks/power_panel_readout.h"

#include <algorithm>

namespace tamsorel {

namespace {
constexpr int kSpacing = 8;
}

PowerPanelReadoutGrid::PowerPanelReadoutGrid(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PowerPanelReadoutGrid::setItems(const ReadoutItems &items)
{
    const bool countChanged = items.size() != m_tiles.size();
    while (m_tiles.size() > items.size())
        delete m_tiles.takeLast();
    while (m_tiles.size() < items.size()) {
        auto *tile = new PowerPanelReadout(this);
        // A child added after its parent is shown stays hidden until shown.
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        m_tiles.at(i)->setReading(items.at(i).first, items.at(i).second);
    // Positions depend only on index and width, so only a change of count moves tiles here.
    if (countChanged) {
        placeTiles();
        updateGeometry();
    }
}

QString PowerPanelReadoutGrid::valueOf(const QString &label) const
{
    // With duplicate labels, the first tile's value is returned.
    for (const PowerPanelReadout *tile : m_tiles) {
        if (tile->label() == label)
            return tile->value();
    }
    return {};
}

QStringList PowerPanelReadoutGrid::labels() const
{
    QStringList result;
    for (const PowerPanelReadout *tile : m_tiles)
        result.append(tile->label());
    return result;
}

int PowerPanelReadoutGrid::columnsFor(int width) const
{
    // Columns that fit with 8-pixel gaps, at least one: width 600 gives 608 / 148 = 4, and 4 × 140
    // + 3 × 8 = 584 fits.
    return std::max(1, (width + kSpacing) / (PowerPanelReadout::kWidth + kSpacing));
}

int PowerPanelReadoutGrid::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    // Example: 7 tiles in 4 columns make 2 rows, so 2 × 46 + 8 = 100 pixels.
    return rows * PowerPanelReadout::kHeight + (rows - 1) * kSpacing;
}

QSize PowerPanelReadoutGrid::sizeHint() const
{
    const int width = 6 * PowerPanelReadout::kWidth + 5 * kSpacing;
    return QSize(width, heightForWidth(width));
}

QSize PowerPanelReadoutGrid::minimumSizeHint() const
{
    // Three tiles abreast at the least: a panel column is never narrower.
    const int width = 3 * PowerPanelReadout::kWidth + 2 * kSpacing;
    return QSize(width, heightForWidth(width));
}

void PowerPanelReadoutGrid::resizeEvent(QResizeEvent *)
{
    placeTiles();
}

void PowerPanelReadoutGrid::placeTiles()
{
    const int columns = columnsFor(width());
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        m_tiles.at(i)->move(column * (PowerPanelReadout::kWidth + kSpacing), row * (PowerPanelReadout::kHeight + kSpacing));
    }
}

} // namespace tamsorel
