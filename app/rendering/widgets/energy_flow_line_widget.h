#pragma once

#include "rendering/energy_flow_painter.h"
#include "rendering/widgets/object_widget.h"

#include <QVariantAnimation>

namespace tamsorel {

// An animated connection that shows whether and which way power flows. The
// animation runs only while the line is shown and power flows (an idle line
// or a bus does not move), and repaints only this line.
class EnergyFlowLineWidget : public ObjectWidget {
    Q_OBJECT
public:
    explicit EnergyFlowLineWidget(const SmartObject &object, QWidget *parent = nullptr);

    const EnergyFlowSettings &settings() const { return m_settings; }
    EnergyFlowState state() const;
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    int loopDurationMs() const { return m_animation.duration(); }
    // The animation phase, 0..1 once per loop.
    double phase() const;

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateAnimation();
    // The phase a frame shows now: the animation's, in the steps at which
    // the drawing visibly moves.
    double drawnPhase() const;

    EnergyFlowSettings m_settings;
    QVariantAnimation m_animation;
    EnergyFlowPainter m_painter;
    double m_paintedPhase = -1;
};

} // namespace tamsorel
