#pragma once

#include "rendering/clipart_picture.h"
#include "rendering/fitted_text.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/object_widget.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace tamsorel {

class BlinkingOpacity;
class ClipartResolver;

// An object that shows its active feedback state: a picture with a caption
// (graphic mode) or a text (text mode, also for system values), flashing
// when the state asks for it.
class StateActionWidget : public ObjectWidget {
    Q_OBJECT
public:
    StateActionWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver, double textFactor,
        QWidget *parent = nullptr);

    bool isGraphicMode() const { return m_graphic; }
    QString text() const { return m_text.text(); }
    const BlinkingOpacity &blinking() const { return *m_blinking; }
    HangingCaption *caption() const { return m_caption; }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void rebuildCaption();

    std::shared_ptr<const ClipartResolver> m_resolver;
    BlinkingOpacity *m_blinking;
    bool m_graphic = true;
    std::optional<ClipartDrawing> m_picture;
    bool m_showSymbol = false;
    FittedText m_text;
    std::optional<QString> m_textColor;
    QPointer<HangingCaption> m_caption;
};

} // namespace tamsorel
