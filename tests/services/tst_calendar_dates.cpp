/*
 * Table-driven tests for the calendar helpers: easterSunday, Hijri conversion in both directions
 * with a day offset, the text form of a Hijri date, and the searches for the next Islamic and the
 * next Christian event on or after a given day. The round-trip test ties the two conversion
 * directions together over sixty years and three offsets. The event rows check which event is
 * chosen and also its Gregorian date.
 */
#include "services/calculator/calendar_dates.h"

#include <QTest>

using namespace tamsorel;

class TestCalendarDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void easter_data();
    void easter();
    void hijriDate_data();
    void hijriDate();
    void hijriRoundTrip();
    void nextIslamicEvent_data();
    void nextIslamicEvent();
    void nextChristianEvent_data();
    void nextChristianEvent();
};

void TestCalendarDates::easter_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("sunday");
    // 22 March and 25 April bound every Gregorian Easter, so 1818 and 1943 pin both ends of the
    // computation's range, and 2285 hits the lower bound again.
    QTest::newRow("1818, the earliest possible") << 1818 << QDate(1818, 3, 22);
    QTest::newRow("1943, the latest possible") << 1943 << QDate(1943, 4, 25);
    QTest::newRow("1961") << 1961 << QDate(1961, 4, 2);
    QTest::newRow("2000") << 2000 << QDate(2000, 4, 23);
    QTest::newRow("2008") << 2008 << QDate(2008, 3, 23);
    QTest::newRow("2019") << 2019 << QDate(2019, 4, 21);
    QTest::newRow("2024") << 2024 << QDate(2024, 3, 31);
    QTest::newRow("2025") << 2025 << QDate(2025, 4, 20);
    QTest::newRow("2038") << 2038 << QDate(2038, 4, 25);
    QTest::newRow("2285") << 2285 << QDate(2285, 3, 22);
}

void TestCalendarDates::easter()
{
    QFETCH(int, year);
    // QTEST compares the result with the "sunday" column of the current row.
    QTEST(easterSunday(year), "sunday");
}

void TestCalendarDates::hijriDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    // 29 Sha'ban on 10 March and 1 Ramadan on 11 March pin a month boundary where the earlier
    // month has only 29 days.
    QTest::newRow("last day of Sha'ban") << QDate(2024, 3, 10) << 0 << "29 Sha'ban 1445 AH";
    QTest::newRow("first day of Ramadan") << QDate(2024, 3, 11) << 0 << "1 Ramadan 1445 AH";
    QTest::newRow("last day of the year") << QDate(2024, 7, 7) << 0 << "30 Dhu al-Hijjah 1445 AH";
    QTest::newRow("first day of the next year") << QDate(2024, 7, 8) << 0 << "1 Muharram 1446 AH";
    // The offset shifts the Hijri day: 30 Dhu al-Hijjah plus one rolls both the month and the
    // year, giving 1 Muharram 1446.
    QTest::newRow("offset +1 crosses into the new year") << QDate(2024, 7, 7) << 1 << "1 Muharram 1446 AH";
    // 29 Sha'ban plus two days passes 1 Ramadan and lands on 2 Ramadan.
    QTest::newRow("offset +2") << QDate(2024, 3, 10) << 2 << "2 Ramadan 1445 AH";
    QTest::newRow("offset -1 goes back over the boundary") << QDate(2024, 7, 8) << -1 << "30 Dhu al-Hijjah 1445 AH";
    QTest::newRow("offset -2") << QDate(2024, 3, 10) << -2 << "27 Sha'ban 1445 AH";
    // Qt counts this year-622 QDate in the proleptic Gregorian calendar.
    QTest::newRow("the calendar's epoch") << QDate(622, 7, 19) << 0 << "1 Muharram 1 AH";
}

void TestCalendarDates::hijriDate()
{
    QFETCH(QDate, date);
    QFETCH(int, offset);
    QTEST(hijriDateText(hijriFromGregorian(date, offset)), "text");
}

void TestCalendarDates::hijriRoundTrip()
{
    // Event dates are found by converting back: every day of sixty years
    // must come back as itself, whatever the offset.
    for (int offset : {-2, 0, 2}) {
        // About 21,900 days per offset are each converted and converted back; QFAIL names the
        // first date that does not come back as itself.
        for (QDate date(2000, 1, 1); date < QDate(2060, 1, 1); date = date.addDays(1)) {
            const HijriDate hijri = hijriFromGregorian(date, offset);
            // Months must stay within 1 to 12 and days within 1 to 30 for every converted date.
            QVERIFY(hijri.month >= 1 && hijri.month <= 12 && hijri.day >= 1 && hijri.day <= 30);
            if (gregorianFromHijri(hijri, offset) != date)
                QFAIL(qPrintable(date.toString(Qt::ISODate)));
        }
    }
}

void TestCalendarDates::nextIslamicEvent_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("date");
    QTest::newRow("Ramadan tomorrow") << QDate(2024, 3, 10) << 0 << "First Day of Ramadan" << QDate(2024, 3, 11);
    // An event that falls on today is returned, not skipped in favour of the next one.
    QTest::newRow("an event today is next") << QDate(2024, 3, 11) << 0 << "First Day of Ramadan" << QDate(2024, 3, 11);
    // Offset +1 moves the Hijri date forward a day, so the same Hijri event falls one Gregorian
    // day earlier; the -2 row below moves it two days later.
    QTest::newRow("offset +1: a day earlier") << QDate(2024, 3, 10) << 1 << "First Day of Ramadan" << QDate(2024, 3, 10);
    QTest::newRow("during Ramadan, Eid") << QDate(2024, 3, 12) << 0 << "Eid al-Fitr" << QDate(2024, 4, 10);
    QTest::newRow("after Eid al-Adha, the new year") << QDate(2024, 6, 21) << 0 << "Islamic New Year" << QDate(2024, 7, 8);
    QTest::newRow("offset -2: two days later") << QDate(2024, 6, 21) << -2 << "Islamic New Year" << QDate(2024, 7, 10);
    // After the last event of the Hijri year, the search wraps to the following year's Ramadan.
    QTest::newRow("after Ashura, next year's Ramadan") << QDate(2024, 7, 20) << 0 << "First Day of Ramadan" << QDate(2025, 3, 1);
}

void TestCalendarDates::nextIslamicEvent()
{
    QFETCH(QDate, today);
    QFETCH(int, offset);
    const auto event = tamsorel::nextIslamicEvent(today, offset);
    // The search returns an optional, and every row expects an event.
    QVERIFY(event);
    QTEST(event->name, "name");
    QTEST(event->date, "date");
}

void TestCalendarDates::nextChristianEvent_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QDate>("date");
    QTest::newRow("New Year's Day is today's event") << QDate(2025, 1, 1) << "holy-mother-of-god" << QDate(2025, 1, 1);
    // After 25 December the search wraps to 1 January of the next year.
    QTest::newRow("after Christmas, next year") << QDate(2024, 12, 26) << "holy-mother-of-god" << QDate(2025, 1, 1);
    // These rows check the movable feasts of 2024 against Easter on 31 March: Ash Wednesday 46
    // days before, Palm Sunday 7 days and Good Friday 2 days before, Pentecost 49 days and Corpus
    // Christi 60 days after.
    QTest::newRow("Ash Wednesday") << QDate(2024, 2, 1) << "ash-wednesday" << QDate(2024, 2, 14);
    QTest::newRow("Palm Sunday") << QDate(2024, 3, 20) << "palm-sunday" << QDate(2024, 3, 24);
    QTest::newRow("Good Friday") << QDate(2024, 3, 25) << "good-friday" << QDate(2024, 3, 29);
    QTest::newRow("Easter") << QDate(2024, 3, 30) << "easter" << QDate(2024, 3, 31);
    QTest::newRow("Pentecost") << QDate(2024, 4, 1) << "pentecost" << QDate(2024, 5, 19);
    QTest::newRow("Corpus Christi") << QDate(2024, 5, 20) << "corpus-christi" << QDate(2024, 5, 30);
    QTest::newRow("Assumption") << QDate(2024, 6, 1) << "assumption" << QDate(2024, 8, 15);
    QTest::newRow("All Saints") << QDate(2024, 10, 2) << "all-saints" << QDate(2024, 11, 1);
    QTest::newRow("Immaculate Conception") << QDate(2024, 11, 2) << "immaculate-conception" << QDate(2024, 12, 8);
    QTest::newRow("Epiphany") << QDate(2025, 1, 2) << "epiphany" << QDate(2025, 1, 6);
}

void TestCalendarDates::nextChristianEvent()
{
    QFETCH(QDate, today);
    const auto event = tamsorel::nextChristianEvent(today);
    QVERIFY(event);
    QTEST(event->key, "key");
    QTEST(event->date, "date");
}

QTEST_GUILESS_MAIN(TestCalendarDates)
#include "tst_calendar_dates.moc"
