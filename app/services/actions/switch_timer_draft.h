#pragma once

#include "models/switch_schedule_timer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

// The timer editor's working copy of one object's weekly timers: edited day
// by day and handed to the gateway as a whole list. Nothing here is sent;
// the list changes only through the operations below.
class SwitchTimerDraft {
public:
    // The "from" side switches on (opens a shutter), the "to" side off (closes).
    enum class Side { From, To };
    // What a list from outside the editor (another panel, the gateway) did.
    enum class Outside {
        Same,      // it is what the editor started from
        Adopted,   // no edits were made: the editor now shows it
        KeptEdits, // the user's edits stay; saving replaces the newer list
    };

    SwitchTimerDraft(const QList<SwitchScheduleTimer> &timers, bool shutterMode);

    // "sun" … "sat", and "Sun" … "Sat".
    static const QStringList &dayCodes();
    static QString dayName(const QString &code);
    // "time", "dawn", "sunrise", "sunset", "dusk".
    static const QStringList &modes();

    const QList<SwitchScheduleTimer> &timers() const { return m_timers; }
    bool isShutterMode() const { return m_shutterMode; }
    bool hasEdits() const { return m_timers != m_base; }

    QString selectedDay() const { return m_day; }
    void selectDay(const QString &code);
    QList<SwitchScheduleTimer> timersOfSelectedDay() const;
    bool hasCopy() const { return !m_copied.isEmpty(); }

    // A new timer for the selected day, after the ones it has.
    void add();
    void remove(const QString &id);
    void toggleEnabled(const QString &id);
    // "HH:MM"; a text that is not a time changes nothing.
    void setTime(const QString &id, Side side, const QString &time);
    // One of modes(); anything else changes nothing.
    void setMode(const QString &id, Side side, const QString &mode);
    // Minutes, clamped to −240..240.
    void setOffset(const QString &id, Side side, int minutes);
    void copyDay();
    // The copied timers as new timers on the selected day, each time it is used.
    void pasteDay();
    // Every timer that runs on the selected day, whatever other days it has.
    void deleteAll();

    Outside takeOutsideList(const QList<SwitchScheduleTimer> &timers);

    // "7:5" → "07:05"; hour and minute clamped (24:75 → 23:59); none when the
    // text is not one or two digits, ":", one or two digits.
    static std::optional<QString> normalizeTime(const QString &text);
    static QString timeText(int hour, int minute);

private:
    void change(const QString &id, const SwitchScheduleTimer::Changes &changes);

    QList<SwitchScheduleTimer> m_base;
    QList<SwitchScheduleTimer> m_timers;
    QList<SwitchScheduleTimer> m_copied;
    QString m_day = QStringLiteral("sun");
    bool m_shutterMode = false;
};

} // namespace tamsorel
