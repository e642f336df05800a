#pragma once

#include "rendering/panels/facility/cover_dialog.h"

namespace tamsorel {

class PowerPanelText;

// A start time picked with the finger: hours and minutes each with an up and
// a down button (held down, they repeat), no keyboard needed.
class TimePickerDialog : public CoverDialog {
    Q_OBJECT
public:
    TimePickerDialog(int hour, int minute, QWidget *parent = nullptr);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    void step(int hours, int minutes);

Q_SIGNALS:
    void timeChosen(int hour, int minute);

private:
    void refresh();

    int m_hour;
    int m_minute;
    PowerPanelText *m_hours;
    PowerPanelText *m_minutes;
};

} // namespace tamsorel
