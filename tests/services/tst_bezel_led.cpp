/*
 * Drives FfiBezelLedBackend through injected open, ioctl and close callbacks and checks the
 * recorded call strings. One show should open the node, send one request per channel and close the
 * descriptor, even when a request is refused. A second test makes the real C calls on a missing
 * path and on a plain file, and counts /proc/self/fd entries to show that no descriptor is left
 * open. BezelLedSettings::levels is checked for colour presets and brightness clamping. BezelLed
 * is checked for reading and writing its preference keys and for sending stored levels through the
 * backend.
 */
#include "memory_stores.h"
#include "services/device/bezel_led.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

// Records the C library calls the backend makes.
struct CallLog {
    // Each call the backend makes, in order, as one text line such as "ioctl 7 161 15".
    QStringList calls;
    // The descriptor the fake open returns; setting -1 makes open fail.
    int openResult = 7;
    // The ioctl request number that returns -1; the default 0 matches none of the requests the
    // tests expect (161 to 163), so every request succeeds.
    int failingRequest = 0;

    // The three lambdas capture this, so the CallLog must outlive every backend built from them;
    // each test declares its log before the backend.
    FfiBezelLedBackend::Calls recorder()
    {
        return {[this](const char *path, int flags) {
                    calls.append(QStringLiteral("open %1 %2").arg(QString::fromLocal8Bit(path)).arg(flags));
                    return openResult;
                },
                [this](int fd, unsigned long request, int level) {
                    calls.append(QStringLiteral("ioctl %1 %2 %3").arg(fd).arg(request).arg(level));
                    return int(request) == failingRequest ? -1 : 0;
                },
                [this](int fd) {
                    calls.append(QStringLiteral("close %1").arg(fd));
                    return 0;
                }};
    }
};

} // namespace

class TestBezelLed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showOpensSetsThreeChannelsAndCloses()
    {
        CallLog log;
        FfiBezelLedBackend backend(QStringLiteral("/dev/ledjni"), log.recorder());
        QVERIFY(backend.show(15, 0, 40));
        // Brightness 40 reaches the third request as 15, so each level is clamped to at most 15
        // before it is sent; 256 is the open flags value, compared as it is.
        QCOMPARE(log.calls, QStringList({"open /dev/ledjni 256", "ioctl 7 161 15", "ioctl 7 162 0", "ioctl 7 163 15",
                                         "close 7"}));
    }

    void aRefusedRequestFailsButStillCloses()
    {
        CallLog log;
        log.failingRequest = 162;
        FfiBezelLedBackend backend(QStringLiteral("/dev/ledjni"), log.recorder());
        // -3 reaches request 161 as 0, and request 162 fails; the last recorded call is still the
        // close, so a refused request does not leave the descriptor open.
        QVERIFY(!backend.show(-3, 4, 5));
        QCOMPARE(log.calls.first(), QStringLiteral("open /dev/ledjni 256"));
        QCOMPARE(log.calls.at(1), QStringLiteral("ioctl 7 161 0"));
        QCOMPARE(log.calls.last(), QStringLiteral("close 7"));

        CallLog missing;
        missing.openResult = -1;
        FfiBezelLedBackend absent(QStringLiteral("/dev/ledjni"), missing.recorder());
        QVERIFY(!absent.show(1, 1, 1));
        // A failed open records only the open: no request and no close follow it.
        QCOMPARE(missing.calls.size(), 1);
    }

    void realCallsOnNodesThatAreNoLed()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("ledjni"));
        FfiBezelLedBackend absent(missing);
        QVERIFY(!absent.isAvailable());
        QVERIFY(!absent.show(1, 2, 3));

        // A plain file opens but refuses the requests; no descriptor is left open.
        QFile plain(missing);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Counted after the QFile is closed and before the backend exists, so any descriptor that
        // show leaves open would raise the count.
        const int openBefore = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
        FfiBezelLedBackend notALed(missing);
        // The plain file counts as available even though it refuses the LED requests.
        QVERIFY(notALed.isAvailable());
        QVERIFY(!notALed.show(1, 2, 3));
        QCOMPARE(int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()), openBefore);
    }

    void presetsAndLevels_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("red") << "red" << true << 9 << QList<int>{9, 0, 0};
        QTest::newRow("cyan") << "cyan" << true << 15 << QList<int>{0, 15, 15};
        QTest::newRow("magenta") << "magenta" << true << 4 << QList<int>{4, 0, 4};
        // Orange gives the same three equal levels as white.
        QTest::newRow("orange shows as white") << "orange" << true << 6 << QList<int>{6, 6, 6};
        // Brightness is clamped into 1 to 15: 0 lights green at 1, and 99 lights blue at 15.
        QTest::newRow("brightness clamped up") << "green" << true << 0 << QList<int>{0, 1, 0};
        QTest::newRow("brightness clamped down") << "blue" << true << 99 << QList<int>{0, 0, 15};
        // A disabled setting gives all zeros, whatever the colour and brightness.
        QTest::newRow("disabled is dark") << "white" << false << 15 << QList<int>{0, 0, 0};
    }
    void presetsAndLevels()
    {
        QFETCH(QString, color);
        QFETCH(bool, enabled);
        QFETCH(int, brightness);
        QFETCH(QList<int>, levels);
        const BezelLedSettings::Levels got = BezelLedSettings{enabled, color, brightness}.levels();
        QCOMPARE((QList<int>{got.red, got.green, got.blue}), levels);
    }

    void settingsAreStoredUnderTheirKeys()
    {
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        CallLog log;
        BezelLed led(std::make_unique<FfiBezelLedBackend>(QStringLiteral("/dev/ledjni"), log.recorder()), preferences);
        // An empty store yields no settings rather than defaults.
        QVERIFY(!led.loadSettings());

        preferences->setValue(QStringLiteral("bezelLed.enabled"), true);
        preferences->setValue(QStringLiteral("bezelLed.brightness"), 40);
        const BezelLedSettings loaded = led.loadSettings().value();
        // The colour key was never written, so it falls back to white; the stored 40 is clamped to
        // 15 on load.
        QCOMPARE(loaded, (BezelLedSettings{true, QStringLiteral("white"), 15}));

        led.saveSettings({true, QStringLiteral("yellow"), 3});
        QCOMPARE(preferences->value(QStringLiteral("bezelLed.color")).toString(), QStringLiteral("yellow"));
        QCOMPARE(preferences->value(QStringLiteral("bezelLed.brightness")).toInt(), 3);
        QVERIFY(led.apply(*led.loadSettings()));
        // mid(1, 3) skips the open. Yellow at 3 lights the first two requests and leaves the third
        // at 0, so 161 and 162 carry red and green.
        QCOMPARE(log.calls.mid(1, 3), QStringList({"ioctl 7 161 3", "ioctl 7 162 3", "ioctl 7 163 0"}));
    }
};

QTEST_GUILESS_MAIN(TestBezelLed)
#include "tst_bezel_led.moc"
