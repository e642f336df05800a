#pragma once

#include "rendering/widgets/object_widget.h"

namespace tamsorel {

// Holds the place of an object whose own drawing part is not part of this
// build yet (graphs, cameras, gates, weather, ...): a faint outline, so the
// page keeps its shape and taps still reach the object.
class PendingObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    explicit PendingObjectWidget(const SmartObject &object, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tamsorel
