#pragma once

#include "models/smart_object.h"
#include "rendering/canvas_services.h"

#include <QWidget>

namespace tamsorel {

// A full-screen equipment panel: the whole page, laid out 1920 pixels wide
// and scaled by the canvas. It is handed the panel object's newest live copy
// on every value change and hears of every change of the system values for
// as long as it is shown; status it reads from endpoints it polls itself.
class EquipmentPanel : public QWidget {
    Q_OBJECT
public:
    EquipmentPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent = nullptr);

    const SmartObject &panelObject() const { return m_panel; }
    const CanvasServices &services() const { return m_services; }
    void setPanelObject(const SmartObject &panel);

protected:
    virtual void panelObjectChanged() { update(); }
    virtual void systemValuesChanged() { }

private:
    SmartObject m_panel;
    CanvasServices m_services;
};

} // namespace tamsorel
