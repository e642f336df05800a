#pragma once

#include "rendering/canvas_services.h"
#include "rendering/widgets/object_widget.h"

namespace tamsorel {

class NetworkMonitorPanel;

// The "network-tree" object: the network monitor placed on the page, styled
// by the object (label as title, text colour, font, size, log or not).
class NetworkTreeWidget : public ObjectWidget {
    Q_OBJECT
public:
    NetworkTreeWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
        QWidget *parent = nullptr);

    bool takesOwnInput() const override { return true; }
    NetworkMonitorPanel *panel() const { return m_panel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString summaryValue() const;

    CanvasServices m_services;
    NetworkMonitorPanel *m_panel;
};

} // namespace tamsorel
