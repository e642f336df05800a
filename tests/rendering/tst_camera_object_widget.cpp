/*
 * Exercises CameraObjectWidget against real and fake video sources on loopback port 8554: a
 * GStreamer RTSP server process for playback and reconnects, bare TCP servers that answer garbage
 * or stay silent, the fake gateway for poster images, and the demo client for the packaged still.
 * All tests share one GatewayClient made in initTestCase after the app resources are loaded.
 * Cleanup drains the global thread pool so work left by one test's players does not spill into the
 * next. Timeouts are long because connects, retries and player shutdown run on real time.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"

#include "app_resources.h"
#include "models/smart_object.h"
#include "rendering/camera/camera_object_widget.h"
#include "rendering/camera/mpv_video_player.h"
#include "screens/popups/camera_fullscreen_view.h"
#include "services/demo/demo_gateway_client.h"
#include "services/gateway/gateway_client.h"
#include "task_runner.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

// The gateway's media service: GStreamer's RTSP server on the fixed camera
// port of loopback, serving colour bars under one path.
class RtspServer {
public:
    explicit RtspServer(const QString &path) : m_path(path) {}
    // Stops the server process even when a test fails early, so the next test can bind the camera
    // port again.
    ~RtspServer() { stop(); }

    // Launches the server binary with the port and path, then waits up to 15 s for its first
    // output line; only a line starting with "ready" counts as started, and an exit or silence
    // returns false.
    bool start()
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral(TAMSOREL_RTSP_SERVER), {QStringLiteral("8554"), m_path});
        if (!m_process->waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && m_process->state() == QProcess::Running) {
            if (m_process->canReadLine() || m_process->waitForReadyRead(200))
                return m_process->readLine().startsWith("ready");
        }
        return false;
    }

    // Terminates the process, escalates to kill after 5 s, and drops it so a later start launches
    // a new one and a second stop does nothing.
    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(2000);
        m_process.reset();
    }

private:
    QString m_path;
    std::unique_ptr<QProcess> m_process;
};

// Counts this process's threads by listing /proc/self/task, so it works only on Linux.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// A real 8×8 JPEG for the poster row that should be shown.
QByteArray jpegBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

SmartObject cameraObject(const QString &id)
{
    return SmartObject::fromJson(QJsonObject{{QStringLiteral("id"), id},
                                             {QStringLiteral("type"), QStringLiteral("camera")},
                                             {QStringLiteral("label"), QStringLiteral("Lobby")}});
}

} // namespace

class TestCameraObjectWidget : public QObject {
    Q_OBJECT
private:
    FakeGateway m_gateway;
    GatewayTestContext m_test;
    std::unique_ptr<GatewayClient> m_client;

    // The widget is resized and shown because it holds a player only while visible.
    std::unique_ptr<CameraObjectWidget> shownCamera(const QString &id, GatewayClient *client)
    {
        auto camera = std::make_unique<CameraObjectWidget>(cameraObject(id), client, false, false, 1);
        camera->resize(320, 180);
        camera->show();
        return camera;
    }

private Q_SLOTS:
    void initTestCase()
    {
        initAppResources();
        m_client = std::make_unique<GatewayClient>(localSettings(m_gateway.baseUrl()), m_test.context());
    }

    void cleanup()
    {
        // Waits up to 10 s for pooled work from this test's players to end.
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    void playsTheStreamAndReconnectsWithGrowingDelay()
    {
        RtspServer server(QStringLiteral("tamsorel-lobby-cam"));
        QVERIFY2(server.start(), "the RTSP test server did not start");
        auto camera = shownCamera(QStringLiteral("Lobby Cam"), m_client.get());
        QTRY_COMPARE_WITH_TIMEOUT(camera->state(), CameraState::Connected, 15000);
        QSignalSpy frames(camera.get(), &CameraObjectWidget::frameShown);
        // At least five frames show the stream keeps playing, not just a first picture.
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 5, 5000);

        // SMPTE bars: the second bar is yellow, the third cyan.
        const QImage picture = camera->grab().toImage();
        // With 320 px across seven bars, 1.5/7 of the width (x 68) is the middle of the second bar
        // and 2.5/7 (x 114) the middle of the third.
        const QColor yellow = picture.pixelColor(int(320 * 1.5 / 7), 40);
        const QColor cyan = picture.pixelColor(int(320 * 2.5 / 7), 40);
        QVERIFY2(yellow.red() > 140 && yellow.green() > 140 && yellow.blue() < 90, qPrintable(yellow.name()));
        QVERIFY2(cyan.red() < 90 && cyan.green() > 140 && cyan.blue() > 140, qPrintable(cyan.name()));

        // The server goes away mid-stream: retries after 1 s, then 2 s.
        server.stop();
        // The player is gone while the first retry waits.
        QTRY_COMPARE_WITH_TIMEOUT(camera->detail(), QStringLiteral("Retrying in 1 seconds."), 10000);
        QCOMPARE(camera->state(), CameraState::Reconnecting);
        QVERIFY(!camera->hasPlayer());
        QTRY_COMPARE_WITH_TIMEOUT(camera->detail(), QStringLiteral("Retrying in 2 seconds."), 5000);
        // More than 1000 ms left shows the second delay really grew to 2 s.
        QVERIFY(camera->retryRemainingMs() > 1000);

        QVERIFY(server.start());
        QTRY_COMPARE_WITH_TIMEOUT(camera->state(), CameraState::Connected, 20000);
        // A successful connect resets the attempt counter.
        QCOMPARE(camera->attempts(), 0);
    }

    void hidingReleasesThePlayerWithoutLeaks()
    {
        RtspServer server(QStringLiteral("tamsorel-hall"));
        QVERIFY(server.start());
        // The baseline is taken with the server running but before any camera exists.
        const int baseline = threadCount();
        auto camera = shownCamera(QStringLiteral("hall"), m_client.get());
        QTRY_COMPARE_WITH_TIMEOUT(camera->state(), CameraState::Connected, 15000);

        camera->hide();
        QVERIFY(!camera->hasPlayer());
        // Hiding releases the player and returns the view to Connecting, ready to start again on
        // show.
        QCOMPARE(camera->state(), CameraState::Connecting);
        // A hundred show/hide cycles, each creating and releasing a player, check that nothing
        // piles up.
        for (int i = 0; i < 100; ++i) {
            camera->show();
            QVERIFY(camera->hasPlayer());
            QCoreApplication::processEvents();
            camera->hide();
            QVERIFY(!camera->hasPlayer());
        }
        QCoreApplication::processEvents();
        QCOMPARE(camera->findChildren<MpvVideoPlayer *>().size(), 0);
        // Every player's threads end once its core has shut down.
        QThreadPool::globalInstance()->waitForDone(20000);
        // Two threads above the baseline are tolerated.
        QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= baseline + 2, 10000);

        // The server may still be closing the hundred sessions just dropped,
        // so the first connect can fail and wait out a retry.
        camera->show();
        QTRY_COMPARE_WITH_TIMEOUT(camera->state(), CameraState::Connected, 40000);
    }

    void garbageFromTheServerRetries()
    {
        QTcpServer garbage;
        // This server takes the camera port, so the widget connects here.
        QVERIFY(garbage.listen(QHostAddress::LocalHost, 8554));
        connect(&garbage, &QTcpServer::newConnection, &garbage, [&garbage] {
            while (QTcpSocket *socket = garbage.nextPendingConnection()) {
                // Each connection gets a reply that is not RTSP and is closed at once.
                socket->write("HTTP/9.9 banana\r\n\r\n\x01\x02\x03 not rtsp at all\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
        auto camera = shownCamera(QStringLiteral("garbage"), m_client.get());
        // Unreadable answers lead to a scheduled retry rather than staying in Connecting.
        QTRY_COMPARE_WITH_TIMEOUT(camera->state(), CameraState::Reconnecting, 10000);
        QVERIFY(camera->detail().startsWith(QStringLiteral("Retrying in")));
    }

    void posterOnlyWhenItIsAJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::newRow("jpeg") << jpegBytes() << true;
        // Twelve bytes starting with the PNG signature must not be taken as a poster.
        QTest::newRow("png bytes") << QByteArray("\x89PNG\r\n\x1a\n0000", 12) << false;
    }
    void posterOnlyWhenItIsAJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, shown);
        // A server that accepts and stays silent keeps the view connecting.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 8554));
        // Earlier requests are cleared so the count below covers this row only.
        m_gateway.clearRequests();
        m_gateway.route("GET", "/api/cameras/porch/poster", FakeReply(200).withBody(bytes));
        auto camera = shownCamera(QStringLiteral("porch"), m_client.get());
        QTRY_COMPARE(m_gateway.requestCount("/api/cameras/porch/poster"), 1);
        // The extra 200 ms gives the fetched bytes time to be handled before hasPoster is read.
        QTest::qWait(200);
        QCOMPARE(camera->state(), CameraState::Connecting);
        QCOMPARE(camera->hasPoster(), shown);
    }

    void sameObjectAgainKeepsThePlayer()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 8554));
        auto camera = shownCamera(QStringLiteral("porch"), m_client.get());
        MpvVideoPlayer *player = camera->findChild<MpvVideoPlayer *>();
        QVERIFY(player);
        // The same id again keeps the very same player instance.
        camera->setObject(cameraObject(QStringLiteral("porch")), 1);
        QCOMPARE(camera->findChild<MpvVideoPlayer *>(), player);
        // A different id still leaves a player after events run; the old one may linger, hence at
        // least one.
        camera->setObject(cameraObject(QStringLiteral("garage")), 1);
        QCoreApplication::processEvents();
        QVERIFY(camera->hasPlayer());
        QVERIFY(camera->findChildren<MpvVideoPlayer *>().size() >= 1);
    }

    void demoShowsThePackagedStillFullScreen()
    {
        std::unique_ptr<DemoGatewayClient> demo =
            run(DemoGatewayClient::open(m_test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
        CameraFullscreenView view(cameraObject(QStringLiteral("porch")), demo.get());
        view.resize(800, 480);
        view.show();
        QTest::qWait(300); // the fade
        // The demo camera shows a packaged still with no player, filling the whole view.
        QVERIFY(view.camera()->isDemo());
        QVERIFY(!view.camera()->hasPlayer());
        QCOMPARE(view.camera()->geometry(), QRect(0, 0, 800, 480));
        QCOMPARE(view.findChild<QWidget *>(QStringLiteral("camera-close"))->pos(), QPoint(8, 8));
        QCOMPARE(view.findChild<QWidget *>(QStringLiteral("camera-label"))->pos(), QPoint(64, 12));
        const QImage shot = view.grab().toImage();
        // The 16:9 still letterboxed: black bars above and below it.
        QCOMPARE(shot.pixelColor(400, 5), QColor(Qt::black));
        const QColor middle = shot.pixelColor(400, 240);
        // The centre must be brighter than near-black to show the still was drawn.
        QVERIFY2(middle.red() + middle.green() + middle.blue() > 60, qPrintable(middle.name()));
        // Setting TAMSOREL_CAMERA_SHOTS saves the screenshot into that folder for inspection.
        if (const QString folder = qEnvironmentVariable("TAMSOREL_CAMERA_SHOTS"); !folder.isEmpty())
            shot.save(folder + QStringLiteral("/camera_fullscreen_800x480.png"));

        QSignalSpy closing(&view, &CameraFullscreenView::closeRequested);
        QTest::mouseClick(view.findChild<QWidget *>(QStringLiteral("camera-close")), Qt::LeftButton);
        // One click on the close button emits exactly one closeRequested.
        QCOMPARE(closing.size(), 1);
    }

    void withoutAPlayableSourceItIsUnavailable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("localBaseUrl");
        QTest::addColumn<QString>("detail");
        // Local mode with an empty base URL, and cloud mode with any address, both leave no
        // playable stream.
        QTest::newRow("no local address") << int(ConnectionMode::Local) << "" << "Local gateway address is not configured.";
        QTest::newRow("cloud") << int(ConnectionMode::Cloud) << "http://192.168.1.2"
                               << "Cloud video is not supported on this panel; use the local network.";
    }
    void withoutAPlayableSourceItIsUnavailable()
    {
        QFETCH(int, mode);
        QFETCH(QString, localBaseUrl);
        QFETCH(QString, detail);
        ConnectionSettings settings = localSettings(localBaseUrl);
        settings.mode = ConnectionMode(mode);
        // Each row builds its own client so the shared one keeps its settings.
        GatewayClient client(settings, m_test.context());
        auto camera = shownCamera(QStringLiteral("porch"), &client);
        QCOMPARE(camera->state(), CameraState::Unavailable);
        QCOMPARE(camera->detail(), detail);
        QVERIFY(!camera->hasPlayer());
        // Waiting 1.5 s shows that no retry ever starts; retryRemainingMs stays -1.
        QTest::qWait(1500);
        QCOMPARE(camera->state(), CameraState::Unavailable);
        QCOMPARE(camera->retryRemainingMs(), -1);
    }
};

QTEST_MAIN(TestCameraObjectWidget)
#include "tst_camera_object_widget.moc"
