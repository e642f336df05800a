/*
 * Checks how a site's time zone becomes an offset in hours. SiteTimeZone::fromText reads fixed
 * offsets, UTC or GMT forms, IANA names and decimal hours, and falls back to the device zone's
 * offset for missing, blank, unknown or out-of-range text. gpsTimezone maps coordinates to a zone
 * through a series of boxes, and SiteTimeZone::forSite lets a matching box win over the zone text
 * in the project configuration.
 */
#include "models/sun_times_config.h"
#include "services/calculator/site_time_zone.h"

#include <QJsonObject>
#include <QTest>

using namespace tamsorel;

class TestSiteTimeZone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zoneTexts_data();
    void zoneTexts();
    void boxes_data();
    void boxes();
    void boxBeatsTheConfiguredZone();
};

// The device's own zone in these cases: Berlin, +1 in winter, +2 in summer.
void TestSiteTimeZone::zoneTexts_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<QString>("instant");
    QTest::addColumn<double>("hours");
    const QString winter = QStringLiteral("2024-01-15T12:00:00Z");
    const QString summer = QStringLiteral("2024-07-15T12:00:00Z");
    const auto row = [](const char *name, std::optional<QString> text, const QString &instant, double hours) {
        QTest::newRow(name) << text << instant << hours;
    };
    // The fallback rows expect the Berlin device offset at the row's instant: 2 for the summer
    // instant and 1 for the winter one.
    row("no text: the device's offset", std::nullopt, summer, 2);
    row("blank: the device's offset", QStringLiteral("  "), winter, 1);
    row("plain hours", QStringLiteral("+4"), winter, 4);
    row("UTC with hours and minutes", QStringLiteral("UTC+05:30"), winter, 5.5);
    row("GMT west", QStringLiteral("GMT-3"), winter, -3);
    // Four digits are read as hours then minutes, so 05 and 45 give 5.75.
    row("four digits", QStringLiteral("+0545"), winter, 5.75);
    row("letter case and blanks", QStringLiteral("utc - 9:30"), winter, -9.5);
    row("surrounding blanks", QStringLiteral(" +4 "), winter, 4);
    row("UTC alone", QStringLiteral("UTC"), summer, 0);
    row("gmt alone, any case", QStringLiteral("gmt"), summer, 0);
    row("IANA zone keeps its summer time", QStringLiteral("Europe/London"), summer, 1);
    row("IANA zone in winter", QStringLiteral("Europe/London"), winter, 0);
    row("IANA zone with a half hour", QStringLiteral("Asia/Kolkata"), winter, 5.5);
    // Etc names count west as plus, so Etc/GMT+4 is four hours behind UTC.
    row("IANA Etc zone", QStringLiteral("Etc/GMT+4"), winter, -4);
    // Text naming Dubai maps to +4 even when the whole text is not a valid IANA name.
    row("unknown IANA-looking name naming Dubai", QStringLiteral("Gulf/Dubai"), winter, 4);
    row("any text naming Dubai", QStringLiteral("Dubai time"), winter, 4);
    // A bare number is read as decimal hours.
    row("decimal hours", QStringLiteral("5.75"), winter, 5.75);
    row("negative decimal hours", QStringLiteral("-3.5"), winter, -3.5);
    row("unknown IANA name", QStringLiteral("Mars/Olympus_Mons"), summer, 2);
    row("garbage", QStringLiteral("somewhere east"), summer, 2);
    row("path-like text is no zone", QStringLiteral("../../etc/passwd"), summer, 2);
    // An offset that no zone uses, as well as a non-finite or huge number, falls back to the
    // device's winter offset of 1.
    row("offset past any zone", QStringLiteral("+99"), winter, 1);
    row("number past any zone", QStringLiteral("1e300"), winter, 1);
    row("not a number", QStringLiteral("nan"), winter, 1);
    row("infinity", QStringLiteral("inf"), winter, 1);
}

void TestSiteTimeZone::zoneTexts()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(QString, instant);
    // The device zone is fixed to Berlin so that the expectations do not depend on the host's
    // zone, and the test fails early if the zone data lacks it.
    const QTimeZone device(QByteArrayLiteral("Europe/Berlin"));
    QVERIFY(device.isValid());
    // Each instant is an ISO string ending in Z, so every row names a moment in UTC.
    const double hours =
        SiteTimeZone::fromText(text).offsetHours(QDateTime::fromString(instant, Qt::ISODate), device);
    QTEST(hours, "hours");
}

void TestSiteTimeZone::boxes_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("zone");
    // These rows expect the Kathmandu and Colombo boxes to be tried before Kolkata's.
    QTest::newRow("Kathmandu before Kolkata") << 27.7 << 85.3 << "Asia/Kathmandu";
    QTest::newRow("Colombo before Kolkata") << 6.9 << 79.9 << "Asia/Colombo";
    QTest::newRow("Mumbai") << 19.1 << 72.9 << "Asia/Kolkata";
    QTest::newRow("Delhi, northern box") << 28.6 << 77.2 << "Asia/Kolkata";
    QTest::newRow("Dhaka") << 23.8 << 90.4 << "Asia/Dhaka";
    QTest::newRow("Karachi") << 24.9 << 67.0 << "Asia/Karachi";
    QTest::newRow("Islamabad") << 33.7 << 73.1 << "Asia/Karachi";
    QTest::newRow("Dubai") << 25.2 << 55.3 << "Asia/Dubai";
    // Longitude 51.65 lies on the edge shared by two boxes, and the earlier one, Dubai, takes it.
    QTest::newRow("shared edge goes to the first box") << 20.0 << 51.65 << "Asia/Dubai";
    QTest::newRow("Riyadh") << 24.7 << 46.7 << "Asia/Riyadh";
    QTest::newRow("northern Saudi box") << 30.0 << 47.0 << "Asia/Riyadh";
    // A point lying exactly on a bound counts as inside the box.
    QTest::newRow("bounds are included") << 30.1 << 48.5 << "Asia/Riyadh";
    // No match gives nullopt, which is compared here as an empty string.
    QTest::newRow("London is in no box") << 51.5 << -0.1 << QString();
}

void TestSiteTimeZone::boxes()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, zone);
    QCOMPARE(gpsTimezone(latitude, longitude).value_or(QString()), zone);
}

void TestSiteTimeZone::boxBeatsTheConfiguredZone()
{
    const auto config = [](double latitude, double longitude) {
        // Each config sets the same UTC+3 zone text and only moves the site.
        return SunTimesConfig::fromProject(QJsonObject{{QStringLiteral("serverGateway"),
                                                        QJsonObject{{QStringLiteral("latitude"), latitude},
                                                                    {QStringLiteral("longitude"), longitude},
                                                                    {QStringLiteral("timezone"), QStringLiteral("UTC+3")}}}});
    };
    const QDateTime instant(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
    // At Dubai's coordinates the box gives +4, which overrides the configured UTC+3.
    QCOMPARE(SiteTimeZone::forSite(config(25.2, 55.3)).offsetHours(instant, QTimeZone::utc()), 4.0);
    // At 41, 29 no box matches, so the configured UTC+3 gives 3.
    QCOMPARE(SiteTimeZone::forSite(config(41.0, 29.0)).offsetHours(instant, QTimeZone::utc()), 3.0);
}

QTEST_GUILESS_MAIN(TestSiteTimeZone)
#include "tst_site_time_zone.moc"
