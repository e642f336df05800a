/*
 * Tests AcUnitConfig: address() formats a group and a two-digit unit number as "G-UU", clamping
 * the group to 1–4 and the unit to 0–15 and truncating fractions. listFromProject reads
 * systemFunctions.ac-manager.units and fills in a missing id or name from the entry's position.
 */
#include "models/ac_unit_config.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

class TestAcUnitConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
    void listFromProject();
};

void TestAcUnitConfig::address_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("address");
    QTest::newRow("defaults") << QByteArray("{}") << "1-00";
    QTest::newRow("group 2, unit 5") << QByteArray(R"({"group": 2, "unitInGroup": 5})") << "2-05";
    QTest::newRow("two-digit unit") << QByteArray(R"({"group": 3, "unitInGroup": 12})") << "3-12";
    // Group 7 is clamped to 4 and unit −3 to 0, giving "4-00".
    QTest::newRow("clamped into range") << QByteArray(R"({"group": 7, "unitInGroup": -3})") << "4-00";
    QTest::newRow("clamped from below and above") << QByteArray(R"({"group": 0, "unitInGroup": 99})") << "1-15";
    // 2.9 truncates to 2 and 4.5 to 4, giving "2-04".
    QTest::newRow("reals truncated") << QByteArray(R"({"group": 2.9, "unitInGroup": 4.5})") << "2-04";
}

void TestAcUnitConfig::address()
{
    QFETCH(QByteArray, entry);
    // The second argument is the entry's position in the list; 0 is used for a lone entry.
    QTEST(AcUnitConfig::fromJson(jsonObject(entry.constData()), 0).address(), "address");
}

void TestAcUnitConfig::listFromProject()
{
    const QList<AcUnitConfig> units = AcUnitConfig::listFromProject(jsonObject(R"({"systemFunctions": {"ac-manager": {"units": [
        {"id": "living", "name": "Living room", "location": "Ground floor"}, {}]}}})"));
    QCOMPARE(units.size(), 2);
    QCOMPARE(units.at(0).id(), QStringLiteral("living"));
    QCOMPARE(units.at(0).location(), QStringLiteral("Ground floor"));
    // For the second entry (index 1), the generated id uses the zero-based index, "ac-unit-1",
    // while the name counts from one, "AC Unit-2".
    QCOMPARE(units.at(1).id(), QStringLiteral("ac-unit-1"));
    QCOMPARE(units.at(1).name(), QStringLiteral("AC Unit-2"));
    QCOMPARE(units.at(1).location(), QString());
    // An ac-manager object without a units array gives an empty list.
    QVERIFY(AcUnitConfig::listFromProject(jsonObject(R"({"systemFunctions": {"ac-manager": {}}})")).isEmpty());
}

QTEST_GUILESS_MAIN(TestAcUnitConfig)
#include "tst_ac_unit_config.moc"
