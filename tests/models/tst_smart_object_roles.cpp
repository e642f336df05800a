/*
 * Checks the answers a SmartObject derives from its raw keys. These are which bus addresses to
 * read a value from, which system value key to follow and which tap or popup role applies. They
 * also cover what a system command does, which feedback state is active and whether a colour light
 * has a white channel. Rows are JSON literals turned into objects by objectFrom. tapRolesOf
 * flattens the many role predicates into a list of names, so one row can assert exactly which
 * roles hold and that the rest do not. Protocol, type and rgbType strings are matched
 * case-sensitively in every row that tests case.
 */
#include "models/smart_object.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

namespace {

// Lets rows stored as QByteArray and raw string literals, which convert to QByteArray, share one
// parsing path.
SmartObject objectFrom(const QByteArray &json)
{
    return SmartObject::fromJson(jsonObject(json.constData()));
}

// The tap and popup roles that hold for an object, by name.
QStringList tapRolesOf(const SmartObject &object)
{
    // Names are appended in this array's order, so the expected lists in tapAndPopupRoles_data
    // must follow it, e.g. toggle before switchPopup.
    const std::pair<const char *, bool> roles[] = {
        {"toggle", object.isToggleWritable()},
        {"zigbeeSwitch", object.isZigbeeSwitchTapTarget()},
        {"lutronSwitch", object.isLutronSwitchTapTarget()},
        {"hueSwitch", object.isHueSwitchTapTarget()},
        {"hueDimmer", object.isHueDimmerPopupTarget()},
        {"hueRgb", object.isHueRgbPopupTarget()},
        {"lutronDimmer", object.isLutronDimmerPopupTarget()},
        {"lutronShutter", object.isLutronShutterPopupTarget()},
        {"dimmer", object.isDimmerPopupTarget()},
        {"switchPopup", object.isSwitchPopupTarget()},
        {"hvac", object.isHvacPopupTarget()},
        {"rgb", object.isRgbPopupTarget()},
        {"shutter", object.isShutterPopupTarget()},
        {"fan", object.isFanPopupTarget()},
        {"camera", object.isCameraPopupTarget()},
        {"zigbeeRgb", object.isZigbeeRgbLightPopupTarget()},
    };
    QStringList names;
    // Roles that do not hold are skipped, so an object with none gives an empty list.
    for (const auto &[name, holds] : roles) {
        if (holds)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

} // namespace

class TestSmartObjectRoles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void busValueAddressCandidates_data();
    void busValueAddressCandidates();
    void systemValueKeys_data();
    void systemValueKeys();
    void tapAndPopupRoles_data();
    void tapAndPopupRoles();
    void pageChangeCommands_data();
    void pageChangeCommands();
    void commandActions();
    void knxSendCommand();
    void activeFeedbackState_data();
    void activeFeedbackState();
    void hasWhiteChannel_data();
    void hasWhiteChannel();
};

// Rows trace the read order: feedback, valueFeedback, statusIndication, value, convertedSpeed,
// then groupAddress last. Empty addresses are skipped, and a repeated address keeps only its first
// place. The dimmer list draws only from valueFeedbackAddress and valueAddress.
void TestSmartObjectRoles::busValueAddressCandidates_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("dimmerCandidates");
    QTest::newRow("none") << QByteArray("{}") << QStringList() << QStringList();
    // The shared address appears once; neither key feeds the dimmer list, so that stays empty.
    QTest::newRow("feedback equals write address")
        << QByteArray(R"({"groupAddress": "1/1/1", "feedbackAddress": "1/1/1"})") << QStringList{"1/1/1"} << QStringList();
    // valueReceivedAddress is empty here, so it does not appear in either list.
    QTest::newRow("all in order, empty ones skipped")
        << QByteArray(R"({"groupAddress": "g", "convertedSpeedAddress": "c", "valueAddress": "v", "valueReceivedAddress": "",
                         "statusIndicationAddress": "s", "valueFeedbackAddress": "vf", "feedbackAddress": "f"})")
        << QStringList{"f", "vf", "s", "v", "c", "g"} << QStringList{"vf", "v"};
    QTest::newRow("later duplicate dropped")
        << QByteArray(R"({"valueFeedbackAddress": "a", "valueAddress": "a", "groupAddress": "b"})") << QStringList{"a", "b"}
        << QStringList{"a"};
}

void TestSmartObjectRoles::busValueAddressCandidates()
{
    QFETCH(QByteArray, entry);
    const SmartObject object = objectFrom(entry);
    QTEST(object.busValueAddressCandidates(), "candidates");
    QTEST(object.dimmerBrightnessAddressCandidates(), "dimmerCandidates");
}

// systemObjectValueKey strips one leading "system:" prefix and may append a format suffix.
// genericSystemValueKey equals it for system sources and otherwise comes from a protocol-specific
// binding or address. takesLiveValue mostly tracks whether a key exists, but the Zigbee dimmer row
// shows it can be true without one.
void TestSmartObjectRoles::systemValueKeys_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<std::optional<QString>>("systemKey");
    QTest::addColumn<std::optional<QString>>("genericKey");
    QTest::addColumn<bool>("takesLiveValue");
    const std::optional<QString> none;
    auto key = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };

    // Date sources get a suffix only for the long format: long gives ":long", while short or no
    // format gives none, and a time format is ignored.
    QTest::newRow("dated value, long format")
        << QByteArray(R"({"systemObjectSourceId": "system:prayer-hijri-date", "systemObjectDateFormat": "long"})")
        << key("prayer-hijri-date:long") << key("prayer-hijri-date:long") << true;
    QTest::newRow("dated value, no format") << QByteArray(R"({"systemObjectSourceId": "system:prayer-hijri-date"})")
                                            << key("prayer-hijri-date") << key("prayer-hijri-date") << true;
    QTest::newRow("dated value, short format")
        << QByteArray(R"({"systemObjectSourceId": "christian-next-event-date", "systemObjectDateFormat": "short"})")
        << key("christian-next-event-date") << key("christian-next-event-date") << true;
    QTest::newRow("dated value ignores time format")
        << QByteArray(R"({"systemObjectSourceId": "prayer-next-event-date", "systemObjectTimeFormat": "24-hour"})")
        << key("prayer-next-event-date") << key("prayer-next-event-date") << true;
    // Time sources get ":24h" for the 24-hour format and nothing for 12-hour; the "system:" prefix
    // is optional.
    QTest::newRow("24-hour time without prefix")
        << QByteArray(R"({"systemObjectSourceId": "prayer-fajr", "systemObjectTimeFormat": "24-hour"})")
        << key("prayer-fajr:24h") << key("prayer-fajr:24h") << true;
    QTest::newRow("12-hour time") << QByteArray(R"({"systemObjectSourceId": "system:solar-sunset", "systemObjectTimeFormat": "12-hour"})")
                                  << key("solar-sunset") << key("solar-sunset") << true;
    // Nothing is left after stripping the prefix, so there is no key and no live value.
    QTest::newRow("prefix alone") << QByteArray(R"({"systemObjectSourceId": "system:"})") << none << none << false;
    // Only the first prefix is removed, so "system:system:x" keeps one.
    QTest::newRow("prefix only once") << QByteArray(R"({"systemObjectSourceId": "system:system:x"})") << key("system:x")
                                      << key("system:x") << true;
    // Without a system source, a Hue object keys on its level field binding; a Lutron object with
    // only a deviceId has no key.
    QTest::newRow("Hue level binding") << QByteArray(R"({"protocol": "Hue", "fieldBindings": {"level": "hue-level-3"}})")
                                       << none << key("hue-level-3") << true;
    QTest::newRow("Lutron without level") << QByteArray(R"({"protocol": "Lutron", "fieldBindings": {"deviceId": "9"}})") << none
                                          << none << false;
    QTest::newRow("Modbus value") << QByteArray(R"({"protocol": "Modbus", "valueAddress": "mb-1"})") << none << key("mb-1") << true;
    // A Zigbee switch keys on its groupAddress, but a Zigbee dimmer with the same address gets no
    // generic key while still taking a live value.
    QTest::newRow("Zigbee switch by group address")
        << QByteArray(R"({"protocol": "Zigbee", "type": "switch", "groupAddress": "zb-on"})") << none << key("zb-on") << true;
    QTest::newRow("Zigbee dimmer group address is a bus address")
        << QByteArray(R"({"protocol": "Zigbee", "type": "dimmer-light", "groupAddress": "zb-on"})") << none << none << true;
    // Lower-case "hue" is not the Hue protocol, so its level binding is ignored.
    QTest::newRow("protocol is case-sensitive") << QByteArray(R"({"protocol": "hue", "fieldBindings": {"level": "l"}})") << none
                                                << none << false;
}

void TestSmartObjectRoles::systemValueKeys()
{
    QFETCH(QByteArray, entry);
    const SmartObject object = objectFrom(entry);
    QTEST(object.systemObjectValueKey(), "systemKey");
    QTEST(object.genericSystemValueKey(), "genericKey");
    QTEST(object.takesLiveValue(), "takesLiveValue");
}

// Each row lists exactly the roles that hold, in tapRolesOf order, plus whether the object is
// tappable at all.
void TestSmartObjectRoles::tapAndPopupRoles_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<bool>("tappable");

    QTest::newRow("KNX switch") << QByteArray(R"({"protocol": "KNX", "type": "switch", "groupAddress": "1/1/1"})")
                                << QStringList{"toggle"} << true;
    // A groupAddress of only spaces counts as missing, so the switch gets no role and is not
    // tappable.
    QTest::newRow("KNX switch, blank address")
        << QByteArray(R"({"protocol": "KNX", "type": "switch", "groupAddress": "  "})") << QStringList() << false;
    // usePopup swaps toggle for switchPopup, while timeSchedule adds switchPopup and keeps toggle.
    QTest::newRow("KNX switch with popup")
        << QByteArray(R"({"protocol": "KNX", "type": "switch", "groupAddress": "1/1/1", "usePopup": true})")
        << QStringList{"switchPopup"} << true;
    QTest::newRow("KNX switch with timers")
        << QByteArray(R"({"protocol": "KNX", "type": "switch", "groupAddress": "1/1/1", "timeSchedule": true})")
        << QStringList{"toggle", "switchPopup"} << true;
    // A scene ignores usePopup and stays a plain toggle.
    QTest::newRow("KNX scene with popup flag")
        << QByteArray(R"({"protocol": "KNX", "type": "scene", "groupAddress": "1/1/2", "usePopup": true})")
        << QStringList{"toggle"} << true;
    // "knx" in lower case matches no protocol, so nothing holds.
    QTest::newRow("protocol other case") << QByteArray(R"({"protocol": "knx", "type": "switch", "groupAddress": "1/1/1"})")
                                         << QStringList() << false;
    QTest::newRow("KNX dimmer") << QByteArray(R"({"protocol": "KNX", "type": "dimmer-light"})") << QStringList{"dimmer"} << true;
    QTest::newRow("KNX hvac") << QByteArray(R"({"protocol": "KNX", "type": "hvac"})") << QStringList{"hvac"} << true;
    QTest::newRow("KNX rgb") << QByteArray(R"({"protocol": "KNX", "type": "rgb-lamp"})") << QStringList{"rgb"} << true;
    QTest::newRow("KNX shutter") << QByteArray(R"({"protocol": "KNX", "type": "roller-shutter"})") << QStringList{"shutter"} << true;
    QTest::newRow("KNX fan") << QByteArray(R"({"protocol": "KNX", "type": "ceiling-fan"})") << QStringList{"fan"} << true;
    // The camera popup needs no protocol.
    QTest::newRow("camera of any protocol") << QByteArray(R"({"type": "camera"})") << QStringList{"camera"} << true;
    QTest::newRow("Zigbee switch") << QByteArray(R"({"protocol": "Zigbee", "type": "switch", "groupAddress": "zb"})")
                                   << QStringList{"zigbeeSwitch"} << true;
    // Unlike a KNX switch, a Zigbee switch with usePopup gets no role and is not tappable.
    QTest::newRow("Zigbee switch with popup")
        << QByteArray(R"({"protocol": "Zigbee", "type": "switch", "groupAddress": "zb", "usePopup": true})") << QStringList()
        << false;
    QTest::newRow("Zigbee rgb") << QByteArray(R"({"protocol": "Zigbee", "type": "rgb-lamp"})") << QStringList{"zigbeeRgb"} << true;
    // Hue and Lutron roles need a non-empty deviceId field binding; the empty one below leaves the
    // object with no role.
    QTest::newRow("Hue switch") << QByteArray(R"({"protocol": "Hue", "type": "switch", "fieldBindings": {"deviceId": "h1"}})")
                                << QStringList{"hueSwitch"} << true;
    QTest::newRow("Hue dimmer") << QByteArray(R"({"protocol": "Hue", "type": "dimmer-light", "fieldBindings": {"deviceId": "h1"}})")
                                << QStringList{"hueDimmer"} << true;
    QTest::newRow("Hue rgb") << QByteArray(R"({"protocol": "Hue", "type": "rgb-lamp", "fieldBindings": {"deviceId": "h1"}})")
                             << QStringList{"hueRgb"} << true;
    QTest::newRow("Hue without device") << QByteArray(R"({"protocol": "Hue", "type": "switch", "fieldBindings": {"deviceId": ""}})")
                                        << QStringList() << false;
    QTest::newRow("Lutron switch") << QByteArray(R"({"protocol": "Lutron", "type": "switch", "fieldBindings": {"deviceId": "l1"}})")
                                   << QStringList{"lutronSwitch"} << true;
    // A Lutron rgb-lamp takes the Lutron dimmer popup; no Lutron colour role holds.
    QTest::newRow("Lutron rgb")
        << QByteArray(R"({"protocol": "Lutron", "type": "rgb-lamp", "fieldBindings": {"deviceId": "l1"}})")
        << QStringList{"lutronDimmer"} << true;
    QTest::newRow("Lutron shutter")
        << QByteArray(R"({"protocol": "Lutron", "type": "roller-shutter", "fieldBindings": {"deviceId": "l1"}})")
        << QStringList{"lutronShutter"} << true;
    // A text object has no command and no role, so it is not tappable.
    QTest::newRow("plain text") << QByteArray(R"({"type": "text", "label": "Hello"})") << QStringList() << false;
    // These rows have no role; tappable comes from the system command alone, and the unrecognised
    // id make-coffee is not tappable.
    QTest::newRow("back navigation") << QByteArray(R"({"type": "button", "systemCommandId": "navigate-back-previous-page"})")
                                     << QStringList() << true;
    QTest::newRow("UI command") << QByteArray(R"({"systemCommandId": "show-popup-client", "commandParameters": {"pageId": "p"}})")
                                << QStringList() << true;
    QTest::newRow("network command") << QByteArray(R"({"systemCommandId": "network-wake-on-lan"})") << QStringList() << true;
    QTest::newRow("integration command") << QByteArray(R"({"systemCommandId": "ir-send"})") << QStringList() << true;
    QTest::newRow("unknown command") << QByteArray(R"({"systemCommandId": "make-coffee"})") << QStringList() << false;
}

void TestSmartObjectRoles::tapAndPopupRoles()
{
    QFETCH(QByteArray, entry);
    const SmartObject object = objectFrom(entry);
    QTEST(tapRolesOf(object), "roles");
    QTEST(object.isTappable(), "tappable");
}

// The target is pageId when it is a non-empty string, else functionId; with neither, the default
// panel opens. An id ending in -all reaches all clients and one ending in -client does not. A
// command that is not a page change gives no target, no default panel and no all-clients flag.
void TestSmartObjectRoles::pageChangeCommands_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<std::optional<QString>>("target");
    QTest::addColumn<bool>("defaultPanel");
    QTest::addColumn<bool>("allClients");
    const std::optional<QString> none;

    QTest::newRow("page id") << QByteArray(R"({"systemCommandId": "change-ui-page-all", "commandParameters": {"pageId": "p2", "functionId": "f"}})")
                             << std::optional<QString>("p2") << false << true;
    QTest::newRow("function id when page id empty")
        << QByteArray(R"({"systemCommandId": "change-ui-page-client", "commandParameters": {"pageId": "", "functionId": "solar"}})")
        << std::optional<QString>("solar") << false << false;
    // A numeric pageId is not used as a target, and functionId is empty, so the default panel
    // opens.
    QTest::newRow("numeric page id opens the default panel")
        << QByteArray(R"({"systemCommandId": "change-ui-page-all", "commandParameters": {"pageId": 3, "functionId": ""}})") << none
        << true << true;
    QTest::newRow("no parameters") << QByteArray(R"({"systemCommandId": "change-ui-page-client"})") << none << true << false;
    QTest::newRow("not a page change") << QByteArray(R"({"systemCommandId": "show-popup-all", "commandParameters": {"pageId": "p"}})")
                                       << none << false << false;
}

void TestSmartObjectRoles::pageChangeCommands()
{
    QFETCH(QByteArray, entry);
    const SmartObject object = objectFrom(entry);
    QTEST(object.navigationTargetPageId(), "target");
    QTEST(object.opensDefaultPanel(), "defaultPanel");
    QTEST(object.navigatesAllClients(), "allClients");
    // For every row, isTappable must equal whether there is a target, a default panel or a
    // uiCommand.
    QVERIFY(object.isTappable() == (object.navigationTargetPageId() || object.opensDefaultPanel() || object.uiCommand()));
}

void TestSmartObjectRoles::commandActions()
{
    const SmartObject popup = objectFrom(R"({"systemCommandId": "close-popup-user", "commandParameters": {"pageId": "p"}})");
    // The action carries the command id and the raw commandParameters object.
    QCOMPARE(popup.uiCommand(), (UiCommand{"close-popup-user", QJsonObject{{"pageId", "p"}}}));
    // uiCommandScope maps a command id to a scope: close-popup-user gives "user", a KNX read gives
    // "server", and a page change gives none.
    QCOMPARE(uiCommandScope(QStringLiteral("close-popup-user")), std::optional<QString>("user"));
    QCOMPARE(uiCommandScope(QStringLiteral("knx-read-group-address")), std::optional<QString>("server"));
    QVERIFY(!uiCommandScope(QStringLiteral("change-ui-page-all")));
    // Without commandParameters the action carries an empty object.
    QCOMPARE(objectFrom(R"({"systemCommandId": "change-ui-page-client"})").uiCommand(),
             (UiCommand{"change-ui-page-client", QJsonObject()}));

    // The numeric value 5 becomes the text "5".
    QCOMPARE(objectFrom(R"({"systemCommandId": "can-run-command", "commandParameters": {"canCommandId": "c1", "value": 5}})").canAction(),
             (CanAction{"c1", QStringLiteral("5")}));
    // A non-string canCommandId gives an empty id, and an empty value string gives no value.
    QCOMPARE(objectFrom(R"({"systemCommandId": "can-run-command", "commandParameters": {"canCommandId": 1, "value": ""}})").canAction(),
             (CanAction{"", std::nullopt}));

    // run-command takes modbusCommandId, sets the middle field true and defaults the value to "1".
    // write-value takes modbusValueId, sets it false and writes the value as text, such as 2.5 or
    // true.
    QCOMPARE(objectFrom(R"({"systemCommandId": "modbus-run-command", "commandParameters": {"modbusCommandId": "m1"}})").modbusAction(),
             (ModbusAction{"m1", true, "1"}));
    QCOMPARE(objectFrom(R"({"systemCommandId": "modbus-write-value", "commandParameters": {"modbusValueId": "v1", "value": 2.5}})")
                 .modbusAction(),
             (ModbusAction{"v1", false, "2.5"}));
    // write-value ignores modbusCommandId, so with no modbusValueId the id is empty.
    QCOMPARE(objectFrom(R"({"systemCommandId": "modbus-write-value", "commandParameters": {"modbusCommandId": "m1", "value": true}})")
                 .modbusAction(),
             (ModbusAction{"", false, "true"}));

    // network-http-request gives a NetworkAction with its parameters; lutron-raise gives an
    // IntegrationAction with empty parameters and no NetworkAction.
    QCOMPARE(objectFrom(R"({"systemCommandId": "network-http-request", "commandParameters": {"id": "n"}})").networkAction(),
             (NetworkAction{"network-http-request", QJsonObject{{"id", "n"}}}));
    QCOMPARE(objectFrom(R"({"systemCommandId": "lutron-raise"})").integrationAction(), (IntegrationAction{"lutron-raise", {}}));
    QVERIFY(!objectFrom(R"({"systemCommandId": "lutron-raise"})").networkAction());

    // The same deviceId binding yields hueDeviceId for a Hue object but no lutronDeviceId.
    const SmartObject hue = objectFrom(R"({"protocol": "Hue", "fieldBindings": {"deviceId": "h-1"}})");
    QCOMPARE(hue.hueDeviceId(), std::optional<QString>("h-1"));
    QVERIFY(!hue.lutronDeviceId());
}

void TestSmartObjectRoles::knxSendCommand()
{
    // The command id picks the DPT string, and the group address comes from commandParameters
    // after trimming, taking precedence over the object's own groupAddress.
    const SmartObject fromParameters = objectFrom(
        R"({"systemCommandId": "knx-send-3-byte-unsigned", "groupAddress": "9/9/9", "commandParameters": {"groupAddress": " 1/2/3 ", "value": 70000}})");
    QCOMPARE(fromParameters.knxSystemCommandDpt(), std::optional<QString>("12.001"));
    QCOMPARE(fromParameters.knxSystemCommandGroupAddress(), QStringLiteral("1/2/3"));
    QCOMPARE(fromParameters.knxSystemCommandValue(), QJsonValue(70000));
    QVERIFY(fromParameters.isTappable());

    // A blank parameter address falls back to the object's groupAddress, and with no value given
    // the value is the string "1".
    const SmartObject fallback = objectFrom(
        R"({"systemCommandId": "knx-send-float-4-byte-dpt-14", "groupAddress": "9/9/9", "commandParameters": {"groupAddress": "  "}})");
    QCOMPARE(fallback.knxSystemCommandDpt(), std::optional<QString>("14.000"));
    QCOMPARE(fallback.knxSystemCommandGroupAddress(), QStringLiteral("9/9/9"));
    QCOMPARE(fallback.knxSystemCommandValue(), QJsonValue(QStringLiteral("1")));

    // With neither address the group address is an empty string, and the similar id knx-send-bit
    // gives no DPT.
    QCOMPARE(objectFrom(R"({"systemCommandId": "knx-send-bit-dpt-1"})").knxSystemCommandGroupAddress(), QString());
    QVERIFY(!objectFrom(R"({"systemCommandId": "knx-send-bit"})").knxSystemCommandDpt());
}

// The active state has the highest threshold not above the value (75 gives the 50 state, 100 gives
// the 100 state), and ties go to the first in document order. When no threshold qualifies, as with
// -5 or NaN, the first state in document order is returned. An empty value counts as 0.
void TestSmartObjectRoles::activeFeedbackState_data()
{
    QTest::addColumn<QByteArray>("states");
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("active");
    const QByteArray states = R"([{"threshold": 50, "text": "fifty"}, {"threshold": 0, "text": "zero"}, {"threshold": 100, "text": "hundred"}])";
    QTest::newRow("75 selects 50") << states << std::optional<double>(75) << "fifty";
    QTest::newRow("exactly 100") << states << std::optional<double>(100) << "hundred";
    QTest::newRow("below all: first in document order") << states << std::optional<double>(-5) << "fifty";
    QTest::newRow("no value counts as 0") << states << std::optional<double>() << "zero";
    QTest::newRow("not a number matches nothing") << states << std::optional<double>(std::nan("")) << "fifty";
    QTest::newRow("equal thresholds: document order")
        << QByteArray(R"([{"threshold": 10, "text": "a"}, {"threshold": 10, "text": "b"}])") << std::optional<double>(20) << "a";
}

void TestSmartObjectRoles::activeFeedbackState()
{
    QFETCH(QByteArray, states);
    QFETCH(std::optional<double>, value);
    // The row's value becomes the object's live value through withLiveValue, with no text.
    QJsonObject entry{{"feedbackStates", QJsonDocument::fromJson(states).array()}};
    const SmartObject object = SmartObject::fromJson(entry).withLiveValue(value, std::nullopt);
    const std::optional<FeedbackState> state = object.activeFeedbackState();
    // Every row has states, so a state must come back in each case.
    QVERIFY(state);
    QTEST(state->text().value_or(QString()), "active");
}

// A non-empty white or white feedback address, or an rgbType of RGBW or RGBW-CCT, gives a white
// channel; an empty address or lower-case "rgbw" does not.
void TestSmartObjectRoles::hasWhiteChannel_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("white");
    QTest::newRow("plain RGB") << QByteArray(R"({"rgbType": "RGB", "redAddress": "1/1/1"})") << false;
    QTest::newRow("white address") << QByteArray(R"({"whiteAddress": "1/1/4"})") << true;
    QTest::newRow("white feedback") << QByteArray(R"({"whiteFeedbackAddress": "1/1/5"})") << true;
    QTest::newRow("empty white address") << QByteArray(R"({"whiteAddress": ""})") << false;
    QTest::newRow("RGBW") << QByteArray(R"({"rgbType": "RGBW"})") << true;
    QTest::newRow("RGBWW") << QByteArray(R"({"rgbType": "RGBW-CCT"})") << true;
    QTest::newRow("lower case") << QByteArray(R"({"rgbType": "rgbw"})") << false;
}

void TestSmartObjectRoles::hasWhiteChannel()
{
    QFETCH(QByteArray, entry);
    QTEST(objectFrom(entry).hasWhiteChannel(), "white");
}

QTEST_GUILESS_MAIN(TestSmartObjectRoles)
#include "tst_smart_object_roles.moc"
