/*
 * Checks how switch objects built from JSON are turned into press and release commands. A helper
 * fills in a default KNX switch entry and lays each row's fields over it. The result goes through
 * SmartObject::fromJson, and the plan from getSwitchCommandPlan is compared side by side against
 * an expected SwitchCommandPlan. Separate tests pin how mode text is normalised and which switch
 * objects take the press/release path.
 */
#include "models/smart_object.h"
#include "services/live/switch_command_plan.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

// Registers the plan type with the meta-type system so that plans_data can use it as a QTest data
// column and plans can QFETCH it.
Q_DECLARE_METATYPE(SwitchCommandPlan)

namespace {

// Starts from a fixed switch entry and lets each key in fields override or extend it, so a row
// lists only what differs. For example, a type of dimmer-light replaces the default switch type.
SmartObject switchObject(const QJsonObject &fields)
{
    QJsonObject entry{{QStringLiteral("id"), QStringLiteral("sw-1")},
                      {QStringLiteral("type"), QStringLiteral("switch")},
                      {QStringLiteral("protocol"), QStringLiteral("KNX")},
                      {QStringLiteral("groupAddress"), QStringLiteral("1/1/1")}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        entry.insert(it.key(), it.value());
    return SmartObject::fromJson(entry);
}

// A one-bit command: the given boolean with dpt text 1.001. The rows expect this for plain on/off
// modes and for value modes with a 1 bit type or no type.
SwitchCommand bit(bool on)
{
    return {QJsonValue(on), QStringLiteral("1.001")};
}

} // namespace

class TestSwitchCommandPlan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalizesModes_data();
    void normalizesModes();
    void plans_data();
    void plans();
    void pressReleaseOnlyForPlainSwitches();
};

void TestSwitchCommandPlan::normalizesModes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("known") << "on-press-off-release" << "on-press-off-release";
    // Rows expect the text to be trimmed and lower-cased before lookup. Any unrecognised or empty
    // mode is expected to fall back to on-off-normal-open.
    QTest::newRow("case and blanks") << " Value-On-Release " << "value-on-release";
    QTest::newRow("unknown") << "toggle" << "on-off-normal-open";
    QTest::newRow("empty") << "" << "on-off-normal-open";
}

void TestSwitchCommandPlan::normalizesModes()
{
    QFETCH(QString, mode);
    QTEST(normalizeSwitchMode(mode), "expected");
}

void TestSwitchCommandPlan::plans_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<SwitchCommandPlan>("expected");

    // Builds one row's fields by putting the mode under switchingType and merging it into more.
    // Because more is taken by value, each call works on its own copy.
    const auto mode = [](const char *name, QJsonObject more = {}) {
        more.insert(QStringLiteral("switchingType"), QString::fromLatin1(name));
        return more;
    };
    QTest::newRow("off-on-press") << mode("off-on-press") << SwitchCommandPlan{bit(false), std::nullopt};
    QTest::newRow("off-on-press-on-release") << mode("off-on-press-on-release") << SwitchCommandPlan{bit(false), bit(true)};
    QTest::newRow("on-press") << mode("on-press") << SwitchCommandPlan{bit(true), std::nullopt};
    QTest::newRow("on-press-off-release") << mode("on-press-off-release") << SwitchCommandPlan{bit(true), bit(false)};
    // Both normal on-off modes, an unknown mode and a missing mode are all expected to give an
    // empty plan, with neither press nor release set.
    QTest::newRow("normal open") << mode("on-off-normal-open") << SwitchCommandPlan{};
    QTest::newRow("normal closed") << mode("on-off-normal-closed") << SwitchCommandPlan{};
    QTest::newRow("unknown mode") << mode("flip-flop") << SwitchCommandPlan{};
    QTest::newRow("no mode") << QJsonObject{} << SwitchCommandPlan{};

    // Adds knxDataType next to the mode. The rows below expect the type text to choose the dpt,
    // and a false value for non-bit types when there is no displayValue.
    const auto typed = [&](const char *name, const char *type) {
        return mode(name, {{QStringLiteral("knxDataType"), QString::fromLatin1(type)}});
    };
    QTest::newRow("value: 1 bit sends true") << typed("value-on-press", "1 bit") << SwitchCommandPlan{bit(true), std::nullopt};
    QTest::newRow("value: 2 byte float sends false")
        << typed("value-on-press", "2 byte float") << SwitchCommandPlan{SwitchCommand{false, QStringLiteral("9.001")}, std::nullopt};
    QTest::newRow("value: 1 byte sends false")
        << typed("value-on-press", "1 byte") << SwitchCommandPlan{SwitchCommand{false, QStringLiteral("5.001")}, std::nullopt};
    QTest::newRow("value: 4 bit")
        << typed("value-on-release", "4bit") << SwitchCommandPlan{std::nullopt, SwitchCommand{false, QStringLiteral("3.007")}};
    // Type text already written as a DPT keeps its number. The press-release mode fills both sides
    // with the same command.
    QTest::newRow("value: dpt text kept as written")
        << typed("value-on-press-release", "DPT 5.010")
        << SwitchCommandPlan{SwitchCommand{false, QStringLiteral("5.010")}, SwitchCommand{false, QStringLiteral("5.010")}};
    QTest::newRow("value: 2 byte unsigned")
        << typed("value-on-press", "2 byte") << SwitchCommandPlan{SwitchCommand{false, QStringLiteral("7.001")}, std::nullopt};
    QTest::newRow("value: no type is one bit") << mode("value-on-press") << SwitchCommandPlan{bit(true), std::nullopt};

    // With displayValue present, the value sent is that number, so 42 compares as 42.0 instead of
    // false. The dpt still follows the 1 byte type.
    QJsonObject withValue = typed("value-on-press", "1 byte");
    withValue.insert(QStringLiteral("displayValue"), 42);
    QTest::newRow("value: the current value is sent")
        << withValue << SwitchCommandPlan{SwitchCommand{42.0, QStringLiteral("5.001")}, std::nullopt};
}

void TestSwitchCommandPlan::plans()
{
    QFETCH(QJsonObject, fields);
    QFETCH(SwitchCommandPlan, expected);
    const SwitchCommandPlan plan = getSwitchCommandPlan(switchObject(fields));
    // Presence is compared first. If the plan has a side that expected lacks, QCOMPARE fails and
    // returns, so expected-> is only dereferenced when both sides are set.
    QCOMPARE(plan.press.has_value(), expected.press.has_value());
    QCOMPARE(plan.release.has_value(), expected.release.has_value());
    if (plan.press) {
        QCOMPARE(plan.press->value, expected.press->value);
        QCOMPARE(plan.press->dpt, expected.press->dpt);
    }
    if (plan.release) {
        QCOMPARE(plan.release->value, expected.release->value);
        QCOMPARE(plan.release->dpt, expected.release->dpt);
    }
}

// An on-press switch is expected to qualify for press/release only as a plain switch. Adding
// usePopup or changing the type to a dimmer removes it. A normal-closed switch counts as normal
// on-off and not as press/release.
void TestSwitchCommandPlan::pressReleaseOnlyForPlainSwitches()
{
    const QJsonObject onPress{{QStringLiteral("switchingType"), QStringLiteral("on-press")}};
    QVERIFY(usesPressReleaseSwitch(switchObject(onPress)));

    QJsonObject withPopup = onPress;
    withPopup.insert(QStringLiteral("usePopup"), true);
    QVERIFY(!usesPressReleaseSwitch(switchObject(withPopup)));

    QJsonObject dimmer = onPress;
    dimmer.insert(QStringLiteral("type"), QStringLiteral("dimmer-light"));
    QVERIFY(!usesPressReleaseSwitch(switchObject(dimmer)));

    const QJsonObject normal{{QStringLiteral("switchingType"), QStringLiteral("on-off-normal-closed")}};
    QVERIFY(isNormalOnOffSwitch(switchObject(normal)));
    QVERIFY(!usesPressReleaseSwitch(switchObject(normal)));
}

QTEST_GUILESS_MAIN(TestSwitchCommandPlan)
#include "tst_switch_command_plan.moc"
