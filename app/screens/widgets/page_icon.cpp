/*
 * Paints a page icon into a rounded square. With a picture, the rounded square becomes the clip
 * and the clipart is drawn to cover the box, so anything past the corners is cut off. Without one,
 * the square is filled with the accent colour and four white tiles are drawn on top. The painter
 * is saved first and restored at the end on both paths, so the clip and antialiasing set here
 * never reach the caller.
 */
#include "page_icon.h"

#include "rendering/clipart_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace tamsorel {
namespace {

constexpr qreal kRadius = 6;
constexpr QRgb kAccent = 0xFF5A3FF0;

// Four tiles, tall and short crossed, as the familiar dashboard glyph.
void paintDashboardSymbol(QPainter &painter, const QRectF &box)
{
    // Only the box width sets the symbol's size. Example for a 40-wide box: side 21.2, gap about
    // 2.5, each column about 9.3 wide, tall tiles about 12.3 and short ones about 6.4 high. Each
    // column's tall tile, gap and short tile add up to the full side.
    const qreal side = box.width() * 0.53;
    const QRectF symbol(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const qreal gap = side * 0.12;
    const qreal half = (side - gap) / 2;
    const qreal tall = side * 0.58;
    const qreal shortHeight = side - tall - gap;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const qreal r = side * 0.06;
    painter.drawRoundedRect(QRectF(symbol.left(), symbol.top(), half, tall), r, r);
    painter.drawRoundedRect(QRectF(symbol.left(), symbol.top() + tall + gap, half, shortHeight), r, r);
    painter.drawRoundedRect(QRectF(symbol.left() + half + gap, symbol.top(), half, shortHeight), r, r);
    painter.drawRoundedRect(QRectF(symbol.left() + half + gap, symbol.top() + shortHeight + gap, half, tall), r, r);
}

} // namespace

void paintPageIcon(QPainter &painter, const QRectF &box, const std::shared_ptr<const ClipartPicture> &picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(box, kRadius, kRadius);
    if (picture) {
        // The clip is what gives the cover-fitted picture its rounded corners.
        painter.setClipPath(rounded);
        ClipartDrawing drawing;
        drawing.picture = picture;
        drawing.fit = ImageFit::Cover;
        drawing.paint(painter, box);
    } else {
        painter.fillPath(rounded, QColor::fromRgba(kAccent));
        paintDashboardSymbol(painter, box);
    }
    painter.restore();
}

} // namespace tamsorel
