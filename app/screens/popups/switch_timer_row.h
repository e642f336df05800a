#pragma once

#include "models/switch_schedule_timer.h"
#include "services/actions/switch_timer_draft.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace tamsorel {

class PopupButton;
class TimePicker;

// One timer of the editor's selected day: its enabled tick, its name, its
// two times (or, for a shutter, each side's event: a clock time or a sun
// event with an offset) and a "Remove" button. It reports each edit; the
// editor's draft keeps the list.
class SwitchTimerRow final : public QWidget {
    Q_OBJECT
public:
    using Side = SwitchTimerDraft::Side;

    SwitchTimerRow(const SwitchScheduleTimer &timer, bool shutterMode, QWidget *parent = nullptr);

    QString timerId() const { return m_id; }

    // The look of the rows' drop-downs: set once on the list that holds the
    // rows, as a style sheet on each drop-down costs a style of its own.
    static QString listStyleSheet();

Q_SIGNALS:
    void enabledToggled(const QString &id);
    void removeRequested(const QString &id);
    void timeChanged(const QString &id, tamsorel::SwitchTimerDraft::Side side, const QString &time);
    void modeChanged(const QString &id, tamsorel::SwitchTimerDraft::Side side, const QString &mode);
    void offsetChanged(const QString &id, tamsorel::SwitchTimerDraft::Side side, int minutes);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *switchColumn(const SwitchScheduleTimer &timer, Side side);
    QWidget *shutterColumn(const SwitchScheduleTimer &timer, Side side);
    QWidget *offsetStepper(const QString &name, int minutes, Side side);

    QString m_id;
};

} // namespace tamsorel
