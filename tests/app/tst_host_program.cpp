/*
 * Launches the host program as a child process on the offscreen platform with a TAMSOREL_SHOT
 * value of the form path|WIDTHxHEIGHT@SCALE|DELAY. It then checks the exit status, the exit code,
 * standard error and the PNG the host writes. Every child environment comes from
 * environmentWithShot, which starts from the system environment and removes TAMSOREL_DEMO, so demo
 * mode is on only where a test inserts it afterwards. Each test waits a bounded time for the host
 * to quit by itself, so a host that keeps running fails the wait instead of stalling the run.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real host program the way a support engineer takes a screenshot.
class TestHostProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheScreenshotAndExits();
    void reportsAnUnwritablePath();
    void failsAtOnceOnAnUnusableScale();
    void showsTheDemoDashboard();

private:
    // Builds a child environment from the system one: it forces the offscreen platform, sets the
    // shot request, and drops any inherited demo switch.
    static QProcessEnvironment environmentWithShot(const QString &shot);
};

QProcessEnvironment TestHostProgram::environmentWithShot(const QString &shot)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TAMSOREL_SHOT"), shot);
    environment.remove(QStringLiteral("TAMSOREL_DEMO"));
    return environment;
}

void TestHostProgram::writesTheScreenshotAndExits()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    {
        // An older file at the path is replaced, not appended to.
        QFile old(path);
        // The text written here is not an image, so if the host left the file untouched, QImage
        // would fail to load it and the isNull check would catch it.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }

    QProcess host;
    // Asks for an 800x480 shot at scale 2 with no delay, so the saved image should be 800·2 by
    // 480·2 = 1600x960 pixels.
    host.setProcessEnvironment(environmentWithShot(path + QStringLiteral("|800x480@2|0")));
    host.start(QStringLiteral(TAMSOREL_CLIENT_PATH), {});
    // waitForFinished returns false after 60 s without an exit, which turns a hang into a test
    // failure.
    QVERIFY2(host.waitForFinished(60000), "the host did not exit by itself");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);

    const QImage shot(path);
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size(), QSize(1600, 960));
    // The app's own page colour fills the box, not the harness's black.
    QCOMPARE(shot.pixelColor(10, 10), QColor(0x0E, 0x0E, 0x10));
}

void TestHostProgram::showsTheDemoDashboard()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("demo.png"));

    QProcess host;
    // Scale 1 keeps the image at 800x480, and the 3 s delay gives the dashboard time to take over
    // from the bootstrap screen before the shot.
    auto environment = environmentWithShot(path + QStringLiteral("|800x480@1|3"));
    environment.insert(QStringLiteral("TAMSOREL_DEMO"), QStringLiteral("1"));
    // Removed so that a page choice inherited from the calling shell cannot change what the demo
    // shows.
    environment.remove(QStringLiteral("TAMSOREL_DEMO_PAGE"));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(TAMSOREL_CLIENT_PATH), {});
    QVERIFY2(host.waitForFinished(60000), "the host did not exit by itself");
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);

    const QImage shot(path);
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size(), QSize(800, 480));
    // The selected sub-page tab's accent bar at the foot of the header shows
    // the dashboard replaced the bootstrap spinner.
    bool accentBar = false;
    // Scans row 60 from the left and stops at the first pixel in the accent colour.
    for (int x = 0; x < shot.width() && !accentBar; ++x)
        accentBar = shot.pixelColor(x, 60) == QColor(0x5A, 0x3F, 0xF0);
    QVERIFY2(accentBar, "the demo dashboard is not on the screenshot");
}

void TestHostProgram::reportsAnUnwritablePath()
{
    QProcess host;
    // The parent directory should not exist, so saving fails; the host must then exit with code 1
    // and print the "screenshot failed: " prefix on standard error.
    host.setProcessEnvironment(environmentWithShot(QStringLiteral("/nonexistent-dir/shot.png|320x200@1|0")));
    host.start(QStringLiteral(TAMSOREL_CLIENT_PATH), {});
    QVERIFY(host.waitForFinished(60000));
    QCOMPARE(host.exitCode(), 1);
    QVERIFY2(host.readAllStandardError().contains("screenshot failed: "), "the failure was not reported");
}

void TestHostProgram::failsAtOnceOnAnUnusableScale()
{
    QProcess host;
    // Scale 0 is combined with a 30 s delay; because the wait below is only 20 s, passing proves
    // the host rejects the scale before waiting out the delay.
    host.setProcessEnvironment(environmentWithShot(QStringLiteral("/tmp/never-written.png|320x200@0|30")));
    host.start(QStringLiteral(TAMSOREL_CLIENT_PATH), {});
    // Long before the 30 seconds asked for.
    QVERIFY2(host.waitForFinished(20000), "the host waited for a picture it could not take");
    QCOMPARE(host.exitCode(), 1);
    QVERIFY(host.readAllStandardError().contains("screenshot failed: the scale must be a number above 0"));
}

QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_host_program.moc"
