/*
 * Draws an object's state picture, resolved through the clipart resolver and styled by
 * ObjectImageStyle, or the image-not-available symbol when nothing resolves, and manages a
 * HangingCaption for the label. The picture is resolved at construction and again on every
 * objectChanged, which also reruns the caption rule. setCaption is the one place that creates,
 * updates or deletes the caption, while updateCaption decides its text and style. PictureWidget
 * overrides updateCaption, and its constructor applies its own rule after the base one ran.
 */
#include "rendering/widgets/image_object_widget.h"

#include "rendering/clipart_resolver.h"
#include "rendering/object_fonts.h"
#include "rendering/object_image_choice.h"
#include "rendering/object_image_style.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/placeholder_symbols.h"

#include <QPainter>

namespace tamsorel {

ImageObjectWidget::ImageObjectWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_resolver(std::move(resolver))
{
    resolvePicture();
    // A constructor calls this class's rule; PictureWidget applies its own after.
    updateCaption();
}

void ImageObjectWidget::resolvePicture()
{
    const ObjectImageStyle style = ObjectImageStyle::of(object());
    m_picture = resolveObjectImageWidget(object(), *m_resolver, style.fit, style.alignment);
    // The style is applied only to a resolved picture; an unresolved one leaves m_picture empty
    // and paintEvent falls back to the symbol.
    if (m_picture)
        m_picture = style.apply(*m_picture);
}

void ImageObjectWidget::objectChanged()
{
    resolvePicture();
    updateCaption();
    update();
}

void ImageObjectWidget::updateCaption()
{
    const SmartObject &o = object();
    const QString text = o.showLabel() ? o.label() : QString();
    // The caption keeps its design size on every screen; only its offset scales.
    setCaption(text, o.fontFamily(), o.fontSize().value_or(12), o.textColor(),
        o.labelOffsetY().value_or(0) * textFactor());
}

void ImageObjectWidget::setCaption(const QString &text, const std::optional<QString> &fontFamily, double pixelSize,
    const std::optional<QString> &textColor, double offset, std::optional<QColor> fixedColor)
{
    // An empty text removes the caption; the QPointer then reads null, so a later non-empty text
    // builds a fresh one.
    if (text.isEmpty()) {
        delete m_caption;
        return;
    }
    const FittedText caption(text, objectFont(fontFamily, pixelSize), pixelSize, Qt::AlignCenter);
    if (!m_caption)
        m_caption = new HangingCaption(this, caption, textColor, false, offset);
    m_caption->setCaption(caption, textColor, false, offset);
    m_caption->setFixedColor(fixedColor);
}

void ImageObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    if (m_picture)
        m_picture->paint(painter, rect());
    else
        paintPlaceholderSymbol(painter, rect(), PlaceholderSymbol::ImageNotAvailable);
}

PictureWidget::PictureWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver,
    QWidget *parent)
    : ImageObjectWidget(object, std::move(resolver), 1.0, parent)
{
    updateCaption();
}

void PictureWidget::updateCaption()
{
    const SmartObject &o = object();
    const QString label = o.label().trimmed();
    // For example a label of " Picture " trims to "Picture", matches case-insensitively and stays
    // hidden; when shown, the caption uses the untrimmed label.
    const bool shown = o.showLabel() && !label.isEmpty() && label.compare(QStringLiteral("picture"), Qt::CaseInsensitive) != 0;
    setCaption(shown ? o.label() : QString(), o.fontFamily(), 12, std::nullopt, 0, QColor(Qt::white));
}

} // namespace tamsorel
