#pragma once

#include "rendering/clock_painter.h"
#include "rendering/widgets/object_widget.h"

#include <QTime>
#include <QTimer>

#include <functional>

namespace tamsorel {

// An analogue clock of the panel's local time. It looks at the time every
// second while shown and repaints only when the shown second changed.
class ClockObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    using TimeSource = std::function<QTime()>;

    explicit ClockObjectWidget(const SmartObject &object, QWidget *parent = nullptr);
    ClockObjectWidget(const SmartObject &object, TimeSource now, QWidget *parent = nullptr);

    QTime shownTime() const { return m_time; }
    bool isTicking() const { return m_timer.isActive(); }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void tick();

    TimeSource m_now;
    QTimer m_timer;
    QTime m_time;
    ClockColors m_colors;
};

} // namespace tamsorel
