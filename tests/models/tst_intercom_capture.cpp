/*
 * Tests reading one intercom capture entry: its id, device label, capture time and picture data
 * URL. The time and the picture are optional. A time is kept only when it is ISO text, and a bad
 * or missing time never drops the picture. A text key holding another JSON type throws
 * AnswerFormatError with a path and a full message for the user.
 */
#include "models/answer_reading.h"
#include "models/intercom_capture.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

class TestIntercomCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheCapture();
    void emptyEntryHasNoTimeAndNoPicture();
    void readsOnlyIsoTextsAsCaptureTimes_data();
    void readsOnlyIsoTextsAsCaptureTimes();
    void refusesTextsOfTheWrongType();
};

void TestIntercomCapture::readsTheCapture()
{
    const IntercomCapture capture = IntercomCapture::fromJson(QJsonDocument::fromJson(
        R"({"id":"cap-9","deviceLabel":"Front door","capturedAt":"2024-05-07T12:30:00Z",
            "imageDataUrl":"data:image/jpeg;base64,/9j/4AAQ"})").object());
    QCOMPARE(capture.id(), QStringLiteral("cap-9"));
    QCOMPARE(capture.deviceLabel(), QStringLiteral("Front door"));
    // QDateTime equality compares the moment, not the time spec. So this passes even though the
    // stored value is in local time, which the next line checks.
    QCOMPARE(capture.capturedAt(), QDateTime(QDate(2024, 5, 7), QTime(12, 30), Qt::UTC));
    QCOMPARE(capture.capturedAt()->timeSpec(), Qt::LocalTime);
    QCOMPARE(capture.imageDataUrl(), QStringLiteral("data:image/jpeg;base64,/9j/4AAQ"));
}

void TestIntercomCapture::emptyEntryHasNoTimeAndNoPicture()
{
    const IntercomCapture capture = IntercomCapture::fromJson({});
    QCOMPARE(capture.id(), QString());
    QCOMPARE(capture.deviceLabel(), QString());
    QCOMPARE(capture.capturedAt(), std::nullopt);
    QCOMPARE(capture.imageDataUrl(), std::nullopt);
}

void TestIntercomCapture::readsOnlyIsoTextsAsCaptureTimes_data()
{
    QTest::addColumn<QJsonValue>("capturedAt");
    QTest::addColumn<bool>("known");
    QTest::newRow("ISO with offset") << QJsonValue(QStringLiteral("2024-05-07T00:05:00+02:00")) << true;
    // A space in place of the T separator is still accepted as ISO. A number of epoch seconds is
    // not accepted, although it names a valid moment.
    QTest::newRow("ISO local") << QJsonValue(QStringLiteral("2024-05-07 13:07:00")) << true;
    QTest::newRow("unparseable") << QJsonValue(QStringLiteral("just now")) << false;
    QTest::newRow("epoch seconds") << QJsonValue(1715085000) << false;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
}

void TestIntercomCapture::readsOnlyIsoTextsAsCaptureTimes()
{
    QFETCH(QJsonValue, capturedAt);
    // The picture stays usable whatever the time stamp looks like.
    const IntercomCapture capture =
        IntercomCapture::fromJson({{"id", "c"}, {"capturedAt", capturedAt}, {"imageDataUrl", "data:,"}});
    QTEST(capture.capturedAt().has_value(), "known");
    QCOMPARE(capture.imageDataUrl(), QStringLiteral("data:,"));
}

void TestIntercomCapture::refusesTextsOfTheWrongType()
{
    try {
        IntercomCapture::fromJson({{"id", 17}});
        QFAIL("a numeric id was accepted");
    } catch (const AnswerFormatError &error) {
        QCOMPARE(error.where(), QStringLiteral("id"));
        // The message is a fixed prefix, then the key path, then what type was expected and what
        // type was found.
        QCOMPARE(error.message(),
                 QStringLiteral("The gateway's answer could not be read: id: expected text, found a number"));
    }
}

QTEST_GUILESS_MAIN(TestIntercomCapture)
#include "tst_intercom_capture.moc"
