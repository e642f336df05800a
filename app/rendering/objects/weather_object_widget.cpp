/*
 * Draws the weather card from a WeatherReading that is rebuilt from the system values on every
 * change and once at construction. The text helpers format that reading with the object's
 * settings. paintEvent draws a diagonal gradient card that depends on the day flag, an optional
 * label row, the symbol on the left, and the temperature, condition and details lines centred
 * beside it.
 */
#include "rendering/objects/weather_object_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/objects/object_symbols.h"
#include "services/live/system_values.h"

#include <QLinearGradient>
#include <QPainter>

namespace tamsorel {

namespace {

// Maps each WeatherIcon to the symbol of the same name. Values outside the listed cases fall back
// to Cloud.
ObjectSymbol symbolFor(WeatherIcon icon)
{
    switch (icon) {
    case WeatherIcon::Sun:
        return ObjectSymbol::Sun;
    case WeatherIcon::Moon:
        return ObjectSymbol::Moon;
    case WeatherIcon::SunBehindCloud:
        return ObjectSymbol::SunBehindCloud;
    case WeatherIcon::Cloud:
        return ObjectSymbol::Cloud;
    case WeatherIcon::Fog:
        return ObjectSymbol::Fog;
    case WeatherIcon::WaterDrop:
        return ObjectSymbol::WaterDrop;
    case WeatherIcon::Snowflake:
        return ObjectSymbol::Snowflake;
    case WeatherIcon::Thunderstorm:
        return ObjectSymbol::Thunderstorm;
    }
    return ObjectSymbol::Cloud;
}

// Empty text changes no font or pen. Other text is cut with an ellipsis on the right to fit the
// box width.
void drawLine(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color)
{
    if (text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

} // namespace

WeatherObjectWidget::WeatherObjectWidget(const SmartObject &object, const CanvasServices &services,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_services(CanvasServices::completed(services))
{
    // Each change re-reads the reading and repaints.
    connect(m_services.systemValues.get(), &SystemValues::changed, this, [this] {
        readValues();
        update();
    });
    // The first read here gives the first paint a reading before any change arrives.
    readValues();
}

void WeatherObjectWidget::readValues()
{
    m_reading = WeatherReading::fromSystemValues(m_services.systemValues->map());
}

QString WeatherObjectWidget::temperatureText() const
{
    return weatherTemperatureText(m_reading, settings().fahrenheit);
}

QString WeatherObjectWidget::conditionText() const
{
    return weatherConditionText(m_reading);
}

QString WeatherObjectWidget::detailsText() const
{
    return weatherDetailsText(m_reading, settings());
}

QString WeatherObjectWidget::labelText() const
{
    // Trimming makes a whitespace-only label empty, so it takes no row.
    return object().showLabel() ? object().label().trimmed() : QString();
}

void WeatherObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    // The day flag selects one of two colour pairs for the diagonal gradient.
    gradient.setColorAt(0, m_reading.isDay ? QColor(0xFF3A7BD5) : QColor(0xFF1F2A44));
    gradient.setColorAt(1, m_reading.isDay ? QColor(0xFF6DB3F2) : QColor(0xFF3A4A6B));
    const double size = object().fontSize().value_or(15) * textFactor();
    const double radius = std::min({size * 1.2, card.width() / 4, card.height() / 4});
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(card, radius, radius);

    const double pad = size * 0.9;
    // Padding is 0.9·size at the sides and 0.72·size at the top and bottom.
    QRectF inner = card.adjusted(pad, pad * 0.8, -pad, -pad * 0.8);
    const std::optional<QString> family = fontFamilyFromValue(object().fontFamily());
    const QColor white(Qt::white);
    QColor soft = white;
    soft.setAlphaF(0.82);

    if (const QString label = labelText(); !label.isEmpty()) {
        const QFont font = objectFont(family, int(QFont::DemiBold), size * 0.85);
        const double height = QFontMetricsF(font).height();
        drawLine(painter, QRectF(inner.left(), inner.top(), inner.width(), height), label, font, soft);
        // The label row uses its height plus a 10% gap from the top of the content area.
        inner.setTop(inner.top() + height * 1.1);
    }

    const QFont temperatureFont = objectFont(family, int(QFont::Bold), size * 2.4);
    const QFont conditionFont = objectFont(family, int(QFont::Medium), size);
    const QFont detailsFont = objectFont(family, int(QFont::Normal), size * 0.8);
    const QString details = detailsText();
    const double temperatureHeight = QFontMetricsF(temperatureFont).height();
    const double conditionHeight = QFontMetricsF(conditionFont).height();
    // With no details the block shrinks, and the other two lines centre on their own.
    const double detailsHeight = details.isEmpty() ? 0 : QFontMetricsF(detailsFont).height();
    const double block = temperatureHeight + conditionHeight + detailsHeight;

    // The icon side is the larger of 3·size and 80% of the text block, capped at the content
    // height. For example, size 15 with a 90-high block gives max(45, 72) = 72.
    const double icon = std::min(inner.height(), std::max(size * 3.0, block * 0.8));
    const QRectF iconBox(inner.left(), inner.center().y() - icon / 2, icon, icon);
    paintObjectSymbol(painter, iconBox, symbolFor(weatherIconFor(m_reading.icon, m_reading.isDay)), white);

    const double left = iconBox.right() + pad;
    // Clamped at zero, so a large icon leaves the text box empty rather than negative.
    const double width = std::max(0.0, inner.right() - left);
    // Starts the text block so that it is centred on the icon's vertical centre.
    double y = inner.center().y() - block / 2;
    drawLine(painter, QRectF(left, y, width, temperatureHeight), temperatureText(), temperatureFont, white);
    y += temperatureHeight;
    drawLine(painter, QRectF(left, y, width, conditionHeight), conditionText(), conditionFont, white);
    y += conditionHeight;
    drawLine(painter, QRectF(left, y, width, detailsHeight), details, detailsFont, soft);
}

} // namespace tamsorel
