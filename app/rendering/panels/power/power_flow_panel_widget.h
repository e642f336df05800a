#pragma once

#include "rendering/widgets/object_widget.h"
#include "services/power/power_flow_metrics.h"

#include <memory>

namespace tamsorel {

class SystemValues;

// A power flow object on a page: production, consumption and the grid's
// share, as figures and as a small diagram whose links light up while power
// flows along them. Everything scales with the page's text factor.
class PowerFlowPanelWidget : public ObjectWidget {
    Q_OBJECT
public:
    PowerFlowPanelWidget(const SmartObject &object, std::shared_ptr<SystemValues> values, double textFactor,
        QWidget *parent = nullptr);

    const PowerFlowMetrics &metrics() const { return m_metrics; }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute();
    void paintDiagram(QPainter &painter, const QRectF &area) const;

    std::shared_ptr<SystemValues> m_values;
    PowerFlowMetrics m_metrics;
};

} // namespace tamsorel
