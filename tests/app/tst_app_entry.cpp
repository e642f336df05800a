#include "app_entry.h"
#include "services/platform/platform_channels.h"

#include <QMainWindow>
#include <QTest>

using namespace tamsorel;

// The library's one entry, called as the host calls it.
class TestAppEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTheFrameWithTitleAndIcon();
};

void TestAppEntry::buildsTheFrameWithTitleAndIcon()
{
    qputenv("TAMSOREL_DEMO", "1");
    ChannelRegistry channels;
    channels.registerMethodHandler(QStringLiteral("tamsorel/probe"),
                                   [](const QString &, const QVariant &) { return ChannelResult(QVariant(42)); });
    QMainWindow window;
    QVERIFY(tamsorelAppMain({}, channels, window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tamsorel"));
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(window.centralWidget());
    // Services that talk to the host's plug-ins find the registry it handed over.
    QCOMPARE(std::get<QVariant>(hostChannels().invokeMethod(QStringLiteral("tamsorel/probe"), QStringLiteral("x"))),
             QVariant(42));
}

QTEST_MAIN(TestAppEntry)
#include "tst_app_entry.moc"
