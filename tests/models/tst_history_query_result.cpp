/*
 * Tests how a gateway answer to a history query becomes a HistoryQueryResult holding a list of
 * HistorySample values. Each slot builds a QJsonObject from literal JSON. It then checks the
 * fields that are read, the defaults used for missing or null keys, and that a key of the wrong
 * JSON type throws AnswerFormatError naming the path to that key.
 */
#include "models/answer_reading.h"
#include "models/history_query_result.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

namespace {

// Text that is not a JSON object yields an empty object, which the code under test then reads as
// an empty answer.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestHistoryQueryResult : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer();
    void emptyAnswerIsAnEmptyResult();
    void readsSamples_data();
    void readsSamples();
    void refusesKeysOfTheWrongType_data();
    void refusesKeysOfTheWrongType();
};

void TestHistoryQueryResult::readsTheAnswer()
{
    // The success, channelId, range and date keys are present but not checked here. They only need
    // the right type, as three rows of refusesKeysOfTheWrongType show.
    const HistoryQueryResult result = HistoryQueryResult::fromJson(object(R"({
        "success": true, "channelId": "ch-7", "range": "day", "date": "2024-05-07",
        "name": "Living room", "unit": "°C",
        "rangeStart": 1715032800000, "rangeEnd": 1715119199999.6,
        "samples": [{"t": 1715032800000, "v": 21.5}, {"t": 1715036400000, "v": 21.25}]})"));
    QCOMPARE(result.name(), QStringLiteral("Living room"));
    QCOMPARE(result.unit(), QStringLiteral("°C"));
    QCOMPARE(result.rangeStart(), Q_INT64_C(1715032800000));
    // The fractional end 1715119199999.6 comes back as 1715119199999, so the value is truncated,
    // not rounded up.
    QCOMPARE(result.rangeEnd(), Q_INT64_C(1715119199999));
    QCOMPARE(result.samples().size(), 2);
    QCOMPARE(result.samples().at(1).t(), Q_INT64_C(1715036400000));
    QCOMPARE(result.samples().at(1).v(), 21.25);
}

void TestHistoryQueryResult::emptyAnswerIsAnEmptyResult()
{
    // An empty object must not throw, because every key is optional. Texts default to empty, both
    // range bounds to 0 and the sample list to empty.
    const HistoryQueryResult result = HistoryQueryResult::fromJson({});
    QCOMPARE(result.name(), QString());
    QCOMPARE(result.unit(), QString());
    QCOMPARE(result.rangeStart(), 0);
    QCOMPARE(result.rangeEnd(), 0);
    QVERIFY(result.samples().isEmpty());
}

void TestHistoryQueryResult::readsSamples_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<qint64>("t");
    QTest::addColumn<double>("v");
    QTest::newRow("both") << QByteArray(R"({"t":1715032800000,"v":-3.5})") << Q_INT64_C(1715032800000) << -3.5;
    QTest::newRow("fractional time is truncated") << QByteArray(R"({"t":1715032800000.9,"v":1})")
                                                  << Q_INT64_C(1715032800000) << 1.0;
    // Missing and null sample keys both read as 0, so a sample at time 0 with value 0 looks the
    // same as one with no data.
    QTest::newRow("empty sample") << QByteArray("{}") << Q_INT64_C(0) << 0.0;
    QTest::newRow("nulls") << QByteArray(R"({"t":null,"v":null})") << Q_INT64_C(0) << 0.0;
}

void TestHistoryQueryResult::readsSamples()
{
    QFETCH(QByteArray, sample);
    const HistorySample read = HistorySample::fromJson(object(sample));
    QTEST(read.t(), "t");
    QTEST(read.v(), "v");
}

void TestHistoryQueryResult::refusesKeysOfTheWrongType_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("where");
    QTest::newRow("echoed channel id as number") << QByteArray(R"({"channelId":7})") << "channelId";
    QTest::newRow("echoed range as list") << QByteArray(R"({"range":["day"]})") << "range";
    QTest::newRow("echoed date as number") << QByteArray(R"({"date":20240507})") << "date";
    QTest::newRow("range start as text") << QByteArray(R"({"rangeStart":"1715032800000"})") << "rangeStart";
    QTest::newRow("samples as object") << QByteArray(R"({"samples":{"t":1}})") << "samples";
    // A path shows list positions in brackets and nested keys after a dot. The second entry, a
    // plain array, is reported as samples[1], and a text value in the first entry as samples[0].v.
    QTest::newRow("sample that is a pair") << QByteArray(R"({"samples":[{"t":1,"v":2},[3,4]]})") << "samples[1]";
    QTest::newRow("sample value as text") << QByteArray(R"({"samples":[{"t":1,"v":"2"}]})") << "samples[0].v";
}

void TestHistoryQueryResult::refusesKeysOfTheWrongType()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, where);
    try {
        HistoryQueryResult::fromJson(object(answer));
        // This line is reached only if fromJson returned normally. An exception of another type
        // escapes the catch and also fails the test.
        QFAIL("a key of the wrong type was accepted");
    } catch (const AnswerFormatError &error) {
        QCOMPARE(error.where(), where);
    }
}

QTEST_GUILESS_MAIN(TestHistoryQueryResult)
#include "tst_history_query_result.moc"
