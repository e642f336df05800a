/*
 * Shows an object's active feedback state either as a resolved picture with a hanging label or as
 * a fitted text line, and fades both with a BlinkingOpacity when the state flashes. rebuild
 * chooses the mode, resolves the picture or builds the text from the state's overrides, then calls
 * rebuildCaption, which depends on the chosen mode. The blinking helper's opacity signal drives
 * repaints and the caption's opacity, so the caption, living on another layer, flashes in step
 * with the box. Rebuilds run at construction and on each objectChanged.
 */
#include "rendering/widgets/state_action_widget.h"

#include "rendering/clipart_resolver.h"
#include "rendering/object_fonts.h"
#include "rendering/object_image_choice.h"
#include "rendering/panel_theme.h"
#include "rendering/value_text.h"
#include "rendering/widgets/blinking_opacity.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/placeholder_symbols.h"

#include <QPainter>

namespace tamsorel {

StateActionWidget::StateActionWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent), m_resolver(std::move(resolver)), m_blinking(new BlinkingOpacity(this))
{
    connect(m_blinking, &BlinkingOpacity::opacityChanged, this, [this] {
        if (m_caption)
            m_caption->setOpacity(m_blinking->opacity());
        update();
    });
    rebuild();
}

void StateActionWidget::objectChanged()
{
    rebuild();
    update();
}

void StateActionWidget::rebuild()
{
    const SmartObject &o = object();
    const auto state = o.activeFeedbackState();
    // Without an active state flashing is off and the timing falls back to 500.
    m_blinking->setFlashing(state && state->flashingState(), state ? state->flashingTiming() : 500);

    m_graphic = o.stateActionType() != QStringLiteral("Text") && !o.isSystemObjectValueSource();
    // Both results are cleared first, so switching between graphic and text mode leaves nothing
    // stale behind.
    m_picture.reset();
    m_text = FittedText();
    if (m_graphic) {
        m_picture = resolveObjectImageWidget(o, *m_resolver, ImageFit::Contain, Qt::AlignCenter);
        // With states configured, a state without a picture means "show nothing".
        m_showSymbol = !m_picture && o.feedbackStates().isEmpty();
    } else {
        const QString text = o.isSystemObjectValueSource() ? systemValueText(o)
                                                           : (state ? state->text().value_or(QString()) : QString());
        const bool stateFont = state && state->customFont();
        const std::optional<QString> fontValue = stateFont ? state->fontFamily() : o.fontFamily();
        std::optional<double> size = state ? state->fontSize() : std::nullopt;
        // The size is the state's, else the object's, else 12, times the text factor; with none
        // set and a factor of 2 the text is 24 pixels.
        const double pixelSize = size.value_or(o.fontSize().value_or(12)) * textFactor();
        const auto alignment = alignmentFromValue(o.valueTextAlignment().value_or(QStringLiteral("Left")));
        m_text = FittedText(text, objectFont(fontValue, pixelSize), pixelSize, alignment);
        m_textColor = state && state->textColor() ? state->textColor() : o.textColor();
    }
    rebuildCaption();
}

void StateActionWidget::rebuildCaption()
{
    const SmartObject &o = object();
    const QString position = o.labelPosition().value_or(QStringLiteral("Bottom"));
    // A caption needs graphic mode, a shown non-empty label and a position other than Disabled;
    // any position but Top hangs it below.
    const bool shown = m_graphic && o.showLabel() && position != QStringLiteral("Disabled") && !o.label().isEmpty();
    if (!shown) {
        delete m_caption;
        return;
    }
    // Here the caption size scales with the text factor while the offset is used as configured.
    const double pixelSize = o.fontSize().value_or(12) * textFactor();
    const FittedText caption(o.label(), objectFont(o.fontFamily(), pixelSize), pixelSize, Qt::AlignCenter);
    const bool onTop = position == QStringLiteral("Top");
    const double offset = o.labelOffsetY().value_or(0);
    if (!m_caption)
        m_caption = new HangingCaption(this, caption, o.textColor(), onTop, offset);
    m_caption->setCaption(caption, o.textColor(), onTop, offset);
    // A new or updated caption takes the current blink opacity at once instead of waiting for the
    // next change.
    m_caption->setOpacity(m_blinking->opacity());
}

void StateActionWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_blinking->opacity());
    if (m_graphic) {
        if (m_picture)
            m_picture->paint(painter, rect());
        else if (m_showSymbol)
            paintPlaceholderSymbol(painter, rect(), PlaceholderSymbol::ImageNotAvailable);
        return;
    }
    m_text.paint(painter, rect(), resolveTextColor(this, m_textColor));
}

} // namespace tamsorel
