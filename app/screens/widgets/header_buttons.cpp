/*
 * Draws the header's own controls by hand: the panel selector, the sub-page tabs, the rows of the
 * panel list, the settings gear and the logo. Each button keeps its own copy of the page and theme
 * it was given and paints from that copy, so a later theme change shows only once the button is
 * given the new values or rebuilt. navigationFont is used both to measure a name and to draw it,
 * so size hints and painting agree. A page with an empty name is shown as "Panel" or "Page".
 */
#include "header_buttons.h"

#include "rendering/object_fonts.h"
#include "screens/widgets/page_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tamsorel {
namespace {

// The accent fills the checked tab's bar at full strength and a checked panel row's background at
// 18% opacity.
constexpr QRgb kAccent = 0xFF5A3FF0;
// Equal to DashboardHeader::kHeight, so the selector and the tabs fill the whole height of the
// strip.
constexpr int kHeaderHeight = 62;

QString shownName(const NavigationPage &page, const QString &fallback)
{
    // Only an empty name falls back; a name of spaces is shown as it is.
    return page.name().isEmpty() ? fallback : page.name();
}

QColor withAlpha(QColor color, double opacity)
{
    // Scales the alpha the colour already has instead of replacing it, so a colour at half opacity
    // given 0.18 ends at 0.09.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

QFont navigationFont(const NavigationPage &page)
{
    const NavigationFontStyle style = page.navigationFontStyle();
    // An empty family is passed on as no family at all, never as an empty family name.
    return objectFont(style.family.isEmpty() ? std::nullopt : std::optional<QString>(style.family), style.weight,
                      page.navigationFontSize());
}

PanelSelector::PanelSelector(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("panel-selector"));
    setMaximumWidth(kMaximumWidth);
    // With a fixed policy the layout gives the selector exactly its size hint, so the hint decides
    // how wide the selector is.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void PanelSelector::setPanel(const NavigationPage &page, std::shared_ptr<const ClipartPicture> icon,
                             const PanelTheme &theme)
{
    m_page = page;
    m_icon = std::move(icon);
    m_theme = theme;
    setText(shownName(page, QStringLiteral("Panel")));
    updateGeometry();
    update();
}

QSize PanelSelector::sizeHint() const
{
    const int textWidth = QFontMetrics(navigationFont(m_page)).horizontalAdvance(text());
    // The sum is left margin 12, icon 34, gap 10, text, 4, gap 8, arrow 18 and right margin 12. A
    // name 100 px wide gives 198; a name 200 px wide would give 298, which is capped at 240, and
    // paintEvent then elides the name.
    return {std::min(kMaximumWidth, 12 + 34 + 10 + textWidth + 4 + 8 + 18 + 12), kHeaderHeight};
}

void PanelSelector::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 34-pixel icon is centred vertically: at the header's 62 px its top is at 14.
    const QRectF icon(12, (height() - 34) / 2.0, 34, 34);
    paintPageIcon(painter, icon, m_icon);

    // The arrow's 18-pixel box ends 12 px from the right edge; the three points make a chevron 10
    // px wide and 5 px deep inside it.
    const QRectF arrow(width() - 12 - 18, (height() - 18) / 2.0, 18, 18);
    QPen arrowPen(m_theme.fg54(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(arrowPen);
    const QPointF points[] = {{arrow.left() + 4, arrow.top() + 7}, {arrow.center().x(), arrow.top() + 12},
                              {arrow.right() - 4, arrow.top() + 7}};
    painter.drawPolyline(points, 3);

    const QFont font = navigationFont(m_page);
    painter.setFont(font);
    painter.setPen(m_theme.foreground);
    // The text runs from 10 px after the icon to 8 px before the arrow: at the full 240 px that is
    // x 56 to 202, 146 px wide.
    const QRectF textBox(icon.right() + 10, 0, arrow.left() - 8 - icon.right() - 10, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(textBox.width())));

    painter.setPen(QPen(m_theme.divider, 1));
    // A line at width minus 0.5 puts the 1-pixel divider exactly on the last column of pixels.
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
}

PageTab::PageTab(const NavigationPage &page, const PanelTheme &theme, QWidget *parent)
    : QAbstractButton(parent), m_pageId(page.id()), m_font(navigationFont(page)), m_theme(theme)
{
    setObjectName(QStringLiteral("page-tab"));
    setCheckable(true);
    // Not auto-exclusive, so checking one tab never unchecks the others; whoever builds the strip
    // has to keep only one checked.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setText(shownName(page, QStringLiteral("Page")));
    // Asked for on every layout of the tab strip; shaping the name each time
    // (Arabic names through the fallback font) was a good part of start-up.
    m_sizeHint = QSize(QFontMetrics(m_font).horizontalAdvance(text()) + 2 * 18, kHeaderHeight);
}

QSize PageTab::sizeHint() const
{
    // Returns the size measured in the constructor; a later text change would not alter it.
    return m_sizeHint;
}

void PageTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(m_theme.foreground);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (isChecked())
        painter.fillRect(QRect(0, height() - 4, width(), 4), QColor::fromRgba(kAccent));
}

PanelRow::PanelRow(const NavigationPage &page, std::shared_ptr<const ClipartPicture> icon, const PanelTheme &theme,
                   QWidget *parent)
    : QAbstractButton(parent), m_page(page), m_icon(std::move(icon)), m_theme(theme)
{
    setObjectName(QStringLiteral("panel-row"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setText(shownName(page, QStringLiteral("Panel")));
    setFixedHeight(kHeight);
}

void PanelRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isChecked())
        painter.fillRect(rect(), withAlpha(QColor::fromRgba(kAccent), 0.18));
    // At the row's fixed 60 px, the 44-pixel icon has its top at 8.
    const QRectF icon(12, (height() - 44) / 2.0, 44, 44);
    paintPageIcon(painter, icon, m_icon);
    const QFont font = navigationFont(m_page);
    painter.setFont(font);
    // Unchecked rows use the dimmer fg70 colour, so the current panel stands out by colour as well
    // as by its tint.
    painter.setPen(isChecked() ? m_theme.foreground : m_theme.fg70());
    // The text starts 12 px after the icon and stops 12 px before the right edge.
    const QRectF textBox(icon.right() + 12, 0, width() - icon.right() - 24, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(textBox.width())));
}

SettingsButton::SettingsButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("header-settings"));
    setToolTip(QStringLiteral("Settings"));
    setCursor(Qt::PointingHandCursor);
    // Without focus, tapping the gear leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Fixes the size to the 40 by 40 hint, which is already known when the constructor runs.
    setFixedSize(sizeHint());
}

void SettingsButton::setForeground(const QColor &foreground)
{
    m_foreground = foreground;
    update();
}

void SettingsButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // Draws in a 24-unit grid centred on the widget and scaled so the grid fills kIconSize: 22/24,
    // so each unit is about 0.92 px.
    painter.scale(kIconSize / 24.0, kIconSize / 24.0);

    // A gear on a 24-unit square centred on the origin: a ring with eight teeth.
    QPainterPath gear;
    gear.addEllipse(QPointF(0, 0), 7.4, 7.4);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath bar;
        // Each tooth spans y -10.4 to -5.4, so it overlaps the ring of radius 7.4 and the union
        // joins it without a seam.
        bar.addRoundedRect(QRectF(-1.9, -10.4, 3.8, 5), 1, 1);
        gear = gear.united(QTransform().rotate(tooth * 45).map(bar));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 3.2, 3.2);
    // The darker fill while pressed is the button's only feedback for being held down.
    painter.fillPath(gear.subtracted(hole), isDown() ? m_foreground.darker(130) : m_foreground);
}

// A picture that fails to load leaves a null pixmap, and paintEvent then draws nothing.
HeaderLogo::HeaderLogo(QWidget *parent) : QWidget(parent), m_picture(kResource)
{
    setObjectName(QStringLiteral("header-logo"));
    setFixedSize(kSize);
    // Clicks on the logo go through to the widget underneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeaderLogo::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF shown = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // Scaled to fit 100 by 30 with its proportions kept and then centred: a 400 by 60 picture is
    // drawn at 100 by 15 with its top at 7.5.
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
}

} // namespace tamsorel

