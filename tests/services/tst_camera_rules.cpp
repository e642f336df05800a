/*
 * Table-driven checks of the camera helper functions: naming a media path from a camera id or
 * label, building an RTSP URL from the gateway's local address, sorting player errors into benign
 * or not, the retry delay, spotting a JPEG poster, and the state texts. Each _data slot supplies
 * rows that Qt Test feeds one by one to the slot of the same name, which calls one helper and
 * compares the result.
 */
#include "services/camera/camera_rules.h"
#include "services/gateway/connection_settings.h"

#include <QtTest>

using namespace tamsorel;

class TestCameraRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show the rules: the id is used when present, otherwise the label; text is
    // lowercased, every run of characters other than letters, digits, underscore and hyphen
    // becomes one hyphen, and edge hyphens go, e.g. "  Gate //  Cam  " gives "gate-cam". When
    // nothing is left the name is "camera". Every path starts with "tamsorel-".
    void mediaPath_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("path");
        QTest::newRow("id with spaces and sign") << "Front Door #1" << "Porch" << "tamsorel-front-door-1";
        QTest::newRow("label when the id is empty") << "" << "Garden Cam" << "tamsorel-garden-cam";
        QTest::newRow("only hyphens") << "" << "---" << "tamsorel-camera";
        QTest::newRow("nothing at all") << "" << "" << "tamsorel-camera";
        QTest::newRow("underscore and hyphen kept") << "cam_2-b" << "" << "tamsorel-cam_2-b";
        QTest::newRow("runs fold to one hyphen") << "  Gate //  Cam  " << "" << "tamsorel-gate-cam";
        QTest::newRow("non-latin letters fold") << "Kamera Ö" << "" << "tamsorel-kamera";
        QTest::newRow("id wins over label") << "c1" << "Other" << "tamsorel-c1";
    }
    void mediaPath()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, path);
        QCOMPARE(cameraMediaPath(id, label), path);
    }

    void rtspUrl_data()
    {
        // The mode column is an int because the row values are cast, and rtspUrl converts it back
        // to ConnectionMode.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("localBaseUrl");
        QTest::addColumn<QString>("url");
        // Only the host is kept from the local base URL; the gateway's port and scheme are
        // replaced by rtsp and port 8554, IPv6 literals keep their brackets, and a missing host or
        // cloud mode gives no URL.
        QTest::newRow("local host, port of the gateway dropped")
            << int(ConnectionMode::Local) << "http://192.168.1.10:8080" << "rtsp://192.168.1.10:8554/tamsorel-front-door-1";
        QTest::newRow("host name") << int(ConnectionMode::Local) << "https://gateway.lan" << "rtsp://gateway.lan:8554/tamsorel-front-door-1";
        QTest::newRow("IPv6 literal keeps brackets")
            << int(ConnectionMode::Local) << "http://[fd00::5]:80" << "rtsp://[fd00::5]:8554/tamsorel-front-door-1";
        QTest::newRow("no host") << int(ConnectionMode::Local) << "" << "";
        QTest::newRow("not a URL with a host") << int(ConnectionMode::Local) << "gateway" << "";
        QTest::newRow("cloud mode") << int(ConnectionMode::Cloud) << "http://192.168.1.10" << "";
    }
    void rtspUrl()
    {
        QFETCH(int, mode);
        QFETCH(QString, localBaseUrl);
        QFETCH(QString, url);
        ConnectionSettings settings;
        settings.mode = ConnectionMode(mode);
        settings.localBaseUrl = localBaseUrl;
        // value_or turns "no URL" into an empty string, so those rows compare against "".
        QCOMPARE(cameraRtspUrl(settings, cameraMediaPath(QStringLiteral("Front Door #1"), {})).value_or(QString()), url);
    }

    void benignErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("benign");
        // Matching is case-insensitive and looks anywhere in the message, as the "[ffmpeg]" prefix
        // and "Cannot Seek" rows show; an empty message is not benign.
        QTest::newRow("seek any case") << "Cannot Seek in this stream." << true;
        QTest::newRow("v4l2m2m") << "[ffmpeg] V4L2M2M decoder failed" << true;
        QTest::newRow("hwdec") << "Could not load hwdec interop" << true;
        QTest::newRow("cuda") << "CUDA init failed" << true;
        QTest::newRow("hw device context") << "AVHWDeviceContext: no device" << true;
        QTest::newRow("stream ended") << "The stream ended." << false;
        QTest::newRow("connection refused") << "loading failed" << false;
        QTest::newRow("empty") << "" << false;
    }
    void benignErrors()
    {
        QFETCH(QString, message);
        QFETCH(bool, benign);
        QCOMPARE(isBenignPlayerError(message), benign);
    }

    void retryDelayGrowsToTenSeconds()
    {
        // Attempts 0 and 1 both wait 1 s, attempts 2 to 9 wait their own number of seconds, and
        // from 10 on the delay stays capped at 10 s.
        const QList<int> expected{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
        for (int attempts = 0; attempts < expected.size(); ++attempts)
            QCOMPARE(cameraRetryDelaySeconds(attempts), expected[attempts]);
        QCOMPARE(cameraRetryDelaySeconds(7), 7);
        QCOMPARE(cameraRetryDelaySeconds(12), 10);
        QCOMPARE(camera_text::retryingIn(7), QStringLiteral("Retrying in 7 seconds."));
    }

    void posterMustStartAsJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("jpeg");
        // The four-byte row is accepted while a single byte is not, so a poster is judged by its
        // first bytes and needs more than one of them.
        QTest::newRow("jpeg start") << QByteArray("\xFF\xD8\xFF\xE0", 4) << true;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n", 6) << false;
        QTest::newRow("one byte") << QByteArray("\xFF", 1) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("html error page") << QByteArray("<html>") << false;
    }
    void posterMustStartAsJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, jpeg);
        QCOMPARE(isJpegPoster(bytes), jpeg);
    }

    void stateTexts()
    {
        QCOMPARE(cameraStateText(CameraState::Connecting), QStringLiteral("Connecting"));
        QCOMPARE(cameraStateText(CameraState::Connected), QStringLiteral("Connected"));
        QCOMPARE(cameraStateText(CameraState::Reconnecting), QStringLiteral("Reconnecting"));
        QCOMPARE(cameraStateText(CameraState::Unavailable), QStringLiteral("Unavailable"));
    }
};

QTEST_GUILESS_MAIN(TestCameraRules)
#include "tst_camera_rules.moc"
