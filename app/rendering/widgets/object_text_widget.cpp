/*
 * Builds and paints the single fitted text line of static labels, live analog values and system
 * values. Each subclass only supplies a TextStyle; rebuildText turns it into a FittedText whose
 * pixel size is the design size times the text factor, and keeps the colour unresolved. Rebuilds
 * happen in each subclass constructor and on every objectChanged, and painting resolves the colour
 * against the widget.
 */
#include "rendering/widgets/object_text_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/panel_theme.h"
#include "rendering/value_text.h"

#include <QPainter>

namespace tamsorel {

void ObjectTextWidget::rebuildText()
{
    const TextStyle style = textStyle();
    // For example a design size of 15 with a text factor of 2 gives a 30-pixel font.
    const double pixelSize = style.designSize * textFactor();
    m_text = FittedText(style.text, objectFont(style.fontFamily, pixelSize), pixelSize, style.alignment);
    m_textColor = style.textColor;
}

void ObjectTextWidget::objectChanged()
{
    rebuildText();
    update();
}

void ObjectTextWidget::paintEvent(QPaintEvent *)
{
    // An empty text paints nothing, not even a background.
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    // The colour is resolved at paint time, so a theme change needs no rebuild.
    m_text.paint(painter, rect(), resolveTextColor(this, m_textColor));
}

StaticTextWidget::StaticTextWidget(const SmartObject &object, double textFactor, QWidget *parent)
    : ObjectTextWidget(object, textFactor, parent)
{
    rebuildText();
}

ObjectTextWidget::TextStyle StaticTextWidget::textStyle() const
{
    const SmartObject &o = object();
    // Only the exact, capitalised values count here, unlike the other texts.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (o.valueTextAlignment() == QStringLiteral("Center"))
        alignment = Qt::AlignCenter;
    else if (o.valueTextAlignment() == QStringLiteral("Right"))
        alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Without a fontSize the label uses 15 design pixels, the analog value 24 and the system value
    // 15.
    return TextStyle{o.label(), o.fontFamily(), o.fontSize().value_or(15), alignment, o.textColor()};
}

AnalogValueWidget::AnalogValueWidget(const SmartObject &object, double textFactor, QWidget *parent)
    : ObjectTextWidget(object, textFactor, parent)
{
    rebuildText();
}

ObjectTextWidget::TextStyle AnalogValueWidget::textStyle() const
{
    const SmartObject &o = object();
    return TextStyle{analogValueText(o), o.fontFamily(), o.fontSize().value_or(24),
        alignmentFromValue(o.valueTextAlignment()), o.textColor()};
}

SystemTextWidget::SystemTextWidget(const SmartObject &object, double textFactor, QWidget *parent)
    : ObjectTextWidget(object, textFactor, parent)
{
    rebuildText();
}

ObjectTextWidget::TextStyle SystemTextWidget::textStyle() const
{
    const SmartObject &o = object();
    return TextStyle{systemValueText(o), o.fontFamily(), o.fontSize().value_or(15),
        alignmentFromValue(o.valueTextAlignment()), o.textColor()};
}

} // namespace tamsorel
