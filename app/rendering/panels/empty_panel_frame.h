#pragma once

#include "rendering/panels/equipment_panel.h"

namespace tamsorel {

// The frame of a full-screen equipment panel whose own drawing is not part
// of this build: its title on an empty card, so the page is not blank.
class EmptyPanelFrame : public EquipmentPanel {
    Q_OBJECT
public:
    EmptyPanelFrame(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tamsorel
