/*
 * Checks how a light's bound system values become its start state for Hue and for Zigbee. It also
 * checks whether all bound values are present yet, how a snapshot's systemValues array becomes a
 * map, and the Zigbee state builders. light() builds a SmartObject from JSON whose fieldBindings
 * map roles such as on, brightness, color and colorTemp to value ids. The start-state functions
 * look those ids up in a SystemValueMap. The Hue and Zigbee binding sets use different role names,
 * so each set is paired with its own protocol.
 */
#include "models/smart_object.h"
#include "services/actions/integration_light_commands.h"
#include "services/actions/integration_light_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace tamsorel;

// The SystemValueMap column in the data tables needs this metatype registration.
Q_DECLARE_METATYPE(tamsorel::SystemValueMap)

namespace {
// Only the protocol and the bindings vary; the id and type are fixed, so every case differs only
// in how values are bound.
SmartObject light(const char *protocol, const QJsonObject &bindings)
{
    return SmartObject::fromJson(QJsonObject{{"id", "l"},
                                             {"type", "rgb-lamp"},
                                             {"protocol", protocol},
                                             {"fieldBindings", bindings}});
}

// The colorTemp binding carries a "system:" prefix. The rows show the value is found under
// "hue.ct" as well as under "system:hue.ct".
const QJsonObject kHueBindings{{"deviceId", "hue-3"},
                               {"on", "hue.on"},
                               {"brightness", "hue.bri"},
                               {"color", "hue.rgb"},
                               {"colorTemp", "system:hue.ct"}};
// Zigbee binds the on state under "onOff", not "on".
const QJsonObject kZigbeeBindings{
    {"deviceId", "0x00158d"}, {"onOff", "zb.on"}, {"brightness", "zb.bri"}, {"color", "zb.rgb"}};
} // namespace

class TestIntegrationLightState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hueStartState_data();
    void hueStartState();
    void zigbeeStartState_data();
    void zigbeeStartState();
    void boundValuesDecideWhetherTheGatewayIsAsked();
    void snapshotValuesKeepTheFirstEntryOfAnId();
    void zigbeeLightStates();
};

void TestIntegrationLightState::hueStartState_data()
{
    QTest::addColumn<SystemValueMap>("values");
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("colorTemp");
    // With nothing bound the light starts off at full brightness, hue 0, saturation 100 and colour
    // temperature 326.5. That temperature is the midpoint of the 153 to 500 range the other rows
    // clamp to.
    QTest::newRow("nothing bound yet") << SystemValueMap{} << false << 100.0 << 0.0 << 100.0 << 326.5;
    // 620 for colour temperature is clamped down to 500. The text "255, 0, 0" with spaces parses
    // as red.
    QTest::newRow("red, dimmed, warm")
        << SystemValueMap{{"hue.on", true}, {"hue.bri", 40}, {"hue.rgb", "255, 0, 0"}, {"hue.ct", 620}} << true
        << 40.0 << 0.0 << 100.0 << 500.0;
    // A number 2 counts as on and brightness -5 clamps to 0. "0,255,0" parses as hue 120, and
    // temperature 100 clamps up to 153.
    QTest::newRow("green, number on, cool")
        << SystemValueMap{{"hue.on", 2}, {"hue.bri", -5}, {"hue.rgb", "0,255,0"}, {"system:hue.ct", 100}} << true
        << 0.0 << 120.0 << 100.0 << 153.0;
    // The text "yes" does not count as on, brightness given as text is ignored, and a colour with
    // two parts falls back to the defaults.
    QTest::newRow("colour text not three integers")
        << SystemValueMap{{"hue.on", "yes"}, {"hue.bri", "50"}, {"hue.rgb", "255,0"}} << false << 100.0 << 0.0
        << 100.0 << 326.5;
    // One fractional component rejects the whole colour, so the default hue and saturation remain.
    QTest::newRow("colour with a fraction") << SystemValueMap{{"hue.rgb", "255,0,0.5"}} << false << 100.0 << 0.0
                                            << 100.0 << 326.5;
}

void TestIntegrationLightState::hueStartState()
{
    QFETCH(SystemValueMap, values);
    const LightStartState state = hueLightStartState(light("Hue", kHueBindings), values);
    QTEST(state.on, "on");
    QTEST(state.brightness, "brightness");
    QTEST(state.color.hue, "hue");
    QTEST(state.color.saturation, "saturation");
    QTEST(state.colorTemp, "colorTemp");
}

void TestIntegrationLightState::zigbeeStartState_data()
{
    QTest::addColumn<SystemValueMap>("values");
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("brightness");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    // A colour object with only "r" comes out with saturation 0 rather than as red.
    QTest::newRow("only red given is white")
        << SystemValueMap{{"zb.on", 1}, {"zb.bri", 64}, {"zb.rgb", QJsonObject{{"r", 255}}}} << true << 64.0 << 0.0
        << 0.0;
    // 254.6 for blue is accepted, giving hue 240 at full saturation.
    QTest::newRow("blue") << SystemValueMap{{"zb.on", false}, {"zb.rgb", QJsonObject{{"r", 0}, {"g", 0}, {"b", 254.6}}}}
                          << false << 100.0 << 240.0 << 100.0;
    // Zigbee reads the colour only from an object. The text form used for Hue is ignored, and the
    // default hue 0 and saturation 100 stay.
    QTest::newRow("colour as text is not read")
        << SystemValueMap{{"zb.on", 0}, {"zb.rgb", "0,0,255"}} << false << 100.0 << 0.0 << 100.0;
}

void TestIntegrationLightState::zigbeeStartState()
{
    QFETCH(SystemValueMap, values);
    const LightStartState state = zigbeeLightStartState(light("Zigbee", kZigbeeBindings), values);
    QTEST(state.on, "on");
    QTEST(state.brightness, "brightness");
    QTEST(state.color.hue, "hue");
    QTEST(state.color.saturation, "saturation");
}

void TestIntegrationLightState::boundValuesDecideWhetherTheGatewayIsAsked()
{
    const SmartObject zigbee = light("Zigbee", kZigbeeBindings);
    const SystemValueMap all{{"zb.on", true}, {"zb.bri", 10}, {"zb.rgb", QJsonObject()}};
    // An empty object still counts as a present value. Only a missing key makes the check fail, as
    // the next case shows.
    QVERIFY(hasBoundValues(zigbee, zigbeeLightBindingKeys(), all));
    SystemValueMap missing = all;
    missing.remove("zb.rgb");
    QVERIFY(!hasBoundValues(zigbee, zigbeeLightBindingKeys(), missing));
    // An unbound key is nothing to wait for.
    const SmartObject partly = light("Zigbee", QJsonObject{{"deviceId", "d"}, {"onOff", "zb.on"}});
    QVERIFY(hasBoundValues(partly, zigbeeLightBindingKeys(), SystemValueMap{{"zb.on", false}}));
}

void TestIntegrationLightState::snapshotValuesKeepTheFirstEntryOfAnId()
{
    // The duplicate "a" keeps the value 1 from its first entry. The entry with numeric valueId 7
    // and the string "junk" are skipped. "b" is kept although it has no "value", which leaves two
    // entries.
    const QJsonObject snapshot{{"systemValues", QJsonArray{QJsonObject{{"valueId", "a"}, {"value", 1}},
                                                           QJsonObject{{"valueId", "a"}, {"value", 2}},
                                                           QJsonObject{{"valueId", 7}, {"value", 3}}, "junk",
                                                           QJsonObject{{"valueId", "b"}}}}};
    const SystemValueMap values = snapshotSystemValues(snapshot);
    QCOMPARE(values.value("a"), QJsonValue(1));
    QVERIFY(values.contains("b"));
    QCOMPARE(values.size(), 2);
    // When systemValues is not an array, the result is an empty map.
    QVERIFY(snapshotSystemValues(QJsonObject{{"systemValues", "none"}}).isEmpty());
}

void TestIntegrationLightState::zigbeeLightStates()
{
    // colorTemp(250.4, 50) sets only brightness and temperature. 50 % becomes 127 of 255, and
    // 250.4 rounds to 250. The colour and on fields stay empty.
    const GatewayClient::ZigbeeLightState white = zigbee_light_states::colorTemp(250.4, 50);
    QCOMPARE(white.brightness, std::optional<int>(127));
    QCOMPARE(white.colorTemp, std::optional<int>(250));
    QVERIFY(!white.red && !white.on);

    // The colour is scaled by the brightness.
    const GatewayClient::ZigbeeLightState half = zigbee_light_states::color(0, 100, 50);
    QCOMPARE(half.red, std::optional<int>(127)); // 50 × 2.55 lies just below 127.5
    QCOMPARE(half.green, 0);
    QVERIFY(!half.brightness && !half.on);

    // Switching on from 0 % sends the lowest level, never darkness.
    const GatewayClient::ZigbeeLightState on = zigbee_light_states::power(true, true, 0, 100, 0, 326.5);
    QCOMPARE(on.on, std::optional<bool>(true));
    QCOMPARE(on.brightness, std::optional<int>(3));
    QCOMPARE(on.colorTemp, std::optional<int>(327));
    // With the second flag false the state carries the colour instead: hue 120 at 80 % gives green
    // 80 × 2.55 = 204.
    const GatewayClient::ZigbeeLightState off = zigbee_light_states::power(false, false, 120, 100, 80, 326.5);
    QCOMPARE(off.on, std::optional<bool>(false));
    QCOMPARE(off.green, 204);
}

QTEST_GUILESS_MAIN(TestIntegrationLightState)
#include "tst_integration_light_state.moc"
