/*
 * Checks the tree layout of network devices and the text helpers of the network page.
 * computeNetworkLayout is fed id/parent pairs and judged on pixel positions: columns 104 wide
 * inside a 12-pixel margin on each side, rows 112 apart starting at 34, and each parent centred
 * between its first and last child. The helpers in the anonymous namespace build inputs: pairs for
 * the layout, statusOf and node for the JSON a NetworkStatus is parsed from. The other slots cover
 * diagram nodes hung under an Internet node, the ordered row list, and the formatting of
 * durations, times, reply times, events and detail rows.
 */
#include "services/facility/network_format.h"
#include "services/facility/network_layout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <chrono>

using namespace tamsorel;

namespace {

// An empty parent string becomes std::nullopt, so the test rows mark roots with "".
QList<NetworkLayoutInput> pairs(const QList<QPair<QString, QString>> &list)
{
    QList<NetworkLayoutInput> nodes;
    for (const auto &[id, parent] : list)
        nodes.append({id, parent.isEmpty() ? std::nullopt : std::optional<QString>(parent)});
    return nodes;
}

// Only the internet state varies per call; enabled and severity are fixed so that the parsed
// status always carries a node list.
NetworkStatus statusOf(const QJsonArray &nodes, const QString &internet = QStringLiteral("up"))
{
    return NetworkStatus::fromJson(QJsonObject{{"enabled", true}, {"severity", "ok"},
        {"internet", QJsonObject{{"state", internet}}}, {"nodes", nodes}});
}

// The name is the upper-cased id, so labels are predictable. parentId is only written when a
// parent is given, so the default leaves the node with no parent at all, while a string (even an
// empty one) is kept as is.
QJsonObject node(const QString &id, const QJsonValue &parent = QJsonValue::Null)
{
    QJsonObject json{{"id", id}, {"name", id.toUpper()}, {"type", "switch"}, {"state", "up"}};
    if (!parent.isNull())
        json.insert("parentId", parent);
    return json;
}

} // namespace

class TestNetworkLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centresAParentOverItsChildren();
    void placesADeepChainWithoutRecursion();
    void spreadsAWideStar();
    void placesNodesOfACycleAfterTheRoots();
    void toleratesHostileParentLinks();
    void hangsDevicesUnderTheInternet();
    void listsEveryDeviceOnce();
    void formatsDurations_data();
    void formatsDurations();
    void formatsTimes_data();
    void formatsTimes();
    void formatsReplyTimes_data();
    void formatsReplyTimes();
    void describesEvents_data();
    void describesEvents();
    void listsOnlyTheDetailsThatApply();
};

void TestNetworkLayout::centresAParentOverItsChildren()
{
    // Three children in one row: x = 12 + 52 + 104·k gives 64, 168 and 272. r sits halfway, (64 +
    // 272) / 2 = 168. Width is 12 + 3·104 + 12 = 336, and two rows give 112 + 108 = 220.
    const NetworkLayout layout = computeNetworkLayout(pairs({{"r", ""}, {"a", "r"}, {"b", "r"}, {"c", "r"}}));
    QCOMPARE(layout.positions.value("a"), QPointF(64, 146));
    QCOMPARE(layout.positions.value("b"), QPointF(168, 146));
    QCOMPARE(layout.positions.value("c"), QPointF(272, 146));
    QCOMPARE(layout.positions.value("r"), QPointF(168, 34));
    QCOMPARE(layout.width, 336.0);
    QCOMPARE(layout.height, 220.0);
    QCOMPARE(layout.children.value("r"), (QStringList{"a", "b", "c"}));
}

void TestNetworkLayout::placesADeepChainWithoutRecursion()
{
    // A 10000-deep parent chain, deep enough that a layout recursing once per level could exhaust
    // the stack.
    QList<QPair<QString, QString>> chain{{"n0", ""}};
    for (int i = 1; i < 10000; ++i)
        chain.append({QStringLiteral("n%1").arg(i), QStringLiteral("n%1").arg(i - 1)});
    const NetworkLayout layout = computeNetworkLayout(pairs(chain));
    QCOMPARE(layout.positions.size(), 10000);
    // Row 9999 lies at 9999·112 + 34. The single column keeps every x at 64 and the width at 12 +
    // 104 + 12 = 128.
    QCOMPARE(layout.positions.value("n9999"), QPointF(64, 9999 * 112 + 34));
    QCOMPARE(layout.positions.value("n0").x(), 64.0);
    QCOMPARE(layout.width, 128.0);
    QCOMPARE(layout.height, 9999 * 112 + 108.0);
}

void TestNetworkLayout::spreadsAWideStar()
{
    // One hub with 500 leaves, so all the leaves share one row.
    QList<QPair<QString, QString>> star{{"hub", ""}};
    for (int i = 0; i < 500; ++i)
        star.append({QStringLiteral("leaf%1").arg(i), "hub"});
    const NetworkLayout layout = computeNetworkLayout(pairs(star));
    QCOMPARE(layout.positions.size(), 501);
    // 500 columns of 104 plus the 12-pixel margin on each side.
    QCOMPARE(layout.width, 500 * 104 + 24.0);
    QCOMPARE(layout.positions.value("leaf499").x(), 12 + 499 * 104 + 52.0);
    // The hub is centred between leaf0 at 64 and leaf499 at 12 + 499·104 + 52.
    QCOMPARE(layout.positions.value("hub").x(), (64 + 12 + 499 * 104 + 52) / 2.0);
    QCOMPARE(layout.height, 220.0);
}

void TestNetworkLayout::placesNodesOfACycleAfterTheRoots()
{
    // a and b only point at each other, so neither is a root. r takes column 0, and the cycle is
    // opened at a, the first of them in input order, in the next column.
    const NetworkLayout layout = computeNetworkLayout(pairs({{"a", "b"}, {"b", "a"}, {"r", ""}}));
    QCOMPARE(layout.positions.size(), 3);
    QCOMPARE(layout.positions.value("r"), QPointF(64, 34));
    // The first of the cycle at the top, the other right below it.
    QCOMPARE(layout.positions.value("a"), QPointF(168, 34));
    QCOMPARE(layout.positions.value("b"), QPointF(168, 146));
    // Two columns, r's and the cycle's.
    QCOMPARE(layout.width, 12 + 104 + 104 + 12.0);

    // A longer loop: every node once, the loop opened at its first node.
    const NetworkLayout ring = computeNetworkLayout(pairs({{"x", "z"}, {"y", "x"}, {"z", "y"}}));
    // Each node of the ring is placed once, one row apart: 34, 146, 258.
    QCOMPARE(ring.positions.size(), 3);
    QCOMPARE(ring.positions.value("x").y(), 34.0);
    QCOMPARE(ring.positions.value("y").y(), 146.0);
    QCOMPARE(ring.positions.value("z").y(), 258.0);
}

void TestNetworkLayout::toleratesHostileParentLinks()
{
    // Itself as parent, a parent nobody has, a repeated id: all roots or
    // placed once, nothing lost and nothing twice.
    const NetworkLayout layout =
        computeNetworkLayout(pairs({{"a", "a"}, {"b", "ghost"}, {"c", "a"}, {"a", "c"}, {"d", "c"}}));
    // Five entries but only four distinct ids, because "a" appears twice.
    QCOMPARE(layout.positions.size(), 4);
    QCOMPARE(layout.positions.value("a").y(), 34.0);
    QCOMPARE(layout.positions.value("b").y(), 34.0);
    QCOMPARE(layout.positions.value("c").y(), 146.0);
    QCOMPARE(layout.positions.value("d").y(), 258.0);

    QList<QPair<QString, QString>> big;
    for (int i = 0; i < 10000; ++i)
        big.append({QStringLiteral("n%1").arg(i % 7000), QStringLiteral("n%1").arg((i * 7919) % 10000)});
    const NetworkLayout hostile = computeNetworkLayout(pairs(big));
    QCOMPARE(hostile.positions.size(), 7000);
}

void TestNetworkLayout::hangsDevicesUnderTheInternet()
{
    // r, self (its own parent) and lost (an unknown parent) all end up under the Internet node.
    // The last entry has a numeric id and an empty parent, and its label falls back to its ip.
    const NetworkStatus status = statusOf({node("r"), node("s", "r"), node("self", "self"), node("lost", "nobody"),
        QJsonObject{{"id", 42}, {"ip", "10.0.0.9"}, {"parentId", ""}}});
    const QList<NetworkDiagramNode> nodes = networkDiagramNodes(status);
    // Five devices plus the Internet node, which comes first.
    QCOMPARE(nodes.size(), 6);
    QCOMPARE(nodes.first().id, QStringLiteral("internet"));
    QCOMPARE(nodes.first().label, QStringLiteral("Internet"));
    QCOMPARE(nodes.at(1).parentId, std::optional<QString>("internet"));
    QCOMPARE(nodes.at(2).parentId, std::optional<QString>("r"));
    QCOMPARE(nodes.at(3).parentId, std::optional<QString>("internet"));
    QCOMPARE(nodes.at(4).parentId, std::optional<QString>("internet"));
    QCOMPARE(nodes.at(5).label, QStringLiteral("10.0.0.9"));

    // With the internet unmonitored there is no Internet node, so only the two devices come back
    // and the self-parented x is left with no parent.
    const QList<NetworkDiagramNode> unwatched = networkDiagramNodes(statusOf({node("r"), node("x", "x")}, "unmonitored"));
    QCOMPARE(unwatched.size(), 2);
    QCOMPARE(unwatched.at(1).parentId, std::nullopt);
}

void TestNetworkLayout::listsEveryDeviceOnce()
{
    // Indices 0..5. r appears twice, at 1 as a root and at 5 as a child of c, and a and b form a
    // cycle.
    const NetworkStatus status =
        statusOf({node("s", "r"), node("r"), node("c", "s"), node("a", "b"), node("b", "a"), node("r", "c")});
    const QList<NetworkRow> rows = orderedNetworkRows(status.nodes());
    QStringList order;
    QList<int> depths;
    for (const NetworkRow &row : rows) {
        // The index is appended to tell the two r rows apart.
        order.append(status.nodes().at(row.index).id() + QString::number(row.index));
        depths.append(row.depth);
    }
    // The chain r1 → s0 → c2 is followed by the second r under c at depth 3, listed once and not
    // expanded into a loop. The cycle follows at depth 0, opened at a.
    QCOMPARE(order, (QStringList{"r1", "s0", "c2", "r5", "a3", "b4"}));
    QCOMPARE(depths, (QList<int>{0, 1, 2, 3, 0, 1}));
}

void TestNetworkLayout::formatsDurations_data()
{
    // At most the two largest units are shown, and smaller ones are dropped: 779 s gives "12 min",
    // 3725 s gives "1 h 2 min" with 5 s lost, and 3 d 59 s gives "3 d".
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("59 s") << qint64(59) << "59 s";
    QTest::newRow("minutes") << qint64(12 * 60 + 59) << "12 min";
    QTest::newRow("whole hour") << qint64(3600) << "1 h";
    QTest::newRow("hour and minutes") << qint64(3725) << "1 h 2 min";
    QTest::newRow("day and hour") << qint64(90000) << "1 d 1 h";
    QTest::newRow("whole days") << qint64(3 * 86400 + 59) << "3 d";
}

void TestNetworkLayout::formatsDurations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatNetworkDuration(std::chrono::seconds(seconds)), text);
}

void TestNetworkLayout::formatsTimes_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");
    const QDateTime now(QDate(2026, 3, 14), QTime(16, 20));
    // The same calendar day as now reads "Today". Any other day, even yesterday, shows the day and
    // month.
    QTest::newRow("today") << QDateTime(QDate(2026, 3, 14), QTime(7, 5)) << "Today 07:05";
    QTest::newRow("yesterday") << QDateTime(QDate(2026, 3, 13), QTime(23, 59)) << "13 Mar 23:59";
    QTest::newRow("new year") << QDateTime(QDate(2025, 1, 2), QTime(0, 0)) << "02 Jan 00:00";
    QTest::newRow("invalid") << QDateTime() << "--";
}

void TestNetworkLayout::formatsTimes()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    // A fixed now keeps the "Today" row independent of the wall clock.
    const QDateTime now(QDate(2026, 3, 14), QTime(16, 20));
    QCOMPARE(formatNetworkTime(time, now), text);
    // A missing time renders like an invalid one.
    QCOMPARE(formatNetworkTime(std::nullopt, now), QStringLiteral("--"));
}

void TestNetworkLayout::formatsReplyTimes_data()
{
    QTest::addColumn<double>("ms");
    QTest::addColumn<QString>("text");
    // Below 10 ms one decimal is kept, and from 10 up the value is rounded to whole ms: 12.7 gives
    // 13. Zero still shows its decimal.
    QTest::newRow("below ten") << 3.456 << "3.5 ms";
    QTest::newRow("above ten") << 12.7 << "13 ms";
    QTest::newRow("zero") << 0.0 << "0.0 ms";
}

void TestNetworkLayout::formatsReplyTimes()
{
    QFETCH(double, ms);
    QFETCH(QString, text);
    QCOMPARE(formatNetworkLatency(ms), text);
}

void TestNetworkLayout::describesEvents_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("text");
    // downMs 420000 is 420 s, which formats as 7 min.
    QTest::newRow("back after") << QJsonObject{{"name", "Router"}, {"event", "up"}, {"downMs", 420000}}
                                << "Router is back after 7 min";
    QTest::newRow("back") << QJsonObject{{"name", "Router"}, {"event", "up"}} << "Router is back";
    // Without a name the node id is used.
    QTest::newRow("unreachable") << QJsonObject{{"nodeId", "c2"}, {"event", "unreachable"}} << "c2 cannot be reached";
    // With no event field the event reads as going down.
    QTest::newRow("down by default") << QJsonObject{{"name", "Switch 2"}} << "Switch 2 went down";
}

void TestNetworkLayout::describesEvents()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, text);
    QCOMPARE(networkEventText(NetworkEvent::fromJson(json)), text);
}

void TestNetworkLayout::listsOnlyTheDetailsThatApply()
{
    const QDateTime now = QDateTime::currentDateTime();
    // since is now, written in UTC ISO form. The node has ip, mac, port and latency, so all six
    // detail rows apply, and rows 2 and 3 are not asserted here.
    const NetworkNodeStatus up = NetworkNodeStatus::fromJson(QJsonObject{{"id", "c1"}, {"ip", "10.0.0.5"},
        {"mac", "aa:bb"}, {"state", "up"}, {"port", 554}, {"latencyMs", 3.456},
        {"since", now.toUTC().toString(Qt::ISODate)}});
    const auto rows = networkNodeDetails(up, now);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.at(0), (QPair<QString, QString>("State", "Online")));
    QCOMPARE(rows.at(1).first, QStringLiteral("Online since"));
    QCOMPARE(rows.at(4), (QPair<QString, QString>("Checked with", "TCP port 554")));
    QCOMPARE(rows.at(5), (QPair<QString, QString>("Reply time", "3.5 ms")));

    const NetworkNodeStatus inferred = NetworkNodeStatus::fromJson(QJsonObject{{"id", "sw"}, {"state", "down"},
        {"inferred", true}, {"unreachableCount", 3}, {"latencyMs", 2}});
    // An inferred down node gets three rows: its state, how many nodes it cuts off, and a note.
    // Its reply time is not listed although latencyMs is set.
    const auto inferredRows = networkNodeDetails(inferred, now);
    QCOMPARE(inferredRows.size(), 3);
    QCOMPARE(inferredRows.at(0).second, QStringLiteral("Offline"));
    QCOMPARE(inferredRows.at(1), (QPair<QString, QString>("Cannot be reached because of it", "3")));
    QCOMPARE(inferredRows.at(2).first, QStringLiteral("Note"));

    // internetAsNode turns the internet part of the status into a node that networkNodeDetails can
    // describe.
    const NetworkStatus status = NetworkStatus::fromJson(
        QJsonObject{{"internet", QJsonObject{{"state", "up"}, {"latencyMs", 8.4}}}});
    const auto internetRows = networkNodeDetails(internetAsNode(status), now);
    // Only the state and the reply time apply to the internet node.
    QCOMPARE(internetRows.size(), 2);
    QCOMPARE(internetRows.at(1), (QPair<QString, QString>("Reply time", "8.4 ms")));
}

QTEST_GUILESS_MAIN(TestNetworkLayout)
#include "tst_network_layout.moc"
