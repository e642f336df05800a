/*
 * Draws the hvac tile from a feed that the widget owns. The constructor points the feed at the
 * object's on/off and temperature addresses, connects its change signal to a repaint, and starts
 * it. objectChanged points the feed at the object's addresses again after an edit. Each paint
 * reads the feed's current reading to choose the border and symbol colour and the temperature
 * text.
 */
#include "rendering/objects/hvac_object_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/objects/object_symbols.h"
#include "services/objects/hvac_tile_feed.h"

#include <QPainter>

namespace tamsorel {

HvacObjectWidget::HvacObjectWidget(const SmartObject &object, GatewayClient *client, double textFactor,
    std::chrono::milliseconds refreshPeriod, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_feed(new HvacTileFeed(client, refreshPeriod, this))
{
    // The addresses are set before start, so the feed begins with this object's addresses.
    m_feed->setAddresses(hvacOnOffAddress(object), hvacTemperatureAddress(object));
    // qOverload<> picks the argument-less QWidget::update from its overloads, so each feed change
    // schedules a repaint.
    connect(m_feed, &HvacTileFeed::changed, this, qOverload<>(&QWidget::update));
    m_feed->start();
}

bool HvacObjectWidget::isOn() const
{
    return m_feed->reading().on;
}

QString HvacObjectWidget::temperatureText() const
{
    return formatHvacTemperature(m_feed->reading().roomTemperature);
}

void HvacObjectWidget::objectChanged()
{
    m_feed->setAddresses(hvacOnOffAddress(object()), hvacTemperatureAddress(object()));
    update();
}

void HvacObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor faint(255, 255, 255, 70);
    QColor border = isOn() ? kOnViolet : faint;
    if (isOn())
        border.setAlphaF(0.5);
    // Base text size, which also drives the radius, pen width and gaps: for example, a font size
    // of 15 with a text factor of 1.2 gives 18.
    const double size = object().fontSize().value_or(15) * textFactor();
    const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The corner radius is capped at a quarter of each side, so small tiles keep some straight
    // edge.
    const double radius = std::min({size * 0.8, tile.width() / 4, tile.height() / 4});
    painter.setPen(QPen(border, std::max(1.0, size / 8)));
    painter.setBrush(QColor::fromRgba(0xE61A1D24));
    painter.drawRoundedRect(tile, radius, radius);

    const QFont font = objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::DemiBold), size);
    const double textHeight = QFontMetricsF(font).height();
    // The symbol is half the tile width, but no taller than the height left after the text and
    // 0.8·size of gaps. For example, a 100×100 tile with 20-high text and size 15 gives min(50,
    // 68) = 50. The result is clamped at 0, and a zero side makes paintObjectSymbol draw nothing.
    const double symbol = std::max(0.0, std::min(tile.width() * 0.5, tile.height() - textHeight - size * 0.8));
    // Centres the symbol, a 0.2·size gap and the text line as one block.
    const double top = tile.center().y() - (symbol + textHeight + size * 0.2) / 2;
    paintObjectSymbol(painter, QRectF(tile.center().x() - symbol / 2, top, symbol, symbol), ObjectSymbol::Snowflake,
        isOn() ? kOnViolet : faint);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(tile.left(), top + symbol + size * 0.2, tile.width(), textHeight), Qt::AlignCenter,
        temperatureText());
}

} // namespace tamsorel
