/*
 * Tests the tool's sysvalues subcommand end to end. Each test writes a project JSON into a
 * temporary directory, runs the built tool on it with a chosen TZ environment and a fixed --at
 * instant, and checks the key-tab-value lines on standard output, the notes on standard error and
 * the exit code. The fixtures differ in where the site's coordinates and time zone are given.
 */
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// A zone text that disagrees with the coordinates, and a longitude given as a string.
const QByteArray dubaiProject = R"json({"project": {
  "serverGateway": {"latitude": 25.2, "longitude": "55.3", "timezone": "UTC-7"},
  "navigationPages": [{"id": "home", "name": "Home"}]
}})json";

// Coordinates but no time zone, so the run's TZ supplies the offset.
const QByteArray gardenProject = R"json({"project": {
  "serverGateway": {"latitude": 41.0, "longitude": 29.0},
  "systemFunctions": {"sun-times-events": {"calculationMethod": "muslim-world-league"}}
}})json";

// Coordinates only under sun-times-events, not on the server gateway; refusals expects the tool to
// find none usable.
const QByteArray noCoordinates = R"json({"project": {
  "serverGateway": {"timezone": "Asia/Dubai"},
  "systemFunctions": {"sun-times-events": {"latitude": 25.2, "longitude": 55.3}}
}})json";

struct Run {
    // Stays -1 when the tool does not finish in time, since run then returns a default Run and
    // exit-code checks fail.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestSysvaluesCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printsEveryKeySorted();
    void sameInstantSameOutput();
    void deviceOffsetStandsInForAMissingZone();
    void refusals_data();
    void refusals();

private:
    QString write(const QString &name, const QByteArray &content);
    Run run(const QStringList &arguments, const QByteArray &timezone = "UTC");

    QTemporaryDir m_dir;
};

void TestSysvaluesCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestSysvaluesCommand::write(const QString &name, const QByteArray &content)
{
    QFile file(m_dir.filePath(name));
    // A failed or short write stops the test binary instead of running the tool on a broken
    // fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture");
    return file.fileName();
}

Run TestSysvaluesCommand::run(const QStringList &arguments, const QByteArray &timezone)
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each child gets its own TZ, so the computer's offset is under the test's control; the
    // default is UTC.
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(timezone));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(TAMSOREL_CLI_PATH), QStringList{QStringLiteral("sysvalues")} + arguments);
    if (!cli.waitForFinished(30000))
        return {};
    return {cli.exitCode(), cli.readAllStandardOutput(), cli.readAllStandardError()};
}

void TestSysvaluesCommand::printsEveryKeySorted()
{
    const Run result = run({write(QStringLiteral("dubai.json"), dubaiProject), QStringLiteral("--at"),
                            QStringLiteral("2024-06-21T08:00:00Z")});
    QCOMPARE(result.exitCode, 0);
    // The site names its zone (by its box): no note about this computer's offset.
    QVERIFY2(!result.err.contains("note:"), result.err.constData());
    const QList<QByteArray> lines = result.out.trimmed().split('\n');
    // Trimmed first so the final newline does not yield an empty line; each line must be one key,
    // a tab and a value.
    QCOMPARE(lines.size(), 40);
    QList<QByteArray> keys;
    for (const QByteArray &line : lines) {
        QCOMPARE(line.count('\t'), 1);
        keys.append(line.left(line.indexOf('\t')));
    }
    QList<QByteArray> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // Keys must already come out in byte order.
    QCOMPARE(keys, sorted);
    // The coordinates lie in the Dubai box: the zone text "UTC-7" is not used.
    for (const char *line : {"solar-sunrise\t05:30 am", "prayer-fajr:24h\t03:59", "prayer-next-name\tDhuhr",
                             "prayer-next-time\t0H 24M", "solar-elevation\t85.0",
                             "prayer-hijri-date\t14 Dhu al-Hijjah 1445 AH", "christian-next-event-date:dmy\t15/08/2024"})
        QVERIFY2(lines.contains(QByteArray(line)), line);
}

void TestSysvaluesCommand::sameInstantSameOutput()
{
    const QString project = write(QStringLiteral("dubai.json"), dubaiProject);
    // Still the 19th in Denver: the computer's own date must not matter.
    const Run utc = run({project, QStringLiteral("--at"), QStringLiteral("2024-03-20T03:00:00Z")});
    // 07:00 at +04:00 is 03:00 UTC, the same instant as the first run; with the arguments in
    // another order and TZ set to Denver, the output must still match byte for byte.
    const Run dubai = run({QStringLiteral("--at"), QStringLiteral("2024-03-20T07:00:00+04:00"), project}, "America/Denver");
    QCOMPARE(utc.exitCode, 0);
    QCOMPARE(dubai.out, utc.out);
}

void TestSysvaluesCommand::deviceOffsetStandsInForAMissingZone()
{
    const QString project = write(QStringLiteral("garden.json"), gardenProject);
    const QStringList arguments{project, QStringLiteral("--at"), QStringLiteral("2024-03-20T10:00:00Z")};
    const Run istanbul = run(arguments, "Europe/Istanbul");
    QCOMPARE(istanbul.exitCode, 0);
    QVERIFY(istanbul.out.contains("prayer-fajr:24h\t05:34\n"));
    QVERIFY(istanbul.out.contains("prayer-isha:24h\t20:43\n"));
    QVERIFY(istanbul.err.contains("the site has no time zone"));
    // Fajr at 02:34 under UTC against 05:34 under Istanbul: the three hours between them are the
    // TZ offset used for the zoneless site.
    const Run utc = run(arguments, "UTC");
    QVERIFY(utc.out.contains("prayer-fajr:24h\t02:34\n"));
}

void TestSysvaluesCommand::refusals_data()
{
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    // Problems with the project exit with 1, problems with the arguments with 2.
    QTest::newRow("no coordinates for the site") << noCoordinates << QStringList{} << 1
                                                 << QByteArray("the project's site has no usable coordinates");
    // The error must contain the fixture's file name and a colon, and write always gives the
    // fixture this name.
    QTest::newRow("not a project") << QByteArray("[1, 2]") << QStringList{} << 1 << QByteArray("sysvalues-fixture.json: ");
    QTest::newRow("instant without its offset") << dubaiProject << QStringList{"--at", "2024-06-21T08:00:00"} << 2
                                                << QByteArray("--at needs an ISO-8601 instant with its offset");
    QTest::newRow("not an instant") << dubaiProject << QStringList{"--at", "tomorrow"} << 2
                                    << QByteArray("--at needs an ISO-8601 instant");
    QTest::newRow("--at without its value") << dubaiProject << QStringList{"--at"} << 2
                                            << QByteArray("Usage: tamsorel-cli sysvalues");
    QTest::newRow("a second project") << dubaiProject << QStringList{"other.json"} << 2
                                      << QByteArray("Usage: tamsorel-cli sysvalues");
}

void TestSysvaluesCommand::refusals()
{
    QFETCH(QByteArray, project);
    QFETCH(QStringList, arguments);
    // The fixture is always the first argument; each row's arguments follow it.
    const Run result = run(QStringList{write(QStringLiteral("sysvalues-fixture.json"), project)} + arguments);
    QTEST(result.exitCode, "exitCode");
    // A refusal prints nothing on standard output.
    QCOMPARE(result.out, QByteArray());
    QFETCH(QByteArray, message);
    QVERIFY2(result.err.contains(message), result.err.constData());
}

QTEST_GUILESS_MAIN(TestSysvaluesCommand)
#include "tst_sysvalues_command.moc"
