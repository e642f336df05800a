#pragma once

#include "rendering/clipart_picture.h"
#include "rendering/fitted_text.h"
#include "rendering/widgets/object_widget.h"

#include <memory>
#include <optional>

namespace tamsorel {

class ClipartResolver;

// A command button: its text ("Text" display), or its picture (a touch
// symbol when it has none) with the extra text below.
class ActionButtonWidget : public ObjectWidget {
    Q_OBJECT
public:
    ActionButtonWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver, double textFactor,
        QWidget *parent = nullptr);

    QString text() const { return m_text.text(); }
    bool hasPicture() const { return m_picture.has_value(); }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    std::shared_ptr<const ClipartResolver> m_resolver;
    bool m_textButton = false;
    std::optional<ClipartDrawing> m_picture;
    FittedText m_text;
};

} // namespace tamsorel
