/*
 * Exercises automatic display dimming from three sides. The first is the pure lux-to-brightness
 * curve and the LuxDimmer smoothing. The second is the DisplayLight service, driven through a fake
 * host on the platform channels. The third is SysfsDisplayLight, which reads an illuminance sensor
 * and writes a backlight under a temporary directory laid out like sysfs. The last test wires that
 * sysfs backend into a ChannelRegistry through registerDisplayLightPlugin, so a reading travels
 * from a file through the channels into the service and back out as a written brightness.
 * Preferences live in a MemoryPreferenceStore, so each test starts with nothing saved.
 */
#include "display_light_plugin.h"
#include "memory_stores.h"
#include "sysfs_display_light.h"

#include "services/device/display_light.h"
#include "services/device/lux_dimmer.h"
#include "services/platform/platform_channels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    // Creates the parent directories first, so nested sysfs-like paths such as iio:device1 under
    // the iio folder can be written in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate matters when a test rewrites a file, as with in_illuminance_input, so no tail of an
    // older, longer text remains. On failure QVERIFY leaves only this helper, but the failure is
    // still recorded for the running test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // Trimmed so a trailing newline written by a backend takes no part in the comparisons. A file
    // that cannot be opened reads as empty.
    return file.readAll().trimmed();
}

// The host's side of the display light as a test plays it: a sink to send
// readings through and a log of the brightness asked for.
struct FakeHost {
    ChannelRegistry registry;
    EventSink *sink = nullptr;
    QList<double> brightness;
    bool available = true;

    FakeHost()
    {
        // Every method other than isAvailable is taken as a brightness request and its argument is
        // logged, so brightness records each value the service sends, including -1.
        registry.registerMethodHandler(DisplayLight::kChannel, [this](const QString &method, const QVariant &argument) -> ChannelResult {
            if (method == QLatin1StringView("isAvailable"))
                return QVariant(available);
            brightness.append(argument.toDouble());
            return QVariant(true);
        });
        // Subscribing stores the sink and cancelling clears it, so send fails its check once the
        // service has stopped listening.
        registry.registerEventSource(DisplayLight::kLuxChannel, {[this](EventSink *s) { sink = s; }, [this] { sink = nullptr; }});
    }

    void send(const QVariant &lux)
    {
        QVERIFY(sink);
        sink->send(lux);
        // Runs pending events so that whatever the reading triggers is done before the caller
        // checks the log.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestDisplayLight : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void brightnessForLux_data()
    {
        QTest::addColumn<double>("lux");
        QTest::addColumn<double>("brightness");
        // Readings of 5 lux and below give the 0.1 floor, and 300 lux and above give full
        // brightness. 38.73 lux is about sqrt(5 × 300), halfway between them in log-lux, so it
        // gives 0.1 + 0.9 × 0.5 = 0.55. A reading that is not a number gives full brightness.
        QTest::newRow("2 lux") << 2.0 << 0.1;
        QTest::newRow("5 lux") << 5.0 << 0.1;
        QTest::newRow("38.73 lux") << 38.73 << 0.55;
        QTest::newRow("300 lux") << 300.0 << 1.0;
        QTest::newRow("5000 lux") << 5000.0 << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    }
    void brightnessForLux()
    {
        QFETCH(double, lux);
        QFETCH(double, brightness);
        // Compares within 0.002 rather than exactly, and prints the actual value on failure.
        QVERIFY2(std::abs(tamsorel::brightnessForLux(lux) - brightness) < 0.002,
                 qPrintable(QString::number(tamsorel::brightnessForLux(lux))));
    }

    void smallChangesAreNotSent()
    {
        LuxDimmer dimmer;
        // The first reading has nothing to smooth against and passes straight through.
        QCOMPARE(dimmer.next(38.73).value_or(-1), tamsorel::brightnessForLux(38.73));
        // Jump straight to a level whose smoothed brightness moves 0.03.
        const double first = tamsorel::brightnessForLux(38.73);
        // Inverts the curve: a brightness b becomes the fraction (b − 0.1) / 0.9 of the way from
        // log 5 to log 300. For example, 0.55 gives 38.73 lux.
        auto luxGiving = [](double smoothedBrightness) {
            const double fraction = (smoothedBrightness - 0.1) / 0.9;
            return std::exp(std::log(5.0) + fraction * (std::log(300.0) - std::log(5.0)));
        };
        // Smoothing moves 35 % of the way in log-lux, so aim further.
        const double logNow = std::log(38.73);
        auto readingFor = [&](double target) {
            const double logTarget = std::log(luxGiving(target));
            // Divides the log distance by kSmoothing, so that the smoothed average, which moves
            // only that share of the way, lands on the target brightness.
            return std::exp(logNow + (logTarget - logNow) / LuxDimmer::kSmoothing);
        };
        // A step of 0.03 is held back while 0.045 is sent, so the change threshold lies between
        // them. A fresh dimmer takes the second step because this one has already absorbed a
        // reading.
        QVERIFY(!dimmer.next(readingFor(first + 0.03)));
        LuxDimmer second;
        second.next(38.73);
        QVERIFY(second.next(readingFor(first + 0.045)));
        // Readings that are not numbers are ignored rather than poisoning the average.
        QVERIFY(!second.next(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY(!second.next(std::numeric_limits<double>::infinity()));
    }

    void autoDimFollowsTheSensorAndRestoresOnOff()
    {
        FakeHost host;
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        DisplayLight light(host.registry, preferences);
        QVERIFY(light.isAvailable());
        QVERIFY(!light.isSensing());

        light.setAutoDim(true);
        QCOMPARE(preferences->value(DisplayLight::kAutoDimKey).toBool(), true);
        QVERIFY(light.isSensing());
        // 2 lux is under the 5 lux floor, so the first request is 0.1.
        host.send(2.0);
        QCOMPARE(host.brightness, QList<double>({0.1}));
        host.send(QStringLiteral("dark")); // not a number: ignored
        host.send(2.5);                     // same brightness: nothing sent
        QCOMPARE(host.brightness.size(), 1);
        // The ignored text never reaches lastLux, but a reading that changes no brightness still
        // does.
        QCOMPARE(light.lastLux().value_or(-1), 2.5);

        light.retain();
        light.setAutoDim(false);
        // Turning dimming off sends -1, which the sysfs backend below treats as restoring the
        // brightness it found at start.
        QCOMPARE(host.brightness.last(), -1.0);
        QVERIFY(light.isSensing()); // a control still holds the sensor
        // With dimming off, readings still arrive for the retained control but produce no
        // brightness request.
        host.send(500.0);
        QCOMPARE(host.brightness.size(), 2);
        light.release();
        QVERIFY(!light.isSensing());
        // The off state was saved as well, so loadEnabled reads it back as false.
        QVERIFY(!light.loadEnabled());
    }

    void applySavedTurnsDimmingOnWithTheLastReading()
    {
        FakeHost host;
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        preferences->setValue(DisplayLight::kAutoDimKey, true);
        DisplayLight light(host.registry, preferences);
        // A saved true turns dimming on and starts the sensor.
        light.applySaved();
        QVERIFY(light.autoDim());
        QVERIFY(light.isSensing());

        FakeHost absent;
        absent.available = false;
        DisplayLight none(absent.registry, preferences);
        // When the host reports the light unavailable, the saved preference is not applied.
        none.applySaved();
        QVERIFY(!none.autoDim());
        ChannelRegistry empty;
        // With no handler on the channel at all, the service reports itself unavailable.
        QVERIFY(!DisplayLight(empty, preferences).isAvailable());
    }

    void sysfsSensorAndBacklight()
    {
        QTemporaryDir root;
        const QString iio = root.filePath(QStringLiteral("iio"));
        const QString backlight = root.filePath(QStringLiteral("backlight"));
        // device0 holds only a temperature file, so the sensor must be found by its illuminance
        // file on device1.
        writeFile(iio + QStringLiteral("/iio:device0/in_temp_raw"), "20");
        writeFile(iio + QStringLiteral("/iio:device1/in_illuminance_raw"), "200\n");
        writeFile(iio + QStringLiteral("/iio:device1/in_illuminance_scale"), "0.5");
        writeFile(backlight + QStringLiteral("/panel0/max_brightness"), "255\n");
        writeFile(backlight + QStringLiteral("/panel0/brightness"), "180\n");

        SysfsDisplayLight light(iio, backlight);
        QVERIFY(light.hasSensor());
        QVERIFY(light.hasBacklight());
        // Without an input file, lux is raw times scale: 200 × 0.5 = 100.
        QCOMPARE(light.readLux().value_or(-1), 100.0);
        writeFile(iio + QStringLiteral("/iio:device1/in_illuminance_input"), "42.5");
        // Once in_illuminance_input exists, it is read in preference to raw and scale.
        QCOMPARE(light.readLux().value_or(-1), 42.5);
        writeFile(iio + QStringLiteral("/iio:device1/in_illuminance_input"), "garbage");
        writeFile(iio + QStringLiteral("/iio:device1/in_illuminance_raw"), "nan");
        // With the input unreadable as a number and raw giving nan, no reading results.
        QVERIFY(!light.readLux());

        QVERIFY(light.setBrightness(0.5));
        // Half of the 255 maximum is 127.5, which is written as 128.
        QCOMPARE(readFile(backlight + QStringLiteral("/panel0/brightness")), QByteArray("128"));
        QVERIFY(light.setBrightness(0.0));
        // Zero is written as 1, not 0.
        QCOMPARE(readFile(backlight + QStringLiteral("/panel0/brightness")), QByteArray("1"));
        QVERIFY(light.setBrightness(-1));
        // -1 writes back 180, the value the file held when the light was constructed.
        QCOMPARE(readFile(backlight + QStringLiteral("/panel0/brightness")), QByteArray("180"));

        // Paths that do not exist give neither a sensor nor a backlight, and any brightness write
        // then fails.
        SysfsDisplayLight nothing(root.filePath(QStringLiteral("none")), root.filePath(QStringLiteral("none")));
        QVERIFY(!nothing.hasSensor());
        QVERIFY(!nothing.hasBacklight());
        QVERIFY(!nothing.setBrightness(0.5));
    }

    void hostChannelsDriveTheService()
    {
        QTemporaryDir root;
        writeFile(root.filePath(QStringLiteral("iio/d0/in_illuminance_input")), "3");
        writeFile(root.filePath(QStringLiteral("bl/b/max_brightness")), "100");
        writeFile(root.filePath(QStringLiteral("bl/b/brightness")), "70");
        ChannelRegistry registry;
        registerDisplayLightPlugin(registry, std::make_shared<SysfsDisplayLight>(root.filePath(QStringLiteral("iio")),
                                                                                   root.filePath(QStringLiteral("bl"))));
        DisplayLight light(registry, std::make_shared<MemoryPreferenceStore>());
        QVERIFY(light.isAvailable());
        light.setAutoDim(true);
        // 3 lux is under the floor, so 0.1 of the 100 maximum is written as 10. QTRY_COMPARE polls
        // because the file changes only after events have run.
        QTRY_COMPARE(readFile(root.filePath(QStringLiteral("bl/b/brightness"))), QByteArray("10"));
        light.setAutoDim(false);
        // Turning dimming off restores the 70 found at start.
        QCOMPARE(readFile(root.filePath(QStringLiteral("bl/b/brightness"))), QByteArray("70"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayLight)
#include "tst_display_light.moc"
