/*
 * Checks KnxSnapshotValues, which reads a snapshot's "knxValues" object keyed by group address,
 * where each entry is an object holding "value". number() yields a value only for a JSON number.
 * flag() is true for boolean true or a non-zero number. Any malformed level gives nothing rather
 * than an error. readAddress chooses between a feedback address and a fallback address.
 */
#include "services/actions/knx_snapshot_values.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

// The optional<double> column and QFETCH need this metatype registration.
Q_DECLARE_METATYPE(std::optional<double>)

class TestKnxSnapshotValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOnlyWhatIsThere_data();
    void readsOnlyWhatIsThere();
    void feedbackAddressComesFirst();
};

void TestKnxSnapshotValues::readsOnlyWhatIsThere_data()
{
    QTest::addColumn<QByteArray>("snapshot");
    QTest::addColumn<QString>("address");
    QTest::addColumn<std::optional<double>>("number");
    QTest::addColumn<bool>("flag");
    const std::optional<double> none;
    QTest::newRow("number") << QByteArray(R"({"knxValues": {"1/1/1": {"value": 21.5}}})") << "1/1/1"
                            << std::optional<double>(21.5) << true;
    // A numeric zero is returned as 0, and its flag is false.
    QTest::newRow("zero") << QByteArray(R"({"knxValues": {"1/1/1": {"value": 0}}})") << "1/1/1"
                          << std::optional<double>(0) << false;
    // A boolean gives no number but sets the flag. Numeric text sets neither.
    QTest::newRow("boolean") << QByteArray(R"({"knxValues": {"1/1/1": {"value": true}}})") << "1/1/1" << none << true;
    QTest::newRow("number as text") << QByteArray(R"({"knxValues": {"1/1/1": {"value": "21"}}})") << "1/1/1" << none
                                    << false;
    QTest::newRow("null value") << QByteArray(R"({"knxValues": {"1/1/1": {"value": null}}})") << "1/1/1" << none
                                << false;
    // An entry that is not an object, knxValues that is not an object, or a missing knxValues all
    // read as absent.
    QTest::newRow("entry not a map") << QByteArray(R"({"knxValues": {"1/1/1": 21}})") << "1/1/1" << none << false;
    QTest::newRow("values not a map") << QByteArray(R"({"knxValues": [1, 2]})") << "1/1/1" << none << false;
    QTest::newRow("no values") << QByteArray(R"({})") << "1/1/1" << none << false;
    QTest::newRow("other address") << QByteArray(R"({"knxValues": {"1/1/2": {"value": 1}}})") << "1/1/1" << none
                                   << false;
    // An empty address finds nothing, even though the snapshot has an entry under the empty key.
    QTest::newRow("empty address") << QByteArray(R"({"knxValues": {"": {"value": 1}}})") << "" << none << false;
}

void TestKnxSnapshotValues::readsOnlyWhatIsThere()
{
    QFETCH(QByteArray, snapshot);
    QFETCH(QString, address);
    QFETCH(std::optional<double>, number);
    QFETCH(bool, flag);
    const KnxSnapshotValues values(QJsonDocument::fromJson(snapshot).object());
    QCOMPARE(values.number(address), number);
    QCOMPARE(values.flag(address), flag);
}

void TestKnxSnapshotValues::feedbackAddressComesFirst()
{
    // The feedback address in the first argument wins. An empty one falls through to the second,
    // and when both are absent the result is a null QString.
    QCOMPARE(KnxSnapshotValues::readAddress(QStringLiteral("1/1/101"), QStringLiteral("1/1/1")), QStringLiteral("1/1/101"));
    QCOMPARE(KnxSnapshotValues::readAddress(QStringLiteral(""), QStringLiteral("1/1/1")), QStringLiteral("1/1/1"));
    QCOMPARE(KnxSnapshotValues::readAddress(std::nullopt, std::nullopt), QString());
}

QTEST_GUILESS_MAIN(TestKnxSnapshotValues)
#include "tst_knx_snapshot_values.moc"
