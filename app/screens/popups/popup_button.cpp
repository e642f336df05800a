/*
 * Paints the popups' buttons itself in four shapes, with one label font per shape. The constructor
 * fixes each shape's height or size, and the setters store a look and repaint. sizeHint measures
 * the text plus an optional 28-pixel icon slot. paintEvent draws the shape's outline or fill and a
 * press overlay, then either a centred icon alone (for empty text) or an icon and label centred as
 * one group.
 */
#include "screens/popups/popup_button.h"

#include "rendering/bundled_fonts.h"
#include "screens/popups/popup_palette.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {
using namespace popup_palette;

// State labels are bold with 1.2 px letter spacing; every other shape uses medium weight, all at
// 14 px.
QFont labelFont(PopupButton::Shape shape)
{
    QFont font = appFont();
    font.setPixelSize(14);
    if (shape == PopupButton::Shape::State) {
        font.setWeight(QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    } else {
        font.setWeight(QFont::Medium);
    }
    return font;
}
} // namespace

PopupButton::PopupButton(const QString &text, Shape shape, QWidget *parent) : QAbstractButton(parent), m_shape(shape)
{
    setText(text);
    setFont(labelFont(shape));
    setCursor(Qt::PointingHandCursor);
    // A tap never takes keyboard focus, so no focus state is left on the button.
    setFocusPolicy(Qt::NoFocus);
    switch (shape) {
    case Shape::State:
    case Shape::Filled:
        setFixedHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        break;
    case Shape::Pill:
        setFixedHeight(36);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        break;
    case Shape::Round:
        setFixedSize(44, 44);
        break;
    }
}

void PopupButton::setSymbol(PopupIcon icon)
{
    m_icon = icon;
    update();
}

void PopupButton::setSelected(bool selected)
{
    // Skips the repaint when the selection does not change.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void PopupButton::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

void PopupButton::setForeground(const QColor &color)
{
    m_foreground = color;
    update();
}

QSize PopupButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int iconWidth = m_icon == PopupIcon::None ? 0 : 28;
    switch (m_shape) {
    case Shape::Round:
        return {44, 44};
    case Shape::Pill:
        // A pill's width is the text plus the icon slot plus 32 of padding, at least 64; a
        // 50-pixel label with an icon gives 50 + 28 + 32 = 110.
        return {std::max(64, textWidth + iconWidth + 32), 36};
    case Shape::State:
    case Shape::Filled:
        break;
    }
    // State and Filled buttons use the same sum with a floor of 88, and keep the fixed 52 height
    // set in the constructor.
    return {std::max(88, textWidth + iconWidth + 32), height()};
}

QSize PopupButton::minimumSizeHint() const
{
    // Lets layouts squeeze any non-round button down to 48 wide.
    return m_shape == Shape::Round ? QSize(44, 44) : QSize(48, sizeHint().height());
}

void PopupButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button draws everything at 40 % opacity.
    if (!isEnabled())
        painter.setOpacity(0.4);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor foreground = m_foreground.isValid() ? m_foreground : kText;

    switch (m_shape) {
    case Shape::State:
        painter.setPen(QPen(m_selected ? kAccent : kFaintBorder, 1));
        painter.setBrush(m_selected ? kAccent : Qt::transparent);
        painter.drawRoundedRect(box, 8, 8);
        break;
    case Shape::Pill: {
        // A pill with a fill of its own shows it when selected (day chips).
        const QColor selected = m_fill.isValid() ? m_fill : kLightBlue;
        painter.setPen(QPen(m_selected ? selected : kFaintBorder, 1));
        painter.setBrush(m_selected ? selected : Qt::transparent);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // On a custom fill the label stays white; on the default light blue it turns dark,
        // overriding any foreground that was set.
        if (m_selected)
            foreground = m_fill.isValid() ? kText : QColor(0x0B, 0x1E, 0x2B);
        break;
    }
    case Shape::Filled:
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill.isValid() ? m_fill : kDarkButton);
        painter.drawRoundedRect(box, 8, 8);
        break;
    case Shape::Round:
        // Round buttons have no outline; only a press draws a faint disc.
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 30));
            painter.drawEllipse(box);
        }
        break;
    }
    // For the other shapes, a press lays a light wash over the same rounded box.
    if (isDown() && m_shape != Shape::Round) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 24));
        painter.drawRoundedRect(box, 8, 8);
    }

    const QString label = text();
    // A button without text draws just its icon, 26 px in a round button and 28 px otherwise,
    // centred in the box.
    if (label.isEmpty()) {
        const qreal side = m_shape == Shape::Round ? 26 : 28;
        paintPopupIcon(painter, m_icon, QRectF(QPointF(0, 0), QSizeF(side, side)).translated(box.center() - QPointF(side / 2, side / 2)), foreground);
        return;
    }
    const int textWidth = fontMetrics().horizontalAdvance(label);
    const int iconWidth = m_icon == PopupIcon::None ? 0 : 28;
    // The icon and text are centred together: the group starts half its width left of centre, the
    // icon sits in a 20-pixel square at the start of the 28-pixel slot, and the text begins after
    // the slot.
    const qreal left = box.center().x() - (textWidth + iconWidth) / 2.0;
    if (m_icon != PopupIcon::None)
        paintPopupIcon(painter, m_icon, QRectF(left, box.center().y() - 10, 20, 20), foreground);
    painter.setPen(foreground);
    painter.setFont(font());
    // The two extra pixels keep the measured text from being clipped at its right edge.
    painter.drawText(QRectF(left + iconWidth, box.top(), textWidth + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     label);
}

} // namespace tamsorel
