/*
 * Tests reading the gateway's network status document into a NetworkStatus, with its internet link
 * and a list of NetworkNodeStatus entries. An empty document equals NetworkStatus::notInstalled(),
 * and every node key has a default. Times are kept only when they are ISO text and come back in
 * local time. Ids of any JSON type become text and counts are truncated. A node's display name
 * falls back from name to IP address to id. Keys of the wrong type throw AnswerFormatError with a
 * path to the key.
 */
#include "models/answer_reading.h"
#include "models/network_status.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

// Lets QTest hold an optional text in a data column for the parent id rows.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Text that is not a JSON object gives an empty object, which reads as an empty document.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestNetworkStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDocumentIsAnUnmonitoredNetwork();
    void readsTheDocument();
    void readsNodeDefaults();
    void keepsAnyIdAsText_data();
    void keepsAnyIdAsText();
    void takesOnlyNonEmptyTextAsParent_data();
    void takesOnlyNonEmptyTextAsParent();
    void truncatesCounts();
    void readsOnlyIsoTextsAsTimes_data();
    void readsOnlyIsoTextsAsTimes();
    void namesNodesByNameThenIpThenId_data();
    void namesNodesByNameThenIpThenId();
    void refusesKeysOfTheWrongType_data();
    void refusesKeysOfTheWrongType();
};

void TestNetworkStatus::emptyDocumentIsAnUnmonitoredNetwork()
{
    // With no keys the network counts as not monitored: enabled is false, severity is unknown and
    // the internet state is unmonitored.
    const NetworkStatus status = NetworkStatus::fromJson({});
    QCOMPARE(status.enabled(), false);
    QCOMPARE(status.severity(), QStringLiteral("unknown"));
    QCOMPARE(status.summary(), QString());
    QCOMPARE(status.internetState(), QStringLiteral("unmonitored"));
    QCOMPARE(status.internetLatencyMs(), std::nullopt);
    QCOMPARE(status.internetSince(), std::nullopt);
    QVERIFY(status.nodes().isEmpty());
    // QCOMPARE on whole values uses the == of NetworkStatus. The empty document must match the
    // not-installed value in every field.
    QCOMPARE(status, NetworkStatus::notInstalled());
}

void TestNetworkStatus::readsTheDocument()
{
    // The second node has no name or IP address. It carries only the fields checked below.
    const NetworkStatus status = NetworkStatus::fromJson(object(R"({
        "enabled": true, "severity": "warning", "summary": "1 of 3 devices offline",
        "internet": {"state": "up", "latencyMs": 18.4, "since": "2024-05-07T08:00:00Z"},
        "nodes": [
            {"id": "router", "name": "Router", "type": "router", "ip": "192.168.1.1", "state": "up"},
            {"id": "cam-1", "parentId": "router", "type": "camera", "state": "down", "port": 554}
        ]})"));
    QCOMPARE(status.enabled(), true);
    QCOMPARE(status.severity(), QStringLiteral("warning"));
    QCOMPARE(status.summary(), QStringLiteral("1 of 3 devices offline"));
    QCOMPARE(status.internetState(), QStringLiteral("up"));
    // latencyMs is read as a real number, so 18.4 is kept as it stands.
    QCOMPARE(status.internetLatencyMs(), 18.4);
    // A time ending in Z is a UTC moment, and the reader returns it converted to local time.
    QCOMPARE(status.internetSince(), QDateTime(QDate(2024, 5, 7), QTime(8, 0), Qt::UTC).toLocalTime());
    QCOMPARE(status.nodes().size(), 2);
    QCOMPARE(status.nodes().at(1).id(), QStringLiteral("cam-1"));
    QCOMPARE(status.nodes().at(1).parentId(), QStringLiteral("router"));
    QCOMPARE(status.nodes().at(1).port(), 554);
}

void TestNetworkStatus::readsNodeDefaults()
{
    const NetworkNodeStatus node = NetworkNodeStatus::fromJson({});
    QCOMPARE(node.id(), QString());
    QCOMPARE(node.name(), QString());
    // A node with no keys has type "other" and state "unknown". Its parent, latency and times are
    // all absent.
    QCOMPARE(node.type(), QStringLiteral("other"));
    QCOMPARE(node.ip(), QString());
    QCOMPARE(node.mac(), QString());
    QCOMPARE(node.parentId(), std::nullopt);
    QCOMPARE(node.port(), 0);
    QCOMPARE(node.state(), QStringLiteral("unknown"));
    QCOMPARE(node.inferred(), false);
    QCOMPARE(node.latencyMs(), std::nullopt);
    QCOMPARE(node.since(), std::nullopt);
    QCOMPARE(node.lastChecked(), std::nullopt);
    QCOMPARE(node.unreachableCount(), 0);
}

void TestNetworkStatus::keepsAnyIdAsText_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QJsonValue(QStringLiteral("ap-2")) << "ap-2";
    // Any non-null JSON value becomes text: 12 gives "12" and true gives "true". Null gives empty
    // text.
    QTest::newRow("whole number") << QJsonValue(12) << "12";
    QTest::newRow("boolean") << QJsonValue(true) << "true";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
}

void TestNetworkStatus::keepsAnyIdAsText()
{
    QFETCH(QJsonValue, id);
    QTEST(NetworkNodeStatus::fromJson({{"id", id}}).id(), "expected");
}

void TestNetworkStatus::takesOnlyNonEmptyTextAsParent_data()
{
    QTest::addColumn<QJsonValue>("parentId");
    QTest::addColumn<std::optional<QString>>("expected");
    QTest::newRow("text") << QJsonValue(QStringLiteral("sw-1")) << std::optional<QString>(QStringLiteral("sw-1"));
    // Unlike the id, a parent id must be non-empty text. Empty text, a number or null means no
    // parent rather than an error.
    QTest::newRow("empty text") << QJsonValue(QString()) << std::optional<QString>();
    QTest::newRow("number") << QJsonValue(3) << std::optional<QString>();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << std::optional<QString>();
}

void TestNetworkStatus::takesOnlyNonEmptyTextAsParent()
{
    QFETCH(QJsonValue, parentId);
    QTEST(NetworkNodeStatus::fromJson({{"parentId", parentId}}).parentId(), "expected");
}

void TestNetworkStatus::truncatesCounts()
{
    // port 8080.9 becomes 8080 and unreachableCount 3.7 becomes 3, both by truncation.
    const NetworkNodeStatus node =
        NetworkNodeStatus::fromJson(object(R"({"port":8080.9,"unreachableCount":3.7,"inferred":true})"));
    QCOMPARE(node.port(), 8080);
    QCOMPARE(node.unreachableCount(), 3);
    QCOMPARE(node.inferred(), true);
}

void TestNetworkStatus::readsOnlyIsoTextsAsTimes_data()
{
    QTest::addColumn<QJsonValue>("time");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime eightUtc(QDate(2024, 5, 7), QTime(8, 0), Qt::UTC);
    QTest::newRow("UTC") << QJsonValue(QStringLiteral("2024-05-07T08:00:00Z")) << eightUtc.toLocalTime();
    // The +02:00 offset is applied, so 10:00 at +02:00 is 08:00 UTC. The fraction .250000 adds 250
    // ms before the value is converted to local time.
    QTest::newRow("offset and microseconds")
        << QJsonValue(QStringLiteral("2024-05-07T10:00:00.250000+02:00")) << eightUtc.addMSecs(250).toLocalTime();
    // Without an offset the text is taken as local time, so no conversion applies.
    QTest::newRow("no offset is local time")
        << QJsonValue(QStringLiteral("2024-05-07T10:00:00")) << QDateTime(QDate(2024, 5, 7), QTime(10, 0));
    QTest::newRow("not a time") << QJsonValue(QStringLiteral("yesterday")) << QDateTime();
    // Month 13, day 40 has ISO form but is no real date, so it gives no time.
    QTest::newRow("impossible date") << QJsonValue(QStringLiteral("2024-13-40T10:00:00Z")) << QDateTime();
    // An epoch number gives no time, just like non-ISO text.
    QTest::newRow("epoch number") << QJsonValue(1715068800) << QDateTime();
}

void TestNetworkStatus::readsOnlyIsoTextsAsTimes()
{
    QFETCH(QJsonValue, time);
    QFETCH(QDateTime, expected);
    const NetworkNodeStatus node = NetworkNodeStatus::fromJson({{"since", time}, {"lastChecked", time}});
    // The internet link's since key follows the same time rule as the node times.
    const NetworkStatus status = NetworkStatus::fromJson({{"internet", QJsonObject{{"since", time}}}});
    // An invalid expected value stands for "no time" and is compared against nullopt.
    const std::optional<QDateTime> wanted = expected.isValid() ? std::optional(expected) : std::nullopt;
    QCOMPARE(node.since(), wanted);
    QCOMPARE(node.lastChecked(), wanted);
    QCOMPARE(status.internetSince(), wanted);
}

void TestNetworkStatus::namesNodesByNameThenIpThenId_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("displayName");
    // The name is trimmed of blanks before it is used.
    QTest::newRow("trimmed name") << QByteArray(R"({"id":"n1","name":"  Hall camera ","ip":"10.0.0.5"})")
                                  << "Hall camera";
    // A name that is blank after trimming counts as missing, so the IP address is used.
    QTest::newRow("blank name gives the ip") << QByteArray(R"({"id":"n1","name":"   ","ip":"10.0.0.5"})")
                                             << "10.0.0.5";
    QTest::newRow("neither gives the id") << QByteArray(R"({"id":"n1"})") << "n1";
}

void TestNetworkStatus::namesNodesByNameThenIpThenId()
{
    QFETCH(QByteArray, node);
    QTEST(NetworkNodeStatus::fromJson(object(node)).displayName(), "displayName");
}

void TestNetworkStatus::refusesKeysOfTheWrongType_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("where");
    QTest::newRow("enabled as text") << QByteArray(R"({"enabled":"yes"})") << "enabled";
    // internet must be an object. Text such as "up" is refused, not read as the state.
    QTest::newRow("internet as text") << QByteArray(R"({"internet":"up"})") << "internet";
    QTest::newRow("internet latency as text") << QByteArray(R"({"internet":{"latencyMs":"12 ms"}})")
                                              << "internet.latencyMs";
    QTest::newRow("nodes as object") << QByteArray(R"({"nodes":{"id":"a"}})") << "nodes";
    // The second node is plain text, and the path reports its position as nodes[1].
    QTest::newRow("node that is not an object") << QByteArray(R"({"nodes":[{"id":"a"},"b"]})") << "nodes[1]";
    // The port accepts a real number and truncates it, but the text "80" is refused.
    QTest::newRow("node port as text") << QByteArray(R"({"nodes":[{"id":"a","port":"80"}]})") << "nodes[0].port";
}

void TestNetworkStatus::refusesKeysOfTheWrongType()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, where);
    try {
        NetworkStatus::fromJson(object(document));
        QFAIL("a key of the wrong type was accepted");
    } catch (const AnswerFormatError &error) {
        QCOMPARE(error.where(), where);
    }
}

QTEST_GUILESS_MAIN(TestNetworkStatus)
#include "tst_network_status.moc"
