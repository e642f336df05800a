/*
 * Paints an AC unit tile by hand instead of with child widgets. setContent and setSelected store
 * state and schedule a repaint only when something changed, and paintEvent draws the background,
 * selection highlight, badge, temperature, name and subtitle from that state. The name and
 * subtitle are elided to the room left beside the badge and temperature and kept as QStaticText;
 * m_textsReady marks them stale when the name, subtitle or badge length changes or the tile is
 * resized, since each of those changes the text or its available width.
 */
#include "rendering/panels/facility/ac_unit_tile.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

// Made once: a list of tiles repaints every few seconds.
struct TileFonts {
    QFont badge = power_style::labelFont(11, QFont::Bold);
    QFont temperature = power_style::numberFont(18, QFont::Medium);
    QFont name = power_style::labelFont(15, QFont::DemiBold);
    QFont subtitle = power_style::labelFont(12);
};

const TileFonts &fonts()
{
    // Built on the first call and shared by every tile afterwards.
    static const TileFonts instance;
    return instance;
}

} // namespace

AcUnitTile::AcUnitTile(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tile lies inside the list card and fills its own box with the card's
    // colour, so a new reading repaints the tile alone, not the card and page
    // beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AcUnitTile::setContent(const Content &content)
{
    if (content == m_content)
        return;
    // A badge of another length moves the badge's left edge and so the width left for both texts;
    // a new temperature, badge colour or same-length badge keeps the prepared texts.
    if (content.name != m_content.name || content.subtitle != m_content.subtitle || content.badge.size() != m_content.badge.size())
        m_textsReady = false;
    m_content = content;
    update();
}

void AcUnitTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void AcUnitTile::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Both text boxes are derived from the tile's width, so any resize needs a fresh elision.
    m_textsReady = false;
}

QSize AcUnitTile::sizeHint() const
{
    return QSize(224, 68);
}

void AcUnitTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The whole rect is filled with the card colour first, which the opaque-paint attribute
    // requires, since nothing beneath the tile is drawn.
    painter.fillRect(rect(), power_style::kCard);
    if (m_selected || isDown()) {
        QColor fill = power_style::kAccent;
        // Alpha 0.18 when selected, 0.1 when only pressed.
        fill.setAlphaF(m_selected ? 0.18 : 0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 10, 10);
    }
    if (m_selected) {
        painter.setBrush(power_style::kAccent);
        // A 3 px accent bar inset 8 px at top and bottom; at the 68 px hint height it is 52 px
        // tall.
        painter.drawRoundedRect(QRectF(0, 8, 3, box.height() - 16), 1.5, 1.5);
    }

    const QFont &badgeFont = fonts().badge;
    const QFontMetricsF badgeMetrics(badgeFont);
    // Text advance plus 16 px of padding; a 40 px text gives a 56 px pill whose right edge sits 12
    // px in and whose top is 2 px below the centre line.
    const double badgeWidth = badgeMetrics.horizontalAdvance(m_content.badge) + 16;
    const QRectF badge(box.right() - 12 - badgeWidth, box.center().y() + 2, badgeWidth, 20);
    QColor badgeFill = m_content.badgeColor;
    badgeFill.setAlphaF(0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeFill);
    painter.drawRoundedRect(badge, 10, 10);
    painter.setFont(badgeFont);
    painter.setPen(m_content.badgeColor);
    painter.drawText(badge, Qt::AlignCenter, m_content.badge);

    const QFont &temperatureFont = fonts().temperature;
    painter.setFont(temperatureFont);
    painter.setPen(power_style::kText);
    // An 80 px box in the upper half, right edge aligned with the badge's; at height 68 it spans y
    // 8 to 36.
    const QRectF temperature(box.right() - 12 - 80, box.top() + 8, 80, box.height() / 2 - 6);
    painter.drawText(temperature, Qt::AlignRight | Qt::AlignVCenter, m_content.temperature);

    // The name stops 8 px before whichever of temperature or badge reaches farther left, the
    // subtitle only before the badge. At width 224 with a 56 px badge: badge.left 156,
    // temperature.left 132, name width 108, subtitle width 132.
    const double textRight = std::min(temperature.left(), badge.left()) - 8;
    const QRectF nameBox(16, box.top() + 10, textRight - 16, box.height() / 2 - 8);
    const QRectF subtitleBox(16, box.center().y() + 2, badge.left() - 24, box.height() / 2 - 10);
    const QFont &nameFont = fonts().name;
    const QFont &subtitleFont = fonts().subtitle;
    // Elision uses the box widths of this paint, which is why a resize or badge-length change must
    // clear m_textsReady.
    if (!m_textsReady) {
        m_name.setText(QFontMetricsF(nameFont).elidedText(m_content.name, Qt::ElideRight, nameBox.width()));
        m_name.setTextFormat(Qt::PlainText);
        m_name.prepare(QTransform(), nameFont);
        m_subtitle.setText(
            QFontMetricsF(subtitleFont).elidedText(m_content.subtitle, Qt::ElideRight, subtitleBox.width()));
        m_subtitle.setTextFormat(Qt::PlainText);
        m_subtitle.prepare(QTransform(), subtitleFont);
        m_textsReady = true;
    }
    painter.setFont(nameFont);
    // Vertically centred in its box using the prepared text's height.
    painter.drawStaticText(
        QPointF(nameBox.left(), nameBox.center().y() - m_name.size().height() / 2), m_name);
    painter.setFont(subtitleFont);
    painter.setPen(power_style::kFaint);
    painter.drawStaticText(
        QPointF(subtitleBox.left(), subtitleBox.center().y() - m_subtitle.size().height() / 2), m_subtitle);
}

} // namespace tamsorel
