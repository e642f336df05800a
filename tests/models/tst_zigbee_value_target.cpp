/*
 * Checks how ZigbeeValueTarget::mapFromProject turns a project's zigbee devices into a map from
 * value id to a device address and channel. Each test wraps a devices text in a project, reads the
 * map back, and compares its keys or targets. The rows cover device shapes that add nothing or are
 * skipped, and one value id claimed by two devices.
 */
#include "models/zigbee_value_target.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

namespace {

// Places the given zigbee section text under systemFunctions, the path mapFromProject reads.
QJsonObject projectWithDevices(const char *devices)
{
    return QJsonObject{{"systemFunctions", QJsonObject{{"zigbee", jsonObject(devices)}}}};
}

} // namespace

class TestZigbeeValueTarget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyGangGetsItsChannel();
    void devicesThatContributeNothing_data();
    void devicesThatContributeNothing();
    void laterDevicesWin();
};

void TestZigbeeValueTarget::everyGangGetsItsChannel()
{
    // One device with every kind of gang: gangs 1 and 2 come from the on/off ids, and the two
    // extra gangs follow as channels 3 and 4.
    const auto targets = ZigbeeValueTarget::mapFromProject(projectWithDevices(R"({"devices": [{"ieeeAddr": "0xA1",
        "onOffValueId": "g1", "twoGang": true, "onOff2ValueId": "g2",
        "extraGangs": [{"valueId": "g3"}, {"valueId": "g4"}]}]})"));
    QCOMPARE(targets.size(), 4);
    QCOMPARE(targets.value("g1"), ZigbeeValueTarget("0xA1", 1));
    QCOMPARE(targets.value("g2"), ZigbeeValueTarget("0xA1", 2));
    QCOMPARE(targets.value("g3"), ZigbeeValueTarget("0xA1", 3));
    QCOMPARE(targets.value("g4"), ZigbeeValueTarget("0xA1", 4));
}

void TestZigbeeValueTarget::devicesThatContributeNothing_data()
{
    QTest::addColumn<QByteArray>("zigbee");
    QTest::addColumn<QStringList>("valueIds");
    QTest::newRow("devices not a list") << QByteArray(R"({"devices": {"ieeeAddr": "x", "onOffValueId": "a"}})") << QStringList();
    QTest::newRow("no address") << QByteArray(R"({"devices": [{"onOffValueId": "a"}, {"ieeeAddr": "", "onOffValueId": "b"}]})")
                                << QStringList();
    // onOff2ValueId is ignored unless twoGang is set.
    QTest::newRow("second gang without twoGang")
        << QByteArray(R"({"devices": [{"ieeeAddr": "x", "onOffValueId": "a", "onOff2ValueId": "b"}]})") << QStringList{"a"};
    // "junk" still takes channel 3, so "c" lands on 4; the empty value id adds no key.
    QTest::newRow("extra gang that is no map keeps its position")
        << QByteArray(R"({"devices": [{"ieeeAddr": "x", "extraGangs": ["junk", {"valueId": "c"}, {"valueId": ""}]}]})")
        << QStringList{"c"};
    QTest::newRow("device entry that is no map") << QByteArray(R"({"devices": ["x", {"ieeeAddr": "y", "onOffValueId": "a"}]})")
                                                 << QStringList{"a"};
}

void TestZigbeeValueTarget::devicesThatContributeNothing()
{
    QFETCH(QByteArray, zigbee);
    QFETCH(QStringList, valueIds);
    const auto targets = ZigbeeValueTarget::mapFromProject(projectWithDevices(zigbee.constData()));
    // Keys are sorted so the comparison does not depend on the map's order.
    QStringList keys = targets.keys();
    keys.sort();
    QCOMPARE(keys, valueIds);
    if (targets.contains("c"))
        QCOMPARE(targets.value("c").channel(), 4);
}

void TestZigbeeValueTarget::laterDevicesWin()
{
    const auto targets = ZigbeeValueTarget::mapFromProject(projectWithDevices(R"({"devices": [
        {"ieeeAddr": "first", "onOffValueId": "shared"}, {"ieeeAddr": "second", "onOffValueId": "shared"}]})"));
    QCOMPARE(targets.value("shared"), ZigbeeValueTarget("second", 1));
}

QTEST_GUILESS_MAIN(TestZigbeeValueTarget)
#include "tst_zigbee_value_target.moc"
