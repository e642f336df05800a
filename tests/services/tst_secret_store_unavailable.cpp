/*
 * Points the session bus at a socket path that does not exist, so KeychainSecretStore cannot reach
 * the keychain, and records every Qt log message while the store is in use. The store must still
 * answer reads with what was written during the run, forget removed keys, report itself
 * unavailable, log exactly one notice, and never put a secret value into any logged line.
 */
#include "task_runner.h"

#include "services/platform/keychain_secret_store.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {
QStringList &logLines()
{
    // This function-local static list is shared by the handler and the test, and it is cleared at
    // the start of the test case.
    static QStringList lines;
    return lines;
}

void recordLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines().append(message);
}
} // namespace

// A panel whose keychain cannot be reached keeps its session for the run,
// says so once, and never writes or logs the secret anywhere.
class TestSecretStoreUnavailable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsSecretsInMemoryAndSaysSoOnce();
};

void TestSecretStoreUnavailable::keepsSecretsInMemoryAndSaysSoOnce()
{
    logLines().clear();
    const auto previous = qInstallMessageHandler(recordLog);
    KeychainSecretStore store(QStringLiteral("Tamsorel Client test"), std::chrono::seconds(5));
    const QString key = QStringLiteral("gateway_auth_token_v1_local");
    run(store.write(key, QStringLiteral("tok-very-secret")));
    QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("tok-very-secret")));
    run(store.write(QStringLiteral("gateway_remembered_password_v1_local"), QStringLiteral("pw-very-secret")));
    QCOMPARE(run(store.read(QStringLiteral("absent"))), std::nullopt);
    run(store.remove(key));
    QCOMPARE(run(store.read(key)), std::nullopt);
    // The previous handler is restored before the checks, so the list holds only messages from the
    // store calls above.
    qInstallMessageHandler(previous);

    QVERIFY(!store.isAvailable());
    const QStringList notices = logLines().filter(QStringLiteral("kept in memory only"));
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().startsWith(QStringLiteral("[secrets] ")));
    // Both secrets contain the text very-secret, so this one check covers the token and the
    // password.
    for (const QString &line : logLines())
        QVERIFY2(!line.contains(QLatin1String("very-secret")), qPrintable(line));
}

int main(int argc, char *argv[])
{
    // No session bus at all: the keychain cannot be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tamsorel-test-bus");
    QCoreApplication app(argc, argv);
    TestSecretStoreUnavailable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secret_store_unavailable.moc"
