/*
 * Draws a titled figure, optionally on a rounded card: a faint upper-case title with an optional
 * dot before it, and below it either the value elided to the width or, while loading, a spinner
 * child in the value's place. The value row starts at padding + kTitleHeight + 6 in sizeHint,
 * resizeEvent and paintEvent alike. That keeps the spinner and the text on the same spot, so the
 * three must change together.
 */
#include "rendering/panels/blocks/power_panel_value_tile.h"

#include "rendering/panels/blocks/busy_spinner.h"
#include "rendering/panels/blocks/power_panel_style.h"

#include <QFontMetrics>
#include <QPainter>

namespace tamsorel {

namespace {
constexpr int kTitleHeight = 20;
}

PowerPanelValueTile::PowerPanelValueTile(const QString &title, double valueSize, bool card, QWidget *parent)
    : QWidget(parent), m_title(title.toUpper()), m_card(card),
      m_titleFont(power_style::labelFont(12, QFont::Medium)),
      m_valueFont(power_style::numberFont(valueSize, QFont::DemiBold))
{
    m_titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_spinner = new BusySpinner(int(valueSize), power_style::kTeal, this);
    m_spinner->hide();
    // The minimum height plus the fixed vertical policy pin the tile to its hinted height, while
    // the width follows the layout.
    setMinimumHeight(sizeHint().height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PowerPanelValueTile::sizeHint() const
{
    const int padding = m_card ? int(power_style::kCardPadding) : 0;
    // Card padding counts top and bottom. For example, padding p and a value font 40 px high give
    // 2p + 20 + 6 + 40.
    return QSize(160, 2 * padding + kTitleHeight + 6 + QFontMetrics(m_valueFont).height());
}

void PowerPanelValueTile::setValue(const QString &value, const QColor &color)
{
    // An unchanged value and colour skip the repaint.
    if (value == m_value && color == m_color)
        return;
    m_value = value;
    m_color = color;
    update();
}

void PowerPanelValueTile::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    // The spinner shows only while loading, and paintEvent leaves the value out in that state, so
    // the two never overlap.
    m_spinner->setVisible(loading);
    update();
}

void PowerPanelValueTile::setDot(const QColor &dot)
{
    m_dot = dot;
    update();
}

void PowerPanelValueTile::resizeEvent(QResizeEvent *)
{
    const int padding = m_card ? int(power_style::kCardPadding) : 0;
    // Places the spinner at the top-left of the value row, the same origin valueBox uses in
    // paintEvent.
    m_spinner->move(padding, padding + kTitleHeight + 6);
}

void PowerPanelValueTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double padding = m_card ? power_style::kCardPadding : 0;
    if (m_card) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(power_style::kCard);
        painter.drawRoundedRect(QRectF(rect()), power_style::kCardRadius, power_style::kCardRadius);
    }
    double left = padding;
    if (m_dot.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_dot);
        painter.drawEllipse(QPointF(left + 4, padding + kTitleHeight / 2.0), 4, 4);
        // The title moves right by 16 px: the 8 px dot plus a gap.
        left += 16;
    }
    painter.setFont(m_titleFont);
    painter.setPen(power_style::kFaint);
    painter.drawText(QRectF(left, padding, width() - left - padding, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        m_title);
    // While loading, only the card and title are painted; the spinner child stands in for the
    // value.
    if (m_loading)
        return;
    painter.setFont(m_valueFont);
    // An invalid colour, which is what setValue's default argument passes, falls back to the
    // normal text colour.
    painter.setPen(m_color.isValid() ? m_color : power_style::kText);
    const QRectF valueBox(padding, padding + kTitleHeight + 6, width() - 2 * padding, height() - 2 * padding - kTitleHeight - 6);
    painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(m_valueFont).elidedText(m_value, Qt::ElideRight, int(valueBox.width())));
}

} // namespace tamsorel
