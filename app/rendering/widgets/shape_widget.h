#pragma once

#include "rendering/widgets/object_widget.h"

namespace tamsorel {

// A filled rectangle with an optional border; the fill opacity replaces the
// colour's own alpha.
class ShapeWidget : public ObjectWidget {
    Q_OBJECT
public:
    explicit ShapeWidget(const SmartObject &object, QWidget *parent = nullptr);

    QColor fillColor() const;
    // The border width in design pixels (not scaled), 0 for none.
    double borderWidth() const;
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A line is its thin box, filled.
class LineWidget : public ObjectWidget {
    Q_OBJECT
public:
    explicit LineWidget(const SmartObject &object, QWidget *parent = nullptr);

    QColor lineColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tamsorel
