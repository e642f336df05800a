#include "rendering/widgets/energy_flow_line_widget.h"

#include <QPainter>

#include <cmath>

namespace tamsorel {

EnergyFlowLineWidget::EnergyFlowLineWidget(const SmartObject &object, QWidget *parent)
    : ObjectWidget(object, 1.0, parent), m_settings(EnergyFlowSettings::of(object))
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setLoopCount(-1);
    m_animation.setDuration(m_settings.loopDurationMs());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this] {
        if (drawnPhase() != m_paintedPhase)
            update();
    });
}

EnergyFlowState EnergyFlowLineWidget::state() const
{
    return EnergyFlowState::of(m_settings, object().displayValue());
}

double EnergyFlowLineWidget::phase() const
{
    return m_animation.state() == QAbstractAnimation::Stopped ? 0.0 : m_animation.currentValue().toDouble();
}

double EnergyFlowLineWidget::drawnPhase() const
{
    // Dashes travel one period per loop, a fraction of a pixel per tick of
    // the animation clock: a new frame is drawn each half pixel they move,
    // which looks the same and costs far less than a frame per tick. Dots
    // travel the whole line per loop and get every tick.
    const double t = phase();
    if (m_settings.dotCount() > 0)
        return t;
    constexpr double kFramesPerLoop = 2 * kDashPeriod;
    return std::floor(t * kFramesPerLoop) / kFramesPerLoop;
}

void EnergyFlowLineWidget::objectChanged()
{
    const EnergyFlowSettings settings = EnergyFlowSettings::of(object());
    const int duration = settings.loopDurationMs();
    m_settings = settings;
    if (duration != m_animation.duration()) {
        // A new speed starts a new loop rather than jumping mid-way.
        m_animation.stop();
        m_animation.setDuration(duration);
    }
    updateAnimation();
    update();
}

void EnergyFlowLineWidget::updateAnimation()
{
    const EnergyFlowState current = state();
    const bool moves = isVisible() && current.active && !current.bus;
    if (moves && m_animation.state() != QAbstractAnimation::Running)
        m_animation.start();
    else if (!moves && m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop();
}

void EnergyFlowLineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_paintedPhase = drawnPhase();
    m_painter.paint(painter, size(), m_settings, state(), m_paintedPhase);
}

void EnergyFlowLineWidget::showEvent(QShowEvent *event)
{
    ObjectWidget::showEvent(event);
    updateAnimation();
}

void EnergyFlowLineWidget::hideEvent(QHideEvent *event)
{
    ObjectWidget::hideEvent(event);
    updateAnimation();
}

} // namespace tamsorel
