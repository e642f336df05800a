/*
 * Exercises SwitchTimerDraft as an editable working copy of a list of SwitchScheduleTimer entries.
 * Each test builds a draft from timers made by a small factory and drives it through day
 * selection, add, delete, copy/paste and per-field edits. Results are read back through timers()
 * or timersOfSelectedDay(). Call order matters: selectDay decides which day add, deleteAll,
 * copyDay and pasteDay act on. The last test covers how a list arriving from outside is taken in,
 * which depends on whether the draft has edits.
 */
#include "services/actions/switch_timer_draft.h"

#include <QTest>

using namespace tamsorel;
using Side = SwitchTimerDraft::Side;

namespace {
// Every timer made here is enabled and named Period followed by its id, with a default span of
// 08:00 to 09:00. Later comparisons rely on these defaults.
SwitchScheduleTimer timer(const QString &id, const QStringList &days, const QString &from = QStringLiteral("08:00"),
                          const QString &to = QStringLiteral("09:00"))
{
    return SwitchScheduleTimer(id, QStringLiteral("Period ") + id, true, days, from, to);
}

// Reduces timers to their ids in list order, so assertions can compare plain string lists.
QStringList ids(const QList<SwitchScheduleTimer> &timers)
{
    QStringList result;
    for (const SwitchScheduleTimer &t : timers)
        result << t.id();
    return result;
}
} // namespace

class TestSwitchTimerDraft : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizeTime_data();
    void normalizeTime();
    void addNamesTheNextPeriodOfTheDay();
    void deleteAllRemovesTimersThatAlsoRunOnOtherDays();
    void copyAndPasteMakeNewTimersOnTheSelectedDay();
    void editsChangeOnlyTheNamedTimer();
    void outsideListsNeverReplaceEdits();
};

void TestSwitchTimerDraft::normalizeTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: not a time
    // Rows expect single digits to be zero-padded and out-of-range hours and minutes to clamp to
    // 23 and 59. Anything that is not one or two digits on each side of a colon is expected to
    // yield no value.
    QTest::newRow("padded") << "7:5" << "07:05";
    QTest::newRow("clamped") << "24:75" << "23:59";
    QTest::newRow("spaces") << " 12:30 " << "12:30";
    QTest::newRow("half typed") << "12:" << "";
    QTest::newRow("three digit hour") << "123:00" << "";
    QTest::newRow("no colon") << "1230" << "";
    QTest::newRow("letters") << "ab:cd" << "";
}

void TestSwitchTimerDraft::normalizeTime()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // value_or turns a missing result into an empty string, which matches the empty expected text
    // used for non-times.
    QCOMPARE(SwitchTimerDraft::normalizeTime(text).value_or(QString()), expected);
}

void TestSwitchTimerDraft::addNamesTheNextPeriodOfTheDay()
{
    // Monday already has timers a and b, so the added timer is expected to be named Period 3. It
    // should be on Monday only, with the slot 10:30 to 12:30.
    SwitchTimerDraft draft({timer("a", {"mon"}), timer("b", {"mon", "wed"}), timer("c", {"tue"})}, false);
    draft.selectDay(QStringLiteral("mon"));
    draft.add();
    const SwitchScheduleTimer added = draft.timers().last();
    QCOMPARE(added.name(), QStringLiteral("Period 3"));
    QCOMPARE(added.days(), QStringList{"mon"});
    QCOMPARE(added.fromTime(), QStringLiteral("10:30"));
    QCOMPARE(added.toTime(), QStringLiteral("12:30"));
    QVERIFY(draft.hasEdits());

    // With true as the second argument and no day selected, add is expected to use sun and the
    // span 07:00 to 19:00.
    SwitchTimerDraft shutter({}, true);
    shutter.add();
    QCOMPARE(shutter.timers().first().days(), QStringList{"sun"});
    QCOMPARE(shutter.timers().first().fromTime(), QStringLiteral("07:00"));
    QCOMPARE(shutter.timers().first().toTime(), QStringLiteral("19:00"));
}

void TestSwitchTimerDraft::deleteAllRemovesTimersThatAlsoRunOnOtherDays()
{
    // Timer a runs on Monday and Tuesday. Deleting all of Monday removes a entirely instead of
    // trimming Monday from its days, so only b remains, and it is still on Tuesday.
    SwitchTimerDraft draft({timer("a", {"mon", "tue"}), timer("b", {"tue"}), timer("c", {"mon"})}, false);
    draft.selectDay(QStringLiteral("mon"));
    draft.deleteAll();
    QCOMPARE(ids(draft.timers()), QStringList{"b"});
    draft.selectDay(QStringLiteral("tue"));
    QCOMPARE(ids(draft.timersOfSelectedDay()), QStringList{"b"});
}

void TestSwitchTimerDraft::copyAndPasteMakeNewTimersOnTheSelectedDay()
{
    // copyWith changes only the named fields: the copy is disabled, its end mode is sunset and its
    // end offset is -15. The paste checks below expect all three to carry over.
    const SwitchScheduleTimer shade =
        timer("a", {"mon"}, "06:30", "20:00").copyWith({.enabled = false, .toMode = "sunset", .toOffset = -15});
    SwitchTimerDraft draft({shade}, true);
    QVERIFY(!draft.hasCopy());
    draft.copyDay(); // Sunday has nothing to copy
    QVERIFY(!draft.hasCopy());
    draft.selectDay(QStringLiteral("mon"));
    draft.copyDay();
    QVERIFY(draft.hasCopy());
    draft.selectDay(QStringLiteral("fri"));
    // Pasting twice is expected to create two separate timers, each with a new id unlike the
    // source and unlike each other. Both move to Friday but keep the name, enabled state, start
    // time and end mode and offset.
    draft.pasteDay();
    draft.pasteDay();
    const QList<SwitchScheduleTimer> friday = draft.timersOfSelectedDay();
    QCOMPARE(friday.size(), 2);
    QVERIFY(friday[0].id() != friday[1].id());
    for (const SwitchScheduleTimer &pasted : friday) {
        QVERIFY(pasted.id() != shade.id());
        QCOMPARE(pasted.days(), QStringList{"fri"});
        QCOMPARE(pasted.name(), shade.name());
        QCOMPARE(pasted.enabled(), false);
        QCOMPARE(pasted.fromTime(), QStringLiteral("06:30"));
        QCOMPARE(pasted.toMode(), QStringLiteral("sunset"));
        QCOMPARE(pasted.toOffset(), -15);
    }
}

void TestSwitchTimerDraft::editsChangeOnlyTheNamedTimer()
{
    SwitchTimerDraft draft({timer("a", {"sun"}), timer("b", {"sun"})}, true);
    // Every edit names timer a, and b must still equal a fresh factory timer. Invalid time or mode
    // text leaves the field unchanged, 7:5 is normalised to 07:05, and an offset of 500 is
    // expected to be stored as 240.
    draft.toggleEnabled(QStringLiteral("a"));
    draft.setTime(QStringLiteral("a"), Side::From, QStringLiteral("7:5"));
    draft.setTime(QStringLiteral("a"), Side::To, QStringLiteral("nonsense")); // not a time: kept
    draft.setMode(QStringLiteral("a"), Side::To, QStringLiteral("dusk"));
    draft.setMode(QStringLiteral("a"), Side::From, QStringLiteral("noon")); // not a mode: kept
    draft.setOffset(QStringLiteral("a"), Side::To, 500);
    const SwitchScheduleTimer a = draft.timers()[0];
    QCOMPARE(a.enabled(), false);
    QCOMPARE(a.fromTime(), QStringLiteral("07:05"));
    QCOMPARE(a.toTime(), QStringLiteral("09:00"));
    QCOMPARE(a.fromMode(), QStringLiteral("time"));
    QCOMPARE(a.toMode(), QStringLiteral("dusk"));
    QCOMPARE(a.toOffset(), 240);
    QCOMPARE(draft.timers()[1], timer("b", {"sun"}));
    // Removal goes by id and leaves the other timers in order.
    draft.remove(QStringLiteral("b"));
    QCOMPARE(ids(draft.timers()), QStringList{"a"});
}

void TestSwitchTimerDraft::outsideListsNeverReplaceEdits()
{
    const QList<SwitchScheduleTimer> start{timer("a", {"sun"})};
    const QList<SwitchScheduleTimer> elsewhere{timer("a", {"sun"}, "05:00"), timer("z", {"sat"})};
    // For a draft without edits, an identical outside list reports Same. A different list is
    // adopted whole, and adopting it does not count as an edit.
    SwitchTimerDraft untouched(start, false);
    QCOMPARE(untouched.takeOutsideList(start), SwitchTimerDraft::Outside::Same);
    QCOMPARE(untouched.takeOutsideList(elsewhere), SwitchTimerDraft::Outside::Adopted);
    QCOMPARE(untouched.timers(), elsewhere);
    QVERIFY(!untouched.hasEdits());

    SwitchTimerDraft edited(start, false);
    // After one field is edited, an outside list reports KeptEdits and the draft's timers stay as
    // edited. Offering the same list again reports Same, so that list becomes what later
    // comparisons are made against.
    edited.setTime(QStringLiteral("a"), Side::To, QStringLiteral("22:15"));
    const QList<SwitchScheduleTimer> mine = edited.timers();
    QCOMPARE(edited.takeOutsideList(elsewhere), SwitchTimerDraft::Outside::KeptEdits);
    QCOMPARE(edited.timers(), mine);
    // Still edits against the newer list, so saving them stays the user's call.
    QVERIFY(edited.hasEdits());
    QCOMPARE(edited.takeOutsideList(elsewhere), SwitchTimerDraft::Outside::Same);
}

QTEST_GUILESS_MAIN(TestSwitchTimerDraft)
#include "tst_switch_timer_draft.moc"
