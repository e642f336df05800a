#pragma once

#include "rendering/fitted_text.h"
#include "rendering/widgets/object_widget.h"

#include <optional>

namespace tamsorel {

// A part that draws one fitted line of text in the object's colour; the
// subclasses decide the text, size and alignment.
class ObjectTextWidget : public ObjectWidget {
    Q_OBJECT
public:
    using ObjectWidget::ObjectWidget;

    QString text() const { return m_text.text(); }

protected:
    struct TextStyle {
        QString text;
        std::optional<QString> fontFamily;
        double designSize = 15;
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<QString> textColor;
    };
    virtual TextStyle textStyle() const = 0;

    // Subclasses call this from their constructor, once their virtuals work.
    void rebuildText();
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    FittedText m_text;
    std::optional<QString> m_textColor;
};

// The object's label, at "fontSize" (15) with "Left", "Center" or "Right".
class StaticTextWidget : public ObjectTextWidget {
    Q_OBJECT
public:
    StaticTextWidget(const SmartObject &object, double textFactor, QWidget *parent = nullptr);

protected:
    TextStyle textStyle() const override;
};

// A live number with its decimals and unit, at "fontSize" (24).
class AnalogValueWidget : public ObjectTextWidget {
    Q_OBJECT
public:
    AnalogValueWidget(const SmartObject &object, double textFactor, QWidget *parent = nullptr);

protected:
    TextStyle textStyle() const override;
};

// A system value (prayer times, sun times, dates...) in its display mode.
class SystemTextWidget : public ObjectTextWidget {
    Q_OBJECT
public:
    SystemTextWidget(const SmartObject &object, double textFactor, QWidget *parent = nullptr);

protected:
    TextStyle textStyle() const override;
};

} // namespace tamsorel
