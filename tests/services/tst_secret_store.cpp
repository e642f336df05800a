/*
 * Checks KeychainSecretStore against a live keychain: a value written by one store is read,
 * overwritten and removed through a second store on the same service, and a store with another
 * service name does not see it. Service names carry the process id so that concurrent runs use
 * separate entries, and each store call's task is driven through run.
 */
#include "task_runner.h"

#include "services/platform/keychain_secret_store.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

// Runs against the real keychain: a private D-Bus session with an unlocked
// gnome-keyring (see scripts/test).
class TestSecretStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writesReadsAndRemoves();
    void separateServicesDoNotMix();
};

void TestSecretStore::initTestCase()
{
    // Without a session bus address the whole test case is skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("needs a D-Bus session with an unlocked gnome-keyring");
}

void TestSecretStore::writesReadsAndRemoves()
{
    const QString service = QStringLiteral("Tamsorel Client test %1").arg(QCoreApplication::applicationPid());
    KeychainSecretStore store(service);
    const QString key = QStringLiteral("gateway_auth_token_v1_local");
    // A fresh service name holds nothing, so the first read gives nullopt.
    QCOMPARE(run(store.read(key)), std::nullopt);
    run(store.write(key, QStringLiteral("tok-ä-1")));
    // Checked right after a write, because an unreachable store still answers reads from memory,
    // and then the read below would pass without touching the keychain.
    QVERIFY2(store.isAvailable(), "the keychain of the test session is not reachable");
    QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("tok-ä-1")));

    // Another store on the same keychain sees it: it is not kept in memory.
    KeychainSecretStore reopened(service);
    QCOMPARE(run(reopened.read(key)), std::optional<QString>(QStringLiteral("tok-ä-1")));
    run(reopened.write(key, QStringLiteral("tok-2")));
    // Written through reopened and read back through store, so neither instance can be answering
    // from its own copy.
    QCOMPARE(run(store.read(key)), std::optional<QString>(QStringLiteral("tok-2")));

    run(store.remove(key));
    QCOMPARE(run(reopened.read(key)), std::nullopt);
    // Removing what is not there is no failure.
    run(store.remove(key));
    QVERIFY(store.isAvailable());
}

void TestSecretStore::separateServicesDoNotMix()
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    KeychainSecretStore first(QStringLiteral("Tamsorel test A ") + pid);
    KeychainSecretStore second(QStringLiteral("Tamsorel test B ") + pid);
    const QString key = QStringLiteral("gateway_remembered_password_v1_cloud");
    run(first.write(key, QStringLiteral("pw-a")));
    QCOMPARE(run(second.read(key)), std::nullopt);
    run(first.remove(key));
}

QTEST_GUILESS_MAIN(TestSecretStore)
#include "tst_secret_store.moc"
