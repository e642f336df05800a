/*
 * Checks the sun, prayer and calendar values that SystemValuesCalculator produces for a site at a
 * given instant. Each case builds a SunTimesConfig with SunTimesConfig::fromProject from a project
 * object holding the sun-times settings. It computes once at a UTC instant, with UTC as the
 * calculator's zone, and reads each value back as text by key. Fixed rows pin exact texts, and a
 * sweep over methods, latitudes and instants checks that the full key set is always present and
 * printable. Further tests cover missing coordinates, the prayer sync offset, the Hijri day offset
 * and an event that falls on the site's current day.
 */
#include "services/calculator/system_values_calculator.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace tamsorel;

namespace {

// A site given in the sun-times settings themselves; `extra` adds settings.
SunTimesConfig site(std::optional<double> latitude, std::optional<double> longitude, const QString &timezone,
                    const QJsonObject &extra = {})
{
    // Starts from extra and then sets useProjectLocation to false, so extra cannot override that
    // key. The coordinates passed here are the ones the settings carry.
    QJsonObject settings = extra;
    settings.insert(QStringLiteral("useProjectLocation"), false);
    // An absent coordinate or a null timezone leaves its key out entirely, and
    // noCoordinatesGiveNothing relies on this. An empty but non-null string would still be
    // inserted.
    if (latitude)
        settings.insert(QStringLiteral("latitude"), *latitude);
    if (longitude)
        settings.insert(QStringLiteral("longitude"), *longitude);
    if (!timezone.isNull())
        settings.insert(QStringLiteral("timezone"), timezone);
    // The settings are nested under systemFunctions and then sun-times-events inside the project
    // object handed to fromProject.
    return SunTimesConfig::fromProject(
        QJsonObject{{QStringLiteral("systemFunctions"), QJsonObject{{QStringLiteral("sun-times-events"), settings}}}});
}

QDateTime utc(const char *text)
{
    // The instants used here all end in Z, so the parsed QDateTime is in UTC.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

SystemValueMap computeAt(const SunTimesConfig &config, const char *instant)
{
    // Each call builds a new calculator, so no state carries over from one computation to the
    // next.
    return SystemValuesCalculator(config, QTimeZone::utc()).compute(utc(instant));
}

QString text(const SystemValueMap &values, const QString &key)
{
    return values.value(key).toString();
}

int minutesOfDay(const QString &time24)
{
    // Expects hh:mm text, with the first two characters as the hour and everything after the colon
    // as minutes. For example, 05:33 gives 5*60+33 = 333.
    return time24.left(2).toInt() * 60 + time24.mid(3).toInt();
}

// The full key set is 11 times, each in a plain and a :24h form (22 keys), plus three dates in
// four styles each (12 keys) and six single keys, for 40 in all. everyKeyIsAlwaysThere expects
// exactly this many.
const QStringList kKeys = [] {
    QStringList keys;
    for (const char *time : {"solar-dawn", "solar-sunrise", "solar-noon", "solar-sunset", "solar-dusk",
                             "prayer-imsak", "prayer-fajr", "prayer-dhuhr", "prayer-asr", "prayer-maghrib",
                             "prayer-isha"}) {
        keys << QString::fromLatin1(time) << QString::fromLatin1(time) + QStringLiteral(":24h");
    }
    for (const char *date : {"prayer-next-event-date", "christian-next-event-date", "prayer-hijri-date"}) {
        // The empty style is the default date text, so each date appears bare and also with the
        // :medium, :long and :dmy suffixes.
        for (const char *style : {"", ":medium", ":long", ":dmy"})
            keys << QString::fromLatin1(date) + QString::fromLatin1(style);
    }
    keys << QStringLiteral("solar-azimuth") << QStringLiteral("solar-elevation") << QStringLiteral("prayer-next-name")
         << QStringLiteral("prayer-next-time") << QStringLiteral("prayer-next-event-name")
         << QStringLiteral("christian-next-event-name");
    return keys;
}();

} // namespace

class TestSystemValuesCalculator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteTexts_data();
    void siteTexts();
    void everyKeyIsAlwaysThere_data();
    void everyKeyIsAlwaysThere();
    void noCoordinatesGiveNothing_data();
    void noCoordinatesGiveNothing();
    void syncOffsetMovesOnlyThePrayers();
    void hijriOffsetMovesTheDateAndTheEvents();
    void eventTodayIsTheNextEvent();
};

// Expected texts worked out from the formulas by hand (a calculator, not
// this code), and checked against published timetables to the minute.
void TestSystemValuesCalculator::siteTexts_data()
{
    QTest::addColumn<SunTimesConfig>("config");
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QStringList>("expected"); // "key=text"

    const QJsonObject none;
    // The zone text UTC-7 is expected to lose to the coordinates. Times read about four hours
    // ahead of UTC: 08:00Z is 12:00 local, which leaves 0H 24M until the 12:24 pm Dhuhr.
    QTest::newRow("Dubai box beats the configured zone")
        << site(25.2, 55.3, QStringLiteral("UTC-7")) << "2024-06-21T08:00:00Z"
        << QStringList{"solar-dawn=05:04 am", "solar-sunrise=05:30 am", "solar-noon=12:21 pm",
                       "solar-sunset=07:15 pm", "solar-sunset:24h=19:15", "solar-dusk:24h=19:38",
                       "prayer-imsak=03:49 am", "prayer-fajr:24h=03:59", "prayer-dhuhr=12:24 pm",
                       "prayer-asr:24h=15:43", "prayer-maghrib=07:15 pm", "prayer-isha:24h=20:43",
                       "prayer-next-name=Dhuhr", "prayer-next-time=0H 24M", "solar-azimuth=109.4",
                       "solar-elevation=85.0", "prayer-hijri-date=14 Dhu al-Hijjah 1445 AH",
                       "prayer-next-event-name=Islamic New Year", "prayer-next-event-date=7/8/2024",
                       "christian-next-event-name=Assumption", "christian-next-event-date:long=August 15, 2024"};
    // 17:30Z is 21:30 local, after the 20:43 isha, so the next prayer wraps to the following day's
    // fajr. 21:30 plus 6H 29M lands on the 03:59 fajr time.
    QTest::newRow("after isha the next prayer is tomorrow's fajr")
        << site(25.2, 55.3, QString()) << "2024-06-21T17:30:00Z"
        << QStringList{"prayer-next-name=Fajr", "prayer-next-time=6H 29M", "solar-elevation=-26.2",
                       "solar-azimuth=316.1"};
    // Here the coordinates match no known area, so the plain UTC+3 offset is expected to apply,
    // making 10:00Z read as 13:00 local.
    QTest::newRow("offset text outside every box")
        << site(41.0, 29.0, QStringLiteral("UTC+3")) << "2024-03-20T10:00:00Z"
        << QStringList{"solar-sunrise:24h=07:06", "solar-sunset:24h=19:19", "prayer-fajr:24h=05:33",
                       "prayer-isha:24h=20:50", "prayer-next-time=0H 14M", "solar-azimuth=175.7",
                       "solar-elevation=49.1"};
    // Zone text naming the city is expected to give +4 even for these coordinates. The instant is
    // an hour earlier than the row above, yet sunrise and fajr read an hour later: 08:06 and 06:33
    // against 07:06 and 05:33.
    QTest::newRow("a text naming Dubai is +4")
        << site(41.0, 29.0, QStringLiteral("Dubai time")) << "2024-03-20T09:00:00Z"
        << QStringList{"solar-sunrise:24h=08:06", "prayer-fajr:24h=06:33"};
    // With umm-al-qura, isha is expected exactly 90 minutes after maghrib: 18:32 plus 1:30 is
    // 20:02.
    QTest::newRow("umm-al-qura: isha 90 minutes after sunset")
        << site(21.4, 39.8, QStringLiteral("Asia/Riyadh"), QJsonObject{{"calculationMethod", "umm-al-qura"}})
        << "2024-03-20T10:00:00Z"
        << QStringList{"solar-sunset:24h=18:32", "prayer-maghrib:24h=18:32", "prayer-isha:24h=20:02",
                       "prayer-fajr:24h=05:08", "prayer-dhuhr:24h=12:28", "prayer-next-name=Asr",
                       "prayer-next-time=2H 53M"};
    // The Hanafi isha method is expected to replace the method's own isha rule with 15 degrees.
    // That gives 19:33 here instead of the 20:02 in the row above, for the same site and instant
    // given plain +3 as the zone.
    QTest::newRow("isha method Hanafi: 15 degrees under any method")
        << site(21.4, 39.8, QStringLiteral("+3"),
                QJsonObject{{"calculationMethod", "umm-al-qura"}, {"ishaMethod", "Hanafi"}})
        << "2024-03-20T10:00:00Z" << QStringList{"prayer-isha:24h=19:33"};
    QTest::newRow("muslim world league")
        << site(41.0, 29.0, QStringLiteral("Europe/Istanbul"), QJsonObject{{"calculationMethod", "muslim-world-league"}})
        << "2024-03-20T10:00:00Z"
        << QStringList{"solar-sunset:24h=19:16", "prayer-fajr:24h=05:34", "prayer-dhuhr:24h=13:11",
                       "prayer-asr:24h=16:37", "prayer-maghrib:24h=19:16", "prayer-isha:24h=20:43"};
    // The zone is written +03:00. With isha at Midnight, isha falls past 00:00, so its 12-hour
    // text reads 01:10 am. Hanafi asr is expected at 17:28, later than the 16:37 asr in the row
    // above.
    QTest::newRow("karachi, Hanafi asr, isha at midnight")
        << site(41.0, 29.0, QStringLiteral("+03:00"),
                QJsonObject{{"calculationMethod", "karachi"}, {"asrMethod", "Hanafi"}, {"ishaMethod", "Midnight"}})
        << "2024-03-20T10:00:00Z"
        << QStringList{"prayer-asr:24h=17:28", "prayer-isha=01:10 am", "prayer-fajr:24h=05:34"};
    // The zone text is a bare 3, and the expected fajr and isha sit on the same local clock as the
    // other +3 rows for this site.
    QTest::newRow("qom, isha a seventh into the night")
        << site(41.0, 29.0, QStringLiteral("3"), QJsonObject{{"calculationMethod", "qom"}, {"ishaMethod", "OneSeventh"}})
        << "2024-03-20T10:00:00Z" << QStringList{"prayer-fajr:24h=05:45", "prayer-isha:24h=20:57"};
    QTest::newRow("egyptian authority, isha method Shafi is 18 degrees")
        << site(30.0, 31.2, QStringLiteral("GMT+2"),
                QJsonObject{{"calculationMethod", "egyptian-authority"}, {"ishaMethod", "Shafi"}})
        << "2024-03-20T10:00:00Z"
        << QStringList{"prayer-fajr:24h=04:31", "prayer-isha:24h=19:27", "prayer-next-time=0H 03M"};
    // At 179.9 east with +12, midnight UTC is midday local. That matches solar noon at 12:08 and a
    // high sun at elevation 72.7.
    QTest::newRow("isna near the date line, east")
        << site(-17.0, 179.9, QStringLiteral("+12"), QJsonObject{{"calculationMethod", "isna"}})
        << "2024-03-20T00:00:00Z"
        << QStringList{"solar-sunrise:24h=06:04", "solar-noon:24h=12:08", "prayer-fajr:24h=05:05",
                       "prayer-isha:24h=19:10", "solar-azimuth=6.5", "solar-elevation=72.7"};
    // At 179.9 west with -11, midnight UTC is 13:00 on the previous local day, so the times and
    // the Hijri date are expected to belong to that day. Dhuhr is 7 minutes away.
    QTest::newRow("isna near the date line, west: the site's day is the day before")
        << site(-14.0, -179.9, QStringLiteral("-11"), QJsonObject{{"calculationMethod", "isna"}})
        << "2024-03-20T00:00:00Z"
        << QStringList{"solar-sunrise:24h=07:04", "prayer-isha:24h=20:09", "prayer-next-name=Dhuhr",
                       "prayer-next-time=0H 07M", "prayer-hijri-date=9 Ramadan 1445 AH"};
    // At 78 north the sun stays up all day, so sunrise, sunset, fajr and isha are expected to
    // collapse to 12 hours from solar noon: 13:02 minus 12:00 is 01:02. Asr still gets a real
    // time.
    QTest::newRow("polar day: the sun never sets, times fall to midnight")
        << site(78.0, 15.0, QStringLiteral("+2"), QJsonObject{{"calculationMethod", "muslim-world-league"}})
        << "2024-06-21T12:00:00Z"
        << QStringList{"solar-sunrise:24h=01:02", "solar-noon:24h=13:02", "solar-sunset:24h=01:02",
                       "prayer-fajr:24h=01:02", "prayer-isha:24h=01:02", "prayer-asr:24h=19:08",
                       "prayer-next-name=Asr", "prayer-next-time=5H 08M"};
    // With the sun never rising, dawn, sunrise and dusk are expected at local solar noon, 11:58.
    // Fajr and isha still get separate times.
    QTest::newRow("polar night: the sun never rises, times fall to noon")
        << site(78.0, 15.0, QStringLiteral("+1"), QJsonObject{{"calculationMethod", "muslim-world-league"}})
        << "2024-12-21T12:00:00Z"
        << QStringList{"solar-dawn:24h=11:58", "solar-sunrise:24h=11:58", "solar-dusk:24h=11:58",
                       "prayer-fajr:24h=07:37", "prayer-isha:24h=15:57", "solar-elevation=-11.8"};
}

void TestSystemValuesCalculator::siteTexts()
{
    QFETCH(SunTimesConfig, config);
    QFETCH(QString, instant);
    QFETCH(QStringList, expected);
    // Only the listed keys are checked. Each pair is split at the first =, so a key cannot contain
    // one, but the text after it may.
    const SystemValueMap values = computeAt(config, instant.toLatin1().constData());
    for (const QString &pair : expected) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        QVERIFY2(values.contains(key), qPrintable(key));
        QCOMPARE(text(values, key), pair.section(QLatin1Char('='), 1));
    }
}

void TestSystemValuesCalculator::everyKeyIsAlwaysThere_data()
{
    QTest::addColumn<SunTimesConfig>("config");
    QTest::addColumn<QString>("instant");
    // Sweeps every method and isha rule, including unrecognised ones, over both poles, near-polar
    // latitudes and the equator. The site is at 179.9 east with an unusable zone text, at two
    // instants: 8 × 6 × 5 × 2 = 480 rows.
    const QStringList methods{"dubai", "umm-al-qura", "egyptian-authority", "isna", "muslim-world-league", "karachi",
                              "qom", "unknown"};
    const QStringList ishaMethods{"MethodDefault", "Midnight", "OneSeventh", "Shafi", "Hanafi", "other"};
    for (const QString &method : methods) {
        for (const QString &isha : ishaMethods) {
            for (double latitude : {-90.0, -78.0, 0.0, 78.0, 90.0}) {
                for (const char *instant : {"2024-06-21T23:59:59Z", "2024-12-21T00:00:00Z"}) {
                    QTest::addRow("%s %s %g %s", qPrintable(method), qPrintable(isha), latitude, instant)
                        << site(latitude, 179.9, QStringLiteral("garbage"),
                                QJsonObject{{"calculationMethod", method}, {"ishaMethod", isha}})
                        << QString::fromLatin1(instant);
                }
            }
        }
    }
    // Hijri offsets from -2 to +2 at a site just west of the date line with a +14 zone, placed at
    // the Hijri year's turn so the offset crosses it.
    for (int offset = -2; offset <= 2; ++offset) {
        QTest::addRow("hijri offset %d at the year's turn", offset)
            << site(25.2, -179.9, QStringLiteral("+14"), QJsonObject{{"hijriOffsetDays", offset}})
            << QStringLiteral("2024-07-07T11:00:00Z");
    }
}

void TestSystemValuesCalculator::everyKeyIsAlwaysThere()
{
    QFETCH(SunTimesConfig, config);
    QFETCH(QString, instant);
    const SystemValueMap values = computeAt(config, instant.toLatin1().constData());
    // The map must hold exactly as many entries as kKeys. Every value must be non-empty and
    // contain neither nan nor inf in any letter case, so polar and bad-input cases still give
    // printable text.
    QCOMPARE(values.size(), kKeys.size());
    for (const QString &key : kKeys) {
        const QString value = text(values, key);
        QVERIFY2(!value.isEmpty(), qPrintable(key));
        QVERIFY2(!value.contains(QLatin1String("nan"), Qt::CaseInsensitive)
                     && !value.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                 qPrintable(key + QLatin1Char('=') + value));
    }
}

void TestSystemValuesCalculator::noCoordinatesGiveNothing_data()
{
    QTest::addColumn<SunTimesConfig>("config");
    const std::optional<double> none;
    // A missing coordinate, a latitude past 90 or a longitude past 180 is expected to give an
    // empty map, not partial values. Exactly 90 and 179.9 are accepted in the sweep above.
    QTest::newRow("no latitude") << site(none, 55.3, QStringLiteral("+4"));
    QTest::newRow("no longitude") << site(25.2, none, QStringLiteral("+4"));
    QTest::newRow("latitude past the pole") << site(90.5, 55.3, QStringLiteral("+4"));
    QTest::newRow("longitude past the date line") << site(25.2, 180.5, QStringLiteral("+4"));
}

void TestSystemValuesCalculator::noCoordinatesGiveNothing()
{
    QFETCH(SunTimesConfig, config);
    QVERIFY(computeAt(config, "2024-06-21T08:00:00Z").isEmpty());
}

void TestSystemValuesCalculator::syncOffsetMovesOnlyThePrayers()
{
    // A sync offset of 2.9 is expected to move each prayer time by exactly 2 whole minutes and
    // leave every solar time untouched.
    const SystemValueMap plain = computeAt(site(41.0, 29.0, QStringLiteral("+3")), "2024-03-20T10:00:00Z");
    const SystemValueMap synced = computeAt(
        site(41.0, 29.0, QStringLiteral("+3"), QJsonObject{{"calculationSyncOffset", 2.9}}), "2024-03-20T10:00:00Z");
    for (const char *prayer : {"imsak", "fajr", "dhuhr", "asr", "maghrib", "isha"}) {
        const QString key = QStringLiteral("prayer-%1:24h").arg(QLatin1String(prayer));
        QCOMPARE(minutesOfDay(text(synced, key)) - minutesOfDay(text(plain, key)), 2);
    }
    for (const char *sun : {"dawn", "sunrise", "noon", "sunset", "dusk"}) {
        const QString key = QStringLiteral("solar-%1:24h").arg(QLatin1String(sun));
        QCOMPARE(text(synced, key), text(plain, key));
    }
}

void TestSystemValuesCalculator::hijriOffsetMovesTheDateAndTheEvents()
{
    // 10 March 2024 is 29 Sha'ban 1445 in the tabular calendar; 11 March is 1 Ramadan.
    const char *instant = "2024-03-10T10:00:00Z";
    // With no zone text, the coordinates decide the local day. The default next-event date reads
    // month/day/year, while :dmy reads day/month/year with zero padding.
    const SystemValueMap plain = computeAt(site(25.2, 55.3, QString()), instant);
    QCOMPARE(text(plain, QStringLiteral("prayer-hijri-date")), QStringLiteral("29 Sha'ban 1445 AH"));
    QCOMPARE(text(plain, QStringLiteral("prayer-hijri-date:long")), QStringLiteral("29 Sha'ban 1445 AH"));
    QCOMPARE(text(plain, QStringLiteral("prayer-next-event-name")), QStringLiteral("First Day of Ramadan"));
    QCOMPARE(text(plain, QStringLiteral("prayer-next-event-date")), QStringLiteral("3/11/2024"));
    QCOMPARE(text(plain, QStringLiteral("prayer-next-event-date:medium")), QStringLiteral("Mar 11, 2024"));
    QCOMPARE(text(plain, QStringLiteral("prayer-next-event-date:dmy")), QStringLiteral("11/03/2024"));

    // One day ahead turns the date to 1 Ramadan. The event that starts Ramadan is then expected on
    // the site's current day, because an event falling today still counts as next.
    const SystemValueMap ahead = computeAt(site(25.2, 55.3, QString(), QJsonObject{{"hijriOffsetDays", 1}}), instant);
    QCOMPARE(text(ahead, QStringLiteral("prayer-hijri-date")), QStringLiteral("1 Ramadan 1445 AH"));
    QCOMPARE(text(ahead, QStringLiteral("prayer-next-event-name")), QStringLiteral("First Day of Ramadan"));
    QCOMPARE(text(ahead, QStringLiteral("prayer-next-event-date")), QStringLiteral("3/10/2024"));

    // Two days behind moves the Hijri date back to 27, and the event's Gregorian date becomes two
    // days later than it is with no offset.
    const SystemValueMap behind = computeAt(site(25.2, 55.3, QString(), QJsonObject{{"hijriOffsetDays", -2}}), instant);
    QCOMPARE(text(behind, QStringLiteral("prayer-hijri-date")), QStringLiteral("27 Sha'ban 1445 AH"));
    QCOMPARE(text(behind, QStringLiteral("prayer-next-event-date:long")), QStringLiteral("March 13, 2024"));
}

void TestSystemValuesCalculator::eventTodayIsTheNextEvent()
{
    // 23:00 UTC on 31 December is already New Year's Day in Dubai.
    const SystemValueMap values = computeAt(site(25.2, 55.3, QString()), "2024-12-31T23:00:00Z");
    // The event on the site's new day is expected as the next Christian event, and each of the
    // four date styles is checked for it.
    QCOMPARE(text(values, QStringLiteral("christian-next-event-name")), QStringLiteral("Holy Mother of God"));
    QCOMPARE(text(values, QStringLiteral("christian-next-event-date")), QStringLiteral("1/1/2025"));
    QCOMPARE(text(values, QStringLiteral("christian-next-event-date:medium")), QStringLiteral("Jan 1, 2025"));
    QCOMPARE(text(values, QStringLiteral("christian-next-event-date:long")), QStringLiteral("January 1, 2025"));
    QCOMPARE(text(values, QStringLiteral("christian-next-event-date:dmy")), QStringLiteral("01/01/2025"));
    // The Islamic side still looks forward from the same local day to its next event.
    QCOMPARE(text(values, QStringLiteral("prayer-next-event-name")), QStringLiteral("First Day of Ramadan"));
    QCOMPARE(text(values, QStringLiteral("prayer-next-event-date")), QStringLiteral("3/1/2025"));
}

QTEST_GUILESS_MAIN(TestSystemValuesCalculator)
#include "tst_system_values_calculator.moc"
