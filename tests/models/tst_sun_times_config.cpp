/*
 * Checks how SunTimesConfig::fromProject reads a whole project object. The location comes from the
 * serverGateway object unless the sun-times-events entry under systemFunctions sets
 * useProjectLocation to the JSON boolean false. Coordinates may be numbers or numeric text;
 * anything else leaves them unknown. The calculation settings come from sun-times-events, and each
 * one has a default when it is missing.
 */
#include "models/sun_times_config.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

class TestSunTimesConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults();
    void location_data();
    void location();
    void settings();
};

void TestSunTimesConfig::defaults()
{
    // An empty project yields no latitude, longitude or timezone, together with the named
    // calculation defaults and zero offsets.
    const SunTimesConfig config = SunTimesConfig::fromProject({});
    QVERIFY(!config.latitude());
    QVERIFY(!config.longitude());
    QVERIFY(!config.timezone());
    QCOMPARE(config.calculationMethod(), QStringLiteral("dubai"));
    QCOMPARE(config.asrMethod(), QStringLiteral("Shafi"));
    QCOMPARE(config.ishaMethod(), QStringLiteral("MethodDefault"));
    QCOMPARE(config.calculationSyncOffset(), 0);
    QCOMPARE(config.hijriOffsetDays(), 0);
}

void TestSunTimesConfig::location_data()
{
    QTest::addColumn<QByteArray>("project");
    // Optional columns let a row expect an absent value, written as the empty `none` below.
    QTest::addColumn<std::optional<double>>("latitude");
    QTest::addColumn<std::optional<double>>("longitude");
    QTest::addColumn<std::optional<QString>>("timezone");
    const std::optional<double> none;

    // The text "25.2" parses to the number 25.2, while longitude is taken as a plain JSON number.
    QTest::newRow("text latitude, number longitude")
        << QByteArray(R"({"serverGateway": {"latitude": "25.2", "longitude": 55.27, "timezone": "Asia/Dubai"}})")
        << std::optional<double>(25.2) << std::optional<double>(55.27) << std::optional<QString>("Asia/Dubai");
    // With no useProjectLocation key, the project location wins: latitude 1 is used and the
    // function's own latitude 2 is ignored.
    QTest::newRow("project location by default, settings ignored")
        << QByteArray(R"({"serverGateway": {"latitude": 1}, "systemFunctions": {"sun-times-events": {"latitude": 2}}})")
        << std::optional<double>(1) << none << std::optional<QString>();
    // Only here are the function's own coordinates used; its text longitude "18.4" is parsed the
    // same way as a project value.
    QTest::newRow("own location when useProjectLocation is false")
        << QByteArray(R"({"serverGateway": {"latitude": 1}, "systemFunctions": {"sun-times-events":
               {"useProjectLocation": false, "latitude": -33.9, "longitude": "18.4", "timezone": "Africa/Johannesburg"}}})")
        << std::optional<double>(-33.9) << std::optional<double>(18.4) << std::optional<QString>("Africa/Johannesburg");
    // The string "false" is not the JSON boolean false, so the project latitude 1 is still used.
    QTest::newRow("useProjectLocation as text counts as true")
        << QByteArray(R"({"serverGateway": {"latitude": 1}, "systemFunctions": {"sun-times-events": {"useProjectLocation": "false", "latitude": 2}}})")
        << std::optional<double>(1) << none << std::optional<QString>();
    // Text that is not a number, or a boolean, leaves the coordinate unknown instead of becoming
    // 0.
    QTest::newRow("unparsable coordinates")
        << QByteArray(R"({"serverGateway": {"latitude": "north", "longitude": true}})") << none << none << std::optional<QString>();
}

void TestSunTimesConfig::location()
{
    QFETCH(QByteArray, project);
    const SunTimesConfig config = SunTimesConfig::fromProject(jsonObject(project.constData()));
    QTEST(config.latitude(), "latitude");
    QTEST(config.longitude(), "longitude");
    QTEST(config.timezone(), "timezone");
}

void TestSunTimesConfig::settings()
{
    const SunTimesConfig config = SunTimesConfig::fromProject(jsonObject(R"({"systemFunctions": {"sun-times-events": {
        "calculationMethod": "makkah", "asrMethod": "Hanafi", "ishaMethod": "Angle",
        "calculationSyncOffset": -2.7, "hijriOffsetDays": 1.2}}})"));
    QCOMPARE(config.calculationMethod(), QStringLiteral("makkah"));
    QCOMPARE(config.asrMethod(), QStringLiteral("Hanafi"));
    QCOMPARE(config.ishaMethod(), QStringLiteral("Angle"));
    // -2.7 becomes -2 and 1.2 becomes 1, so fractions are cut toward zero; rounding would have
    // given -3 for the first.
    QCOMPARE(config.calculationSyncOffset(), -2);
    QCOMPARE(config.hijriOffsetDays(), 1);
}

QTEST_GUILESS_MAIN(TestSunTimesConfig)
#include "tst_sun_times_config.moc"
