/*
 * Exercises the popups for lights and shades that go through integrations instead of KNX group
 * addresses. The Hue and Lutron level popups and the Lutron shade post to one integration command
 * endpoint, while the Zigbee light posts to a per-device state path. makePopup builds a popup by
 * kind, and perform turns a short action string into a button press or a direct call to the
 * popup's own handler. That lets the table-driven tests compare the body sent on a path with the
 * expected JSON. Light popups take a map of live values; when it lacks what they need, they read a
 * system-value snapshot while isLoading() is true. The last test runs the popups against the demo
 * gateway and reads their effects back from its snapshot.
 */
#include "popup_fixture.h"

#include "screens/popups/hue_light_popup.h"
#include "screens/popups/integration_level_popup.h"
#include "screens/popups/lutron_shutter_popup.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/zigbee_light_popup.h"
#include "services/actions/integration_light_state.h"
#include "services/demo/demo_gateway_client.h"
#include "services/live/live_value_store.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

// Registers SystemValueMap with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(tamsorel::SystemValueMap)

namespace {
// The Hue dimmer starts at 0, so switching it on exercises the jump to full.
const QByteArray kHueDimmer = R"({"id": "hd", "type": "dimmer-light", "protocol": "Hue", "label": "Desk",
                                  "displayValue": 0, "fieldBindings": {"deviceId": "hue-1"}})";
const QByteArray kLutronDimmer = R"({"id": "ld", "type": "dimmer-light", "protocol": "Lutron",
                                     "displayValue": 60, "fieldBindings": {"deviceId": "lut-4"}})";
const QByteArray kLutronShade = R"({"id": "ls", "type": "roller-shutter", "protocol": "Lutron",
                                    "displayValue": 10, "fieldBindings": {"deviceId": "lut-9"}})";
// The field bindings name the system value ids that the live map and the snapshot are looked up
// by, one per light property.
const QByteArray kHueLight = R"({"id": "hl", "type": "rgb-lamp", "protocol": "Hue", "label": "Lounge",
                                 "fieldBindings": {"deviceId": "hue-2", "on": "hue.on", "brightness": "hue.bri",
                                                   "color": "hue.rgb", "colorTemp": "hue.ct"}})";
// The Zigbee light binds power as onOff, not on, and has no colour-temperature binding.
const QByteArray kZigbeeLight = R"({"id": "zl", "type": "rgb-lamp", "protocol": "Zigbee",
                                    "fieldBindings": {"deviceId": "0x00158d", "onOff": "zb.on",
                                                      "brightness": "zb.bri", "color": "zb.rgb"}})";
const QByteArray kIntegrationPath = "/api/integration/command";
// The device id in this path matches the Zigbee light's deviceId binding.
const QByteArray kZigbeePath = "/api/zigbee-light/0x00158d/state";

void press(QWidget &popup, const QString &name)
{
    auto *button = popup.findChild<PopupButton *>(name);
    // QVERIFY2 reports the missing button's name and returns from the helper before the click.
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

QString labelText(const QWidget &popup, const char *name)
{
    auto *label = popup.findChild<QLabel *>(QString::fromLatin1(name));
    // Returns an empty string instead of failing when no such label exists.
    return label ? label->text() : QString();
}

QJsonObject hueBody(const char *objectId, const char *device, const char *command, const QJsonValue &value)
{
    QJsonObject parameters{{"hueDeviceId", device}};
    // An undefined value leaves the key out, for commands such as raise, stop and lower that carry
    // none.
    if (!value.isUndefined())
        parameters.insert("value", value);
    return QJsonObject{{"commandId", command}, {"parameters", parameters}, {"objectId", objectId}};
}

QJsonObject lutronBody(const char *objectId, const char *device, const char *command, const QJsonValue &value)
{
    QJsonObject parameters{{"lutronDeviceId", device}};
    if (!value.isUndefined())
        parameters.insert("value", value);
    return QJsonObject{{"commandId", command}, {"parameters", parameters}, {"objectId", objectId}};
}

// A popup of one kind on the fixture's client, with the live values the
// dashboard would hand it.
std::unique_ptr<ControlPopup> makePopup(const QString &kind, PopupFixture &f, const SystemValueMap &live = {})
{
    // Any kind not matched here, such as zigbee-light, falls through to a Zigbee light. Only the
    // two light popups receive the live map.
    if (kind == "hue-level")
        return std::make_unique<IntegrationLevelPopup>(IntegrationLevelPopup::Protocol::Hue,
                                                       PopupFixture::object(kHueDimmer), f.client);
    if (kind == "lutron-level")
        return std::make_unique<IntegrationLevelPopup>(IntegrationLevelPopup::Protocol::Lutron,
                                                       PopupFixture::object(kLutronDimmer), f.client);
    if (kind == "lutron-shade")
        return std::make_unique<LutronShutterPopup>(PopupFixture::object(kLutronShade), f.client);
    if (kind == "hue-light")
        return std::make_unique<HueLightPopup>(PopupFixture::object(kHueLight), f.client, live);
    return std::make_unique<ZigbeeLightPopup>(PopupFixture::object(kZigbeeLight), f.client, live);
}

// "press NAME" taps a button; the others are what a finger does on a
// slider or the wheel, called as the popup's own handlers.
void perform(ControlPopup &popup, const QString &action)
{
    // Words are split on single spaces, so release takes one number and wheel takes two
    // coordinates.
    const QStringList words = action.split(' ');
    if (words[0] == "press")
        return press(popup, words[1]);
    // Each branch checks both the concrete popup type and the verb. A pointer declared in an
    // if-initialiser stays in scope through the later else branches, which is how the brightness
    // branch reuses hue.
    if (auto *level = qobject_cast<IntegrationLevelPopup *>(&popup); level && words[0] == "release")
        level->release(words[1].toDouble());
    else if (auto *shade = qobject_cast<LutronShutterPopup *>(&popup); shade && words[0] == "release")
        shade->release(words[1].toDouble());
    else if (auto *light = qobject_cast<LightPopup *>(&popup); light && words[0] == "wheel") {
        // A wheel point sets the colour, then the concrete popup's sendColor sends it. Any light
        // that is not a Hue light is treated as a Zigbee light here.
        light->updateFromWheel(QPointF(words[1].toDouble(), words[2].toDouble()));
        if (auto *hue = qobject_cast<HueLightPopup *>(light))
            hue->sendColor();
        else
            qobject_cast<ZigbeeLightPopup *>(light)->sendColor();
    } else if (auto *hue = qobject_cast<HueLightPopup *>(&popup); hue && words[0] == "colorTemp")
        hue->sendColorTemp();
    else if (hue && words[0] == "brightness")
        hue->sendBrightness();
    else
        QFAIL(qPrintable("unknown action " + action));
}
} // namespace

class TestIntegrationLightPopups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandOnTheWire_data();
    void commandOnTheWire();
    void hueLevelOnFromZeroShowsFull();
    void lightStartsFromLiveValuesWithoutAsking();
    void lightStartsFromTheSnapshotWhenLiveValuesLackIt();
    void refusedCommandIsShownAndPutBack_data();
    void refusedCommandIsShownAndPutBack();
    void unlinkedLightsSaySoAndSendNothing();
    void demoLightsReportWhatWasSet();
};

void TestIntegrationLightPopups::commandOnTheWire_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QJsonObject>("body");
    // An undefined value marks the commands whose body carries no value key.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("hue level on") << "hue-level" << "press state-on" << kIntegrationPath
                                  << hueBody("hd", "hue-1", "hue-light-on-off", 1);
    QTest::newRow("hue level off") << "hue-level" << "press state-off" << kIntegrationPath
                                   << hueBody("hd", "hue-1", "hue-light-on-off", 0);
    // The released 42.6 % goes out as brightness 43, and the Lutron 30.4 goes out as 30.
    QTest::newRow("hue level slider") << "hue-level" << "release 42.6" << kIntegrationPath
                                      << hueBody("hd", "hue-1", "hue-light-brightness", 43);
    QTest::newRow("lutron level on") << "lutron-level" << "press state-on" << kIntegrationPath
                                     << lutronBody("ld", "lut-4", "lutron-set-level", 100);
    QTest::newRow("lutron level off") << "lutron-level" << "press state-off" << kIntegrationPath
                                      << lutronBody("ld", "lut-4", "lutron-set-level", 0);
    QTest::newRow("lutron level slider") << "lutron-level" << "release 30.4" << kIntegrationPath
                                         << lutronBody("ld", "lut-4", "lutron-set-level", 30);
    // The shade's release takes how far it is closed, and the command carries 100 minus that: 30
    // gives 70.
    QTest::newRow("shade at 30 % closed") << "lutron-shade" << "release 30" << kIntegrationPath
                                          << lutronBody("ls", "lut-9", "lutron-set-level", 70);
    QTest::newRow("shade open") << "lutron-shade" << "press shade-open" << kIntegrationPath
                                << lutronBody("ls", "lut-9", "lutron-raise", none);
    QTest::newRow("shade stop") << "lutron-shade" << "press shade-stop" << kIntegrationPath
                                << lutronBody("ls", "lut-9", "lutron-stop", none);
    QTest::newRow("shade close") << "lutron-shade" << "press shade-close" << kIntegrationPath
                                 << lutronBody("ls", "lut-9", "lutron-lower", none);
    QTest::newRow("hue light on") << "hue-light" << "press state-on" << kIntegrationPath
                                  << hueBody("hl", "hue-2", "hue-light-on-off", 1);
    // The wheel point (100, 200) becomes the Hue colour string 127,255,0, while (200, 100) on the
    // Zigbee light becomes pure red.
    QTest::newRow("hue light colour") << "hue-light" << "wheel 100 200" << kIntegrationPath
                                      << hueBody("hl", "hue-2", "hue-light-color", "127,255,0");
    QTest::newRow("hue light white") << "hue-light" << "colorTemp" << kIntegrationPath
                                     << hueBody("hl", "hue-2", "hue-light-color-temp", 327);
    QTest::newRow("hue light brightness") << "hue-light" << "brightness" << kIntegrationPath
                                          << hueBody("hl", "hue-2", "hue-light-brightness", 100);
    QTest::newRow("zigbee colour") << "zigbee-light" << "wheel 200 100" << kZigbeePath
                                   << QJsonObject{{"color", QJsonObject{{"r", 255}, {"g", 0}, {"b", 0}}}};
    // Switching a Zigbee light on also sends its current colour.
    QTest::newRow("zigbee power on") << "zigbee-light" << "press light-power" << kZigbeePath
                                     << QJsonObject{{"state", "on"},
                                                    {"color", QJsonObject{{"r", 255}, {"g", 0}, {"b", 0}}}};
    // White mode sends the Zigbee brightness 254 with colour temperature 327.
    QTest::newRow("zigbee white") << "zigbee-light" << "press mode-white" << kZigbeePath
                                  << QJsonObject{{"state", "on"}, {"brightness", 254}, {"colorTemp", 327}};
    // On the Zigbee light, minus lowers the red channel from 255 to 242 and sends a colour rather
    // than a brightness.
    QTest::newRow("zigbee minus") << "zigbee-light" << "press level-minus" << kZigbeePath
                                  << QJsonObject{{"color", QJsonObject{{"r", 242}, {"g", 0}, {"b", 0}}}};
}

void TestIntegrationLightPopups::commandOnTheWire()
{
    QFETCH(QString, popup);
    QFETCH(QString, action);
    QFETCH(QByteArray, path);
    QFETCH(QJsonObject, body);
    PopupFixture f;
    // Both command paths answer success, so every row can end with no error.
    f.gateway.route("POST", kIntegrationPath, FakeReply::json(200, QJsonObject{{"success", true}}));
    f.gateway.route("POST", kZigbeePath, FakeReply::json(200, QJsonObject{{"success", true}}));
    std::unique_ptr<ControlPopup> shown = makePopup(popup, f);
    shown->show();
    if (auto *light = qobject_cast<LightPopup *>(shown.get()))
        QTRY_VERIFY(!light->isLoading());
    // Clearing the requests made during loading leaves only what the action itself sends.
    f.gateway.clearRequests();
    perform(*shown, action);
    // The white mode is only a choice until something is sent in it.
    if (action == "press mode-white")
        press(*shown, "light-power");
    QTRY_COMPARE(f.gateway.requestCount(path), 1);
    QCOMPARE(f.gateway.requests(path).first().json(), body);
    QVERIFY(shown->errorText().isEmpty());
}

void TestIntegrationLightPopups::hueLevelOnFromZeroShowsFull()
{
    PopupFixture f;
    f.gateway.route("POST", kIntegrationPath, FakeReply::json(200, QJsonObject{{"success", true}}));
    IntegrationLevelPopup popup(IntegrationLevelPopup::Protocol::Hue, PopupFixture::object(kHueDimmer), f.client);
    popup.show();
    QCOMPARE(labelText(popup, "level-value"), QStringLiteral("0%"));
    press(popup, "state-on");
    // Switching on from 0 shows 100% at once, before the command's reply arrives.
    QCOMPARE(labelText(popup, "level-value"), QStringLiteral("100%"));
    QTRY_COMPARE(f.gateway.requestCount(kIntegrationPath), 1);
    press(popup, "state-off");
    press(popup, "state-on"); // back at 0 %: full again
    QCOMPARE(popup.level(), 100.0);
}

void TestIntegrationLightPopups::lightStartsFromLiveValuesWithoutAsking()
{
    PopupFixture f;
    // Every bound value is present, so the popup needs no snapshot and is already not loading
    // before show.
    const SystemValueMap live{{"hue.on", true}, {"hue.bri", 40}, {"hue.rgb", "0,0,255"}, {"hue.ct", 200}};
    HueLightPopup popup(PopupFixture::object(kHueLight), f.client, live);
    QVERIFY(!popup.isLoading());
    popup.show();
    QCOMPARE(popup.view().brightness, 40.0);
    // The live colour 0,0,255 gives hue 240, and a colour temperature of 200 shows as 5000 K.
    QCOMPARE(popup.view().hue, 240.0);
    QCOMPARE(popup.view().colorTemp, 200.0);
    QVERIFY(popup.findChild<PopupButton *>("state-on")->isSelected());
    QCOMPARE(labelText(popup, "light-brightness"), QStringLiteral("40%"));
    QCOMPARE(labelText(popup, "light-temperature"), QStringLiteral("5000 K"));
    // Even after 30 ms, no snapshot read has been made.
    QTest::qWait(30);
    QCOMPARE(f.gateway.requestCount("/api/client/system-values"), 0);
}

void TestIntegrationLightPopups::lightStartsFromTheSnapshotWhenLiveValuesLackIt()
{
    PopupFixture f;
    f.gateway.route("GET", "/api/client/system-values",
                    FakeReply::json(200, QJsonObject{{"values", QJsonArray{
                                                          QJsonObject{{"valueId", "zb.on"}, {"value", true}},
                                                          QJsonObject{{"valueId", "zb.bri"}, {"value", 25}},
                                                          QJsonObject{{"valueId", "zb.rgb"},
                                                                      {"value", QJsonObject{{"r", 255}}}}}}}));
    // The live map knows the switch but not yet the colour.
    ZigbeeLightPopup popup(PopupFixture::object(kZigbeeLight), f.client, SystemValueMap{{"zb.on", false}});
    // Because the colour is missing, showing starts a snapshot read. Its values, including on =
    // true, win over the live map's false.
    popup.show();
    QVERIFY(popup.isLoading());
    QTRY_VERIFY(!popup.isLoading());
    QVERIFY(popup.view().on);
    QCOMPARE(popup.view().brightness, 25.0);
    // A colour holding only r = 255 yields saturation 0.
    QCOMPARE(popup.view().saturation, 0.0);
    QCOMPARE(popup.findChild<PopupButton *>("light-power")->text(), QStringLiteral("ON"));

    // A snapshot that cannot be read leaves the defaults, and says so.
    PopupFixture g;
    // A 403 turns into the session-expired text inside the light's error message.
    g.gateway.route("GET", "/api/client/system-values", FakeReply::json(403, QJsonObject()));
    HueLightPopup unread(PopupFixture::object(kHueLight), g.client, {});
    unread.show();
    QTRY_VERIFY(!unread.isLoading());
    // Brightness falls back to its default of 100.
    QCOMPARE(unread.view().brightness, 100.0);
    QCOMPARE(unread.errorText(), QStringLiteral("Could not read the light's state: Session expired - sign in again."));
}

void TestIntegrationLightPopups::refusedCommandIsShownAndPutBack_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("hue level, bridge error")
        << "hue-level" << "release 70" << kIntegrationPath
        << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Hue bridge offline"}})
        << "Hue bridge offline";
    QTest::newRow("lutron shade, bare refusal") << "lutron-shade" << "release 80" << kIntegrationPath
                                                << FakeReply::json(500, QJsonObject()) << "Command failed (500).";
    QTest::newRow("zigbee light") << "zigbee-light" << "press light-power" << kZigbeePath
                                  << FakeReply::json(200, QJsonObject{{"success", false}})
                                  << "Zigbee light command failed.";
}

void TestIntegrationLightPopups::refusedCommandIsShownAndPutBack()
{
    QFETCH(QString, popup);
    QFETCH(QString, action);
    QFETCH(QByteArray, path);
    QFETCH(FakeReply, reply);
    QFETCH(QString, message);
    PopupFixture f;
    f.gateway.route("POST", path, reply);
    std::unique_ptr<ControlPopup> shown = makePopup(popup, f);
    shown->show();
    if (auto *light = qobject_cast<LightPopup *>(shown.get()))
        QTRY_VERIFY(!light->isLoading());
    // Reduces each popup to one comparable string: the level, the closed amount, or on/off.
    const auto state = [&shown]() -> QString {
        if (auto *level = qobject_cast<IntegrationLevelPopup *>(shown.get()))
            return QString::number(level->level());
        if (auto *shade = qobject_cast<LutronShutterPopup *>(shown.get()))
            return QString::number(shade->closed());
        return qobject_cast<LightPopup *>(shown.get())->view().on ? "on" : "off";
    };
    const QString before = state();
    perform(*shown, action);
    QVERIFY(state() != before); // shown at once
    QTRY_COMPARE(shown->errorText(), message);
    // After the refusal, the state is back to what it was before the action.
    QCOMPARE(state(), before);
}

void TestIntegrationLightPopups::unlinkedLightsSaySoAndSendNothing()
{
    PopupFixture f;
    ZigbeeLightPopup zigbee(PopupFixture::object(R"({"id": "z", "type": "rgb-lamp", "protocol": "Zigbee"})"),
                            f.client, {});
    zigbee.show();
    // Without a device id, the Zigbee popup reports it as soon as it is shown, yet still finishes
    // loading.
    QCOMPARE(zigbee.errorText(), QStringLiteral("This light isn't linked to a Zigbee device."));
    QTRY_VERIFY(!zigbee.isLoading());
    press(zigbee, "light-power");
    QTRY_COMPARE(zigbee.errorText(), QStringLiteral("This light isn't linked to a Zigbee device."));
    // Pressing power keeps the same error and leaves the light off.
    QVERIFY(!zigbee.view().on);

    // A level popup opened for an object whose link went missing.
    IntegrationLevelPopup hue(IntegrationLevelPopup::Protocol::Hue,
                              PopupFixture::object(R"({"id": "h", "type": "dimmer-light", "protocol": "Hue",
                                                       "label": "Hall"})"),
                              f.client);
    hue.show();
    press(hue, "state-on");
    // The message uses the object's label, and the level is not raised to 100 as it is for a
    // linked Hue dimmer.
    QTRY_COMPARE(hue.errorText(), QStringLiteral("Hall is not linked to a Hue light."));
    QCOMPARE(hue.level(), 0.0);
    QTest::qWait(30);
    // Neither command path was used by either popup.
    QCOMPARE(f.gateway.requestCount(kIntegrationPath), 0);
    QCOMPARE(f.gateway.requestCount(kZigbeePath), 0);
}

void TestIntegrationLightPopups::demoLightsReportWhatWasSet()
{
    DemoGatewayTiming timing{std::chrono::hours(1)};
    // Each call that returns a pending result is passed through run before the next step uses the
    // result.
    std::unique_ptr<DemoGatewayClient> demo = run(DemoGatewayClient::open(GatewayContext::standard(), timing));
    LiveValueStore store;
    store.seed(demo->project(), true, false);
    store.applySnapshot(run(demo->fetchInitialSnapshot()));
    // Fetches a fresh snapshot on every call, so it sees what the popups have just set.
    const auto systemValue = [&demo](const QString &id) {
        return snapshotSystemValues(run(demo->fetchInitialSnapshot())).value(id);
    };

    // The popups are built from the store's objects and talk to the demo client directly.
    IntegrationLevelPopup desk(IntegrationLevelPopup::Protocol::Hue, *store.object("home-lights-hue-desk"), *demo);
    desk.show();
    run(desk.release(30));
    QCOMPARE(systemValue("hue.desk.brightness"), QJsonValue(30));
    LutronShutterPopup shade(*store.object("home-lights-lutron-bay"), *demo);
    run(shade.release(25));
    // Released at 25, the shade's value in the demo's snapshot reads 25.
    QCOMPARE(systemValue("lutron.bay.level"), QJsonValue(25));

    ZigbeeLightPopup reading(*store.object("home-lights-zigbee-reading"), *demo, store.systemValues());
    QVERIFY(!reading.isLoading()); // the demo's values are all there
    reading.updateFromWheel(QPointF(0, 100)); // cyan
    run(reading.sendPower(true));
    QCOMPARE(systemValue("zigbee.reading.state"), QJsonValue(true));
    // Cyan has no red, so the stored colour's r is 0 once power-on has sent it.
    QCOMPARE(systemValue("zigbee.reading.color").toObject().value("r"), QJsonValue(0));
    QVERIFY(reading.errorText().isEmpty());

    // Opened again, the light shows what it was set to.
    store.applySnapshot(run(demo->fetchInitialSnapshot()));
    // After the new snapshot is applied, the reopened light shows on, with hue 180.
    ZigbeeLightPopup again(*store.object("home-lights-zigbee-reading"), *demo, store.systemValues());
    QVERIFY(again.view().on);
    QCOMPARE(again.view().hue, 180.0);
}

QTEST_MAIN(TestIntegrationLightPopups)
#include "tst_integration_light_popups.moc"
