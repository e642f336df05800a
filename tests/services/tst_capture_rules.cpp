/*
 * Checks the intercom capture helpers with table-driven rows: decoding a capture's data URL into
 * bytes, the 12-hour time label, the full date shown in local time, and whether a freshly fetched
 * list of captures matches the one already shown. The data slots feed rows to the test slots of
 * the same name, and the test slots compare with QTEST against the expected column.
 */
#include "services/intercom/capture_rules.h"

#include <QJsonObject>
#include <QtTest>

using namespace tamsorel;

namespace {

// Every capture gets the same image, so two captures differ only by id, and list comparisons below
// depend on the ids alone.
IntercomCapture capture(const QString &id)
{
    return IntercomCapture::fromJson(QJsonObject{{"id", id}, {"imageDataUrl", "data:image/jpeg;base64,AAEC"}});
}

QList<IntercomCapture> captures(const QStringList &ids)
{
    QList<IntercomCapture> list;
    for (const QString &id : ids)
        list.append(capture(id));
    return list;
}

} // namespace

// Declaring the optional types as metatypes lets them serve as Qt Test column types.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestCaptureRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesDataUrls_data();
    void decodesDataUrls();
    void labelsTheTimeOnATwelveHourClock_data();
    void labelsTheTimeOnATwelveHourClock();
    void writesTheFullDateInLocalTime();
    void tellsTheSameListFromAChangedOne_data();
    void tellsTheSameListFromAChangedOne();
};

void TestCaptureRules::decodesDataUrls_data()
{
    // Only the text after the first comma is decoded as Base64. An empty payload yields empty
    // bytes rather than nothing, while a missing comma, invalid Base64, a second comma or a
    // missing URL all yield no value.
    QTest::addColumn<std::optional<QString>>("url");
    QTest::addColumn<std::optional<QByteArray>>("bytes");
    QTest::newRow("jpeg") << std::optional<QString>("data:image/jpeg;base64,/9j/4A==")
                          << std::optional<QByteArray>(QByteArray::fromHex("ffd8ffe0"));
    QTest::newRow("only the first comma counts")
        << std::optional<QString>("data:,QUI=") << std::optional<QByteArray>(QByteArray("AB"));
    QTest::newRow("empty payload") << std::optional<QString>("data:image/png;base64,")
                                   << std::optional<QByteArray>(QByteArray());
    QTest::newRow("no comma") << std::optional<QString>("data:image/jpeg;base64/9j/4A==")
                              << std::optional<QByteArray>();
    QTest::newRow("not Base64") << std::optional<QString>("data:image/jpeg;base64,*not*base64*")
                                << std::optional<QByteArray>();
    QTest::newRow("a comma inside the payload") << std::optional<QString>("data:,QUI=,QUI=")
                                                << std::optional<QByteArray>();
    QTest::newRow("no URL") << std::optional<QString>() << std::optional<QByteArray>();
}

void TestCaptureRules::decodesDataUrls()
{
    QFETCH(std::optional<QString>, url);
    QTEST(decodeDataUrl(url), "bytes");
}

void TestCaptureRules::labelsTheTimeOnATwelveHourClock_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("label");
    // Hour 0 is shown as 12 AM and hour 12 as 12 PM; the hour has no leading zero, while the
    // minutes always have two digits.
    QTest::newRow("just after midnight") << QTime(0, 5) << "12:05 AM";
    QTest::newRow("half past noon") << QTime(12, 30) << "12:30 PM";
    QTest::newRow("early afternoon") << QTime(13, 7) << "1:07 PM";
    QTest::newRow("morning") << QTime(9, 41) << "9:41 AM";
    QTest::newRow("last minute") << QTime(23, 59) << "11:59 PM";
}

void TestCaptureRules::labelsTheTimeOnATwelveHourClock()
{
    QFETCH(QTime, time);
    // The date is fixed; only the time changes from row to row.
    QTEST(captureTimeLabel(QDateTime(QDate(2024, 5, 7), time)), "label");
}

void TestCaptureRules::writesTheFullDateInLocalTime()
{
    // The day comes before the month: 7 May 2024 is written 07/05/2024.
    QCOMPARE(captureFullDate(QDateTime(QDate(2024, 5, 7), QTime(0, 5))), QStringLiteral("07/05/2024 12:05 AM"));
    // A time from the gateway in UTC is shown as the panel's local time.
    const QDateTime utc(QDate(2024, 12, 31), QTime(13, 7), Qt::UTC);
    // The comparison is made against the same instant converted to local time, not a fixed string,
    // so the test holds in any time zone of the machine running it.
    QCOMPARE(captureFullDate(utc), captureFullDate(utc.toLocalTime()));
    QCOMPARE(captureTimeLabel(utc), captureTimeLabel(utc.toLocalTime()));
}

void TestCaptureRules::tellsTheSameListFromAChangedOne_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<bool>("same");
    // Order counts: the same ids in another order are a changed list, and two empty lists are the
    // same.
    const QStringList three{"c3", "c2", "c1"};
    QTest::newRow("the same three again") << three << three << true;
    QTest::newRow("another order") << three << QStringList{"c2", "c3", "c1"} << false;
    QTest::newRow("a new one in front") << three << QStringList{"c4", "c3", "c2", "c1"} << false;
    QTest::newRow("one gone") << three << QStringList{"c3", "c2"} << false;
    QTest::newRow("nothing then something") << QStringList() << QStringList{"c1"} << false;
    QTest::newRow("nothing twice") << QStringList() << QStringList() << true;
}

void TestCaptureRules::tellsTheSameListFromAChangedOne()
{
    QFETCH(QStringList, shown);
    QFETCH(QStringList, fetched);
    QTEST(sameCaptureList(captures(shown), captures(fetched)), "same");
}

QTEST_GUILESS_MAIN(TestCaptureRules)
#include "tst_capture_rules.moc"
