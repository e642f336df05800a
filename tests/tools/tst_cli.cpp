/*
 * Runs the built command-line tool as a child process once per data row and checks its exit code
 * and that its standard output and standard error contain the row's expected fragments.
 */
#include <QProcess>
#include <QTest>

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestCli::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stdoutContains");
    QTest::addColumn<QByteArray>("stderrContains");
    // An empty expected fragment matches any output, since every byte array contains the empty
    // one; usage errors in these rows exit with 2, successful runs with 0.
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QByteArray("tamsorel-cli 1.0.17 (30)") << QByteArray();
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QByteArray("Usage: tamsorel-cli") << QByteArray();
    QTest::newRow("nothing") << QStringList{} << 2 << QByteArray() << QByteArray("Usage: tamsorel-cli");
    QTest::newRow("dpt decodes a 2-byte float") << QStringList{QStringLiteral("dpt"), QStringLiteral("DPT 9.001"), QStringLiteral("0C1A")} << 0 << QByteArray("DPT 9.001: 21\n") << QByteArray();
    QTest::newRow("dpt without a value") << QStringList{QStringLiteral("dpt"), QStringLiteral("1 bit"), QStringLiteral("on")} << 0 << QByteArray("DPT 1.001: no value\n") << QByteArray();
    QTest::newRow("dpt missing its payload") << QStringList{QStringLiteral("dpt"), QStringLiteral("9.001")} << 2 << QByteArray() << QByteArray("Usage: tamsorel-cli dpt");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 2 << QByteArray() << QByteArray("unknown command \"frobnicate\"");
}

void TestCli::answers()
{
    QFETCH(QStringList, arguments);
    QProcess cli;
    cli.start(QStringLiteral(TAMSOREL_CLI_PATH), arguments);
    // A hang fails the row after 30 s instead of blocking the suite.
    QVERIFY(cli.waitForFinished(30000));
    QTEST(cli.exitCode(), "exitCode");
    QFETCH(QByteArray, stdoutContains);
    QFETCH(QByteArray, stderrContains);
    // Containment, not equality, so extra text around the fragment is allowed.
    QVERIFY(cli.readAllStandardOutput().contains(stdoutContains));
    QVERIFY(cli.readAllStandardError().contains(stderrContains));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
