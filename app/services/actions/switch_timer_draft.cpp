/*
 * Keeps an editable copy of one object's weekly timers next to the list it started from, so
 * hasEdits is a plain comparison of the two. Every editing call works on the selected day or on a
 * timer ID and changes only the working list. Input such as an unknown day, mode or time text is
 * ignored. takeOutsideList moves the base to a newer list and replaces the working list only when
 * it had no edits.
 */
#include "services/actions/switch_timer_draft.h"

#include <QRegularExpression>

#include <algorithm>

namespace tamsorel {

SwitchTimerDraft::SwitchTimerDraft(const QList<SwitchScheduleTimer> &timers, bool shutterMode)
    : m_base(timers), m_timers(timers), m_shutterMode(shutterMode)
{
}

// Sunday comes first. m_day starts as "sun" and selectDay accepts only these codes, so it always
// holds one of them.
const QStringList &SwitchTimerDraft::dayCodes()
{
    static const QStringList codes{QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"),
                                   QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"),
                                   QStringLiteral("sat")};
    return codes;
}

QString SwitchTimerDraft::dayName(const QString &code)
{
    // Capitalises only the first letter: "mon" becomes "Mon".
    return code.isEmpty() ? code : code.left(1).toUpper() + code.mid(1);
}

const QStringList &SwitchTimerDraft::modes()
{
    static const QStringList list{QStringLiteral("time"), QStringLiteral("dawn"), QStringLiteral("sunrise"),
                                  QStringLiteral("sunset"), QStringLiteral("dusk")};
    return list;
}

void SwitchTimerDraft::selectDay(const QString &code)
{
    if (dayCodes().contains(code))
        m_day = code;
}

// A timer on several days appears in the list of each of them.
QList<SwitchScheduleTimer> SwitchTimerDraft::timersOfSelectedDay() const
{
    QList<SwitchScheduleTimer> result;
    for (const SwitchScheduleTimer &timer : m_timers) {
        if (timer.days().contains(m_day))
            result.append(timer);
    }
    return result;
}

void SwitchTimerDraft::add()
{
    // The new timer's index is the count already on the day, e.g. 2 when the day has two. A
    // shutter timer starts at 07:00 and ends at 19:00.
    const int index = int(timersOfSelectedDay().size());
    m_timers.append(m_shutterMode ? createSwitchScheduleTimer(m_day, index, QStringLiteral("07:00"), QStringLiteral("19:00"))
                                  : createSwitchScheduleTimer(m_day, index));
}

void SwitchTimerDraft::remove(const QString &id)
{
    m_timers.removeIf([&id](const SwitchScheduleTimer &timer) { return timer.id() == id; });
}

// Every timer with the ID is changed, and an unknown ID changes nothing.
void SwitchTimerDraft::change(const QString &id, const SwitchScheduleTimer::Changes &changes)
{
    for (SwitchScheduleTimer &timer : m_timers) {
        if (timer.id() == id)
            timer = timer.copyWith(changes);
    }
}

void SwitchTimerDraft::toggleEnabled(const QString &id)
{
    for (SwitchScheduleTimer &timer : m_timers) {
        if (timer.id() == id)
            timer = timer.copyWith({.enabled = !timer.enabled()});
    }
}

void SwitchTimerDraft::setTime(const QString &id, Side side, const QString &time)
{
    const auto normal = normalizeTime(time);
    if (!normal)
        return;
    change(id, side == Side::From ? SwitchScheduleTimer::Changes{.fromTime = *normal}
                                  : SwitchScheduleTimer::Changes{.toTime = *normal});
}

void SwitchTimerDraft::setMode(const QString &id, Side side, const QString &mode)
{
    if (!modes().contains(mode))
        return;
    change(id, side == Side::From ? SwitchScheduleTimer::Changes{.fromMode = mode}
                                  : SwitchScheduleTimer::Changes{.toMode = mode});
}

void SwitchTimerDraft::setOffset(const QString &id, Side side, int minutes)
{
    // Out-of-range offsets are pinned, not rejected: 300 becomes 240 and −500 becomes −240.
    const int clamped = std::clamp(minutes, -240, 240);
    change(id, side == Side::From ? SwitchScheduleTimer::Changes{.fromOffset = clamped}
                                  : SwitchScheduleTimer::Changes{.toOffset = clamped});
}

void SwitchTimerDraft::copyDay()
{
    m_copied = timersOfSelectedDay();
}

// Each copy gets a fresh ID and only the selected day. Name, enabled state, times, modes and
// offsets come from the copy, so pasting twice adds the timers twice.
void SwitchTimerDraft::pasteDay()
{
    for (const SwitchScheduleTimer &copied : std::as_const(m_copied)) {
        const SwitchScheduleTimer pasted(newSwitchScheduleTimerId(), copied.name(), copied.enabled(), {m_day},
                                         copied.fromTime(), copied.toTime());
        m_timers.append(pasted.copyWith({.fromMode = copied.fromMode(),
                                         .toMode = copied.toMode(),
                                         .fromOffset = copied.fromOffset(),
                                         .toOffset = copied.toOffset()}));
    }
}

void SwitchTimerDraft::deleteAll()
{
    m_timers.removeIf([this](const SwitchScheduleTimer &timer) { return timer.days().contains(m_day); });
}

SwitchTimerDraft::Outside SwitchTimerDraft::takeOutsideList(const QList<SwitchScheduleTimer> &timers)
{
    if (timers == m_base)
        return Outside::Same;
    // Edits are measured against the old base before it is replaced. With no edits, the new list
    // is adopted and hasEdits stays false; with edits, the base moves and the user's list is kept.
    const bool edited = hasEdits();
    m_base = timers;
    if (edited)
        return Outside::KeptEdits;
    m_timers = timers;
    return Outside::Adopted;
}

std::optional<QString> SwitchTimerDraft::normalizeTime(const QString &text)
{
    // The text is trimmed first, so " 7:05 " matches, while "7.05" and "123:4" do not.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return timeText(match.captured(1).toInt(), match.captured(2).toInt());
}

QString SwitchTimerDraft::timeText(int hour, int minute)
{
    return QStringLiteral("%1:%2")
        .arg(std::clamp(hour, 0, 23), 2, 10, QLatin1Char('0'))
        .arg(std::clamp(minute, 0, 59), 2, 10, QLatin1Char('0'));
}

} // namespace tamsorel
