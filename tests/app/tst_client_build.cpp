/*
 * Checks how the build label is formed from a version and a build number, and that the compiled-in
 * label matches the expected one.
 */
#include "client_build.h"

#include <QTest>

class TestClientBuild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void label_data();
    void label();
    void buildLabelComesFromTheBuild();
};

void TestClientBuild::label_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("buildNumber");
    QTest::addColumn<QString>("expected");
    QTest::newRow("version and build") << "1.0.17" << "30" << "1.0.17 (30)";
    QTest::newRow("no build number") << "1.0.17" << "" << "1.0.17";
    // Without a version the label is unknown, even when a build number is given.
    QTest::newRow("no package information") << "" << "30" << "unknown";
}

void TestClientBuild::label()
{
    QFETCH(QString, version);
    QFETCH(QString, buildNumber);
    QTEST(tamsorel::formatBuildLabel(version, buildNumber), "expected");
}

void TestClientBuild::buildLabelComesFromTheBuild()
{
    // Depends on the version and build number the test target is compiled with.
    QCOMPARE(tamsorel::clientBuildLabel(), QStringLiteral("1.0.17 (30)"));
}

QTEST_GUILESS_MAIN(TestClientBuild)
#include "tst_client_build.moc"
