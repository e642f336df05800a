#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The installer's "render" command, run as installers run it.
class TestRenderCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void rendersAPageByNameOrId();
    void refusesAnUnknownPage();
    void refusesABadSize();

private:
    // Runs the CLI with "render" before the arguments and returns its exit code. It returns -1 if
    // the process is still running after 60 seconds. Stderr is captured only when errors is given.
    int run(const QStringList &arguments, QString *errors = nullptr);

    // Holds the project file and every rendered image. QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Set by initTestCase, which Qt Test runs before every test that reads it.
    QString m_project;
};

void TestRenderCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QJsonArray objects = {
        QJsonObject{{"id", "box"}, {"pageId", "home"}, {"type", "shape"}, {"x", 0}, {"y", 0}, {"objectWidth", 640},
            {"objectHeight", 360}, {"shapeFillColor", "#ff0000"}, {"shapeFillOpacity", 50}},
        QJsonObject{{"id", "bar"}, {"pageId", "home"}, {"type", "line"}, {"x", 0}, {"y", 500}, {"objectWidth", 1280},
            {"objectHeight", 20}, {"lineColor", "#00ff00"}},
    };
    // One page, named "Home" with id "home", whose two objects are placed in design pixels.
    const QJsonObject project{{"project",
        QJsonObject{{"navigationPages", QJsonArray{QJsonObject{{"id", "home"}, {"name", "Home"}, {"theme", "white"},
                                            {"displayProfile", "wide-16-9"}}}},
            {"smartObjects", objects}}}};
    m_project = m_dir.filePath("project.json");
    QFile file(m_project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes at the end of this scope, so the project is complete before any test runs
    // the CLI.
    file.write(QJsonDocument(project).toJson());
}

int TestRenderCommand::run(const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(TAMSOREL_CLI_PATH), QStringList{QStringLiteral("render")} + arguments);
    // A hung render yields -1, which matches none of the expected codes 0, 1 or 2.
    if (!process.waitForFinished(60000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

void TestRenderCommand::rendersAPageByNameOrId()
{
    const QString out = m_dir.filePath("home.png");
    // A 640x360 size with scale 2 gives the 1280x720 image checked next.
    QCOMPARE(run({m_project, "--page", "Home", "--size", "640x360", "--scale", "2", "--out", out}), 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(1280, 720));
    // Half-opaque red over the white theme's page background.
    const QColor shape = image.pixelColor(100, 100);
    QVERIFY2(qAbs(shape.red() - 255) <= 2 && qAbs(shape.green() - 127) <= 3, qPrintable(shape.name()));
    // The line at y 500 of 720 design pixels, scaled to the image.
    QCOMPARE(image.pixelColor(640, 510).rgb(), QColor(0, 255, 0).rgb());
    // By id too.
    QCOMPARE(run({m_project, "--page", "home", "--out", m_dir.filePath("by-id.png")}), 0);
    // Without --size or --scale the image comes out at 1920x1080.
    QCOMPARE(QImage(m_dir.filePath("by-id.png")).size(), QSize(1920, 1080));
}

void TestRenderCommand::refusesAnUnknownPage()
{
    QString errors;
    // An unknown page exits with 1, lists the known pages as "Name [id]" on stderr and writes no
    // image.
    QCOMPARE(run({m_project, "--page", "Cellar", "--out", m_dir.filePath("x.png")}, &errors), 1);
    QVERIFY2(errors.contains("Unknown page \"Cellar\"") && errors.contains("Home [home]"), qPrintable(errors));
    QVERIFY(!QFile::exists(m_dir.filePath("x.png")));
    // A project file that cannot be opened also exits with 1.
    QCOMPARE(run({m_dir.filePath("missing.json"), "--page", "Home", "--out", m_dir.filePath("x.png")}, &errors), 1);
    QVERIFY(errors.contains("cannot open the project"));
}

void TestRenderCommand::refusesABadSize()
{
    QString errors;
    // A malformed --size exits with 2, a code apart from the lookup failures, and names the
    // option.
    QCOMPARE(run({m_project, "--page", "Home", "--size", "wide", "--out", m_dir.filePath("x.png")}, &errors), 2);
    QVERIFY(errors.contains("--size"));
}

QTEST_GUILESS_MAIN(TestRenderCommand)
#include "tst_render_command.moc"
