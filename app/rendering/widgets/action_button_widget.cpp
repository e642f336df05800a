/*
 * Shows a command object either as fitted text, or as a picture with the extra text beneath it.
 * rebuild works out the text, font and picture from the object's settings, at construction and
 * again on each object change. paintEvent only draws what rebuild prepared.
 */
#include "rendering/widgets/action_button_widget.h"

#include "rendering/canvas_layout.h"
#include "rendering/clipart_resolver.h"
#include "rendering/object_fonts.h"
#include "rendering/object_image_choice.h"
#include "rendering/panel_theme.h"
#include "rendering/widgets/placeholder_symbols.h"

#include <QPainter>

#include <cmath>

namespace tamsorel {

ActionButtonWidget::ActionButtonWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_resolver(std::move(resolver))
{
    rebuild();
}

void ActionButtonWidget::objectChanged()
{
    rebuild();
    update();
}

void ActionButtonWidget::rebuild()
{
    const SmartObject &o = object();
    // Only the exact display type "Text" makes a text button; every other value shows a picture.
    m_textButton = o.displayType() == QStringLiteral("Text");
    // Cleared first, so a switch to text mode leaves no old picture behind.
    m_picture.reset();
    if (m_textButton) {
        // The font size defaults to 14 and scales by textFactor: 14 at a factor of 1.5 gives 21
        // px.
        const double pixelSize = o.fontSize().value_or(14) * textFactor();
        m_text = FittedText(textButtonText(o), objectFont(o.fontFamily(), pixelSize), pixelSize,
            alignmentFromValue(o.valueTextAlignment()));
        return;
    }
    m_picture = resolveObjectImageWidget(o, *m_resolver, ImageFit::Contain, Qt::AlignCenter);
    const QString extra = o.extraText().value_or(QString());
    // The caption under a picture is 12 px before scaling, whatever the object's font size.
    const double pixelSize = 12 * textFactor();
    m_text = FittedText(extra, objectFont(o.fontFamily(), pixelSize), pixelSize, Qt::AlignCenter);
}

void ActionButtonWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = rect();
    if (m_textButton) {
        m_text.paint(painter, box, resolveTextColor(this, object().textColor()));
        return;
    }
    // A column: the picture takes all the height the extra text leaves.
    const double textHeight = m_text.isEmpty() ? 0 : std::min(box.height(), std::ceil(m_text.naturalSize().height()));
    // Example: in a 100 px tall box, a 15.2 px caption reserves 16 px and leaves 84 px for the
    // picture. The min keeps the caption from taking more than the whole box.
    const QRectF pictureBox(box.left(), box.top(), box.width(), box.height() - textHeight);
    if (m_picture)
        m_picture->paint(painter, pictureBox);
    else
        paintPlaceholderSymbol(painter, pictureBox, PlaceholderSymbol::Touch);
    if (!m_text.isEmpty())
        m_text.paint(painter, QRectF(box.left(), pictureBox.bottom(), box.width(), textHeight), Qt::white);
}

} // namespace tamsorel
