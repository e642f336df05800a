/*
 * Tests loading, saving and editing the stored gateway connection settings. A
 * MemoryPreferenceStore or a file-backed SettingsPreferenceStore holds the record as JSON text
 * under one key. load reads that record against a fixed set of cloud relays and falls back to
 * defaults when the text is missing, malformed or mistyped. save writes the record back in a fixed
 * key order, and copyWith and applyModeChoice derive new values from an existing one.
 */
#include "memory_stores.h"

#include "services/gateway/connection_settings.h"
#include "services/platform/preference_store.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;

// Registers the struct with the meta-type system so it can be a QTest data column and go through
// QFETCH.
Q_DECLARE_METATYPE(tamsorel::ConnectionSettings)

namespace {
// A global relay, three regional relays and a retired address; the tests rely on the default cloud
// URL this set yields and on the retired one, which load replaces with that default.
const CloudRelays kRelays{QStringLiteral("https://global.example.test"),
                          {QStringLiteral("https://eu.example.test"), QStringLiteral("https://me.example.test"),
                           QStringLiteral("https://in.example.test")},
                          QStringLiteral("https://203.0.113.7")};

// Builds a settings value field by field, so expected rows read in the order mode, local URL,
// cloud URL, auto flag.
ConnectionSettings settings(ConnectionMode mode, const QString &local, const QString &cloud, bool autoMode)
{
    ConnectionSettings value;
    value.mode = mode;
    value.localBaseUrl = local;
    value.cloudBaseUrl = cloud;
    value.autoMode = autoMode;
    return value;
}
} // namespace

class TestConnectionSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsStoredText_data();
    void loadsStoredText();
    void nothingStoredGivesTheDefaults();
    void savesTheFourKeysInOrder();
    void roundTripsThroughQSettings();
    void copyWithReplacesOnlyWhatIsGiven();
    void modeChoice_data();
    void modeChoice();
};

void TestConnectionSettings::loadsStoredText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<ConnectionSettings>("expected");

    const QString eu = kRelays.defaultCloudBaseUrl();
    const QString local = QStringLiteral("http://192.168.1.10:3127");
    // What load returns when the record cannot be used: local mode, the fixed default local URL,
    // the relays' default cloud URL and auto off.
    const auto defaults = settings(ConnectionMode::Local, local, eu, false);

    QTest::newRow("all four") << "{\"mode\":\"cloud\",\"localBaseUrl\":\"http://10.0.0.5:3127\",\"cloudBaseUrl\":\"https://me.example.test\",\"autoMode\":true}"
                              << settings(ConnectionMode::Cloud, QStringLiteral("http://10.0.0.5:3127"), QStringLiteral("https://me.example.test"), true);
    // A stored cloud URL equal to the retired relay is swapped for the default cloud URL, while
    // the cloud mode is kept.
    QTest::newRow("retired cloud address") << "{\"mode\":\"cloud\",\"cloudBaseUrl\":\"https://203.0.113.7\"}"
                                           << settings(ConnectionMode::Cloud, local, eu, false);
    QTest::newRow("cloud mode alone") << "{\"mode\":\"cloud\"}" << settings(ConnectionMode::Cloud, local, eu, false);
    // An unknown mode string falls back to local but keeps the other valid fields, here autoMode.
    QTest::newRow("unknown mode is local") << "{\"mode\":\"satellite\",\"autoMode\":true}"
                                           << settings(ConnectionMode::Local, local, eu, true);
    QTest::newRow("mode of another type is local") << "{\"mode\":1}" << defaults;
    QTest::newRow("empty object") << "{}" << defaults;
    QTest::newRow("not json") << "mode=cloud" << defaults;
    QTest::newRow("json array") << "[\"cloud\"]" << defaults;
    QTest::newRow("empty text") << "" << defaults;
    // A single field of the wrong JSON type discards the whole record, cloud mode included, not
    // just that field.
    QTest::newRow("url of wrong type") << "{\"mode\":\"cloud\",\"localBaseUrl\":42}" << defaults;
    QTest::newRow("autoMode of wrong type") << "{\"mode\":\"cloud\",\"autoMode\":\"yes\"}" << defaults;
}

void TestConnectionSettings::loadsStoredText()
{
    QFETCH(QString, stored);
    QFETCH(ConnectionSettings, expected);
    MemoryPreferenceStore preferences;
    // The key name is part of the stored format; load must find the record under this same key.
    preferences.setValue(QStringLiteral("connection_settings_v1"), stored);
    QCOMPARE(ConnectionSettings::load(preferences, kRelays), expected);
}

void TestConnectionSettings::nothingStoredGivesTheDefaults()
{
    MemoryPreferenceStore preferences;
    const ConnectionSettings loaded = ConnectionSettings::load(preferences, kRelays);
    QCOMPARE(loaded, settings(ConnectionMode::Local, QStringLiteral("http://192.168.1.10:3127"), kRelays.defaultCloudBaseUrl(), false));
    // A value stored under another type is no settings record either.
    preferences.setValue(QStringLiteral("connection_settings_v1"), 17);
    QCOMPARE(ConnectionSettings::load(preferences, kRelays), loaded);
}

void TestConnectionSettings::savesTheFourKeysInOrder()
{
    MemoryPreferenceStore preferences;
    settings(ConnectionMode::Cloud, QStringLiteral("http://gw.local:3127"), QStringLiteral("https://in.example.test"), true).save(preferences);
    // Compared as exact text, so compact JSON and the key order mode, localBaseUrl, cloudBaseUrl,
    // autoMode are part of the format.
    QCOMPARE(preferences.value(QStringLiteral("connection_settings_v1")).toString(),
             QStringLiteral("{\"mode\":\"cloud\",\"localBaseUrl\":\"http://gw.local:3127\",\"cloudBaseUrl\":\"https://in.example.test\",\"autoMode\":true}"));
}

void TestConnectionSettings::roundTripsThroughQSettings()
{
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("prefs.ini"));
    const auto saved = settings(ConnectionMode::Cloud, QStringLiteral("http://10.1.1.1:3127"), QStringLiteral("https://eu.example.test"), true);
    {
        // The inner scope ends this store before a second one opens the same file, so the reopened
        // store can only see what reached the file; the extra keys cover typed reads, absent keys
        // and remove.
        SettingsPreferenceStore preferences(file);
        saved.save(preferences);
        preferences.setValue(QStringLiteral("flag"), true);
        preferences.setValue(QStringLiteral("count"), 90);
    }
    SettingsPreferenceStore reopened(file);
    QCOMPARE(ConnectionSettings::load(reopened, kRelays), saved);
    QCOMPARE(reopened.boolean(QStringLiteral("flag")), std::optional<bool>(true));
    QCOMPARE(reopened.integer(QStringLiteral("count")), std::optional<qint64>(90));
    QCOMPARE(reopened.string(QStringLiteral("missing")), std::nullopt);
    reopened.remove(QStringLiteral("flag"));
    QCOMPARE(reopened.boolean(QStringLiteral("flag")), std::nullopt);
}

void TestConnectionSettings::copyWithReplacesOnlyWhatIsGiven()
{
    const auto base = settings(ConnectionMode::Local, QStringLiteral("http://a"), QStringLiteral("https://b"), true);
    // An empty patch changes nothing; designated initializers name only the fields to replace, and
    // every other field keeps its base value.
    QCOMPARE(base.copyWith({}), base);
    QCOMPARE(base.copyWith({.mode = ConnectionMode::Cloud}), settings(ConnectionMode::Cloud, QStringLiteral("http://a"), QStringLiteral("https://b"), true));
    QCOMPARE(base.copyWith({.cloudBaseUrl = QStringLiteral("https://c"), .autoMode = false}),
             settings(ConnectionMode::Local, QStringLiteral("http://a"), QStringLiteral("https://c"), false));
}

void TestConnectionSettings::modeChoice_data()
{
    QTest::addColumn<ConnectionModeChoice>("choice");
    QTest::addColumn<ConnectionMode>("startMode");
    QTest::addColumn<ConnectionMode>("mode");
    QTest::addColumn<bool>("autoMode");
    QTest::addColumn<QString>("label");
    QTest::newRow("local") << ConnectionModeChoice::Local << ConnectionMode::Cloud << ConnectionMode::Local << false << "Local";
    QTest::newRow("cloud") << ConnectionModeChoice::Cloud << ConnectionMode::Local << ConnectionMode::Cloud << false << "Cloud";
    QTest::newRow("auto keeps the mode") << ConnectionModeChoice::Auto << ConnectionMode::Cloud << ConnectionMode::Cloud << true << "Auto";
}

void TestConnectionSettings::modeChoice()
{
    QFETCH(ConnectionModeChoice, choice);
    QFETCH(ConnectionMode, startMode);
    QFETCH(ConnectionMode, mode);
    QFETCH(bool, autoMode);
    QFETCH(QString, label);
    // The start settings carry the opposite auto flag, and for Local and Cloud the opposite mode,
    // so every row sees a real change; Auto keeps the current mode and only turns the flag on.
    const auto applied = settings(startMode, QStringLiteral("http://a"), QStringLiteral("https://b"), !autoMode).applyModeChoice(choice);
    QCOMPARE(applied.mode, mode);
    QCOMPARE(applied.autoMode, autoMode);
    QCOMPARE(applied.localBaseUrl, QStringLiteral("http://a"));
    QCOMPARE(choiceLabel(choice), label);
}

QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_connection_settings.moc"
