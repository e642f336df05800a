/*
 * Checks demo::integrationFeedback and demo::zigbeeLightFeedback. integrationFeedback turns a
 * command sent to a Hue or Lutron object into the ordered list of bound system ids and values the
 * demo reports back. zigbeeLightFeedback does the same for a Zigbee light state. Each case builds
 * an object whose fieldBindings map field names to system ids, then compares the exact ordered
 * list of reported pairs.
 */
#include "models/smart_object.h"
#include "services/demo/demo_integration_feedback.h"

#include <QTest>

using namespace tamsorel;

namespace {
using Reports = QList<QPair<QString, QJsonValue>>;

// Every fixture object shares the id "o"; only type, protocol and fieldBindings change between
// cases.
SmartObject object(const char *type, const char *protocol, const QJsonObject &bindings)
{
    return SmartObject::fromJson(
        QJsonObject{{"id", "o"}, {"type", type}, {"protocol", protocol}, {"fieldBindings", bindings}});
}

// Current-value lookup that knows nothing: it returns a null value for every id.
QJsonValue nothing(const QString &)
{
    return QJsonValue();
}
} // namespace

class TestDemoIntegrationFeedback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hueLightsReportWhatTheyWereSet();
    void lutronShadesReportHowFarClosed();
    void zigbeeLightsReportTheirState();
};

void TestDemoIntegrationFeedback::hueLightsReportWhatTheyWereSet()
{
    const SmartObject lamp = object("rgb-lamp", "Hue",
                                    {{"deviceId", "h"}, {"on", "h.on"}, {"brightness", "h.bri"}, {"level", "h.level"},
                                     {"color", "h.rgb"}});
    QCOMPARE(demo::integrationFeedback(lamp, "hue-light-brightness", {{"value", 30}}, nothing),
             (Reports{{"h.bri", 30}, {"h.level", 30}, {"h.on", true}}));
    QCOMPARE(demo::integrationFeedback(lamp, "hue-light-color", {{"value", "255,0,0"}}, nothing),
             (Reports{{"h.rgb", "255,0,0"}, {"h.on", true}}));
    // Switched on, it comes back at its own brightness.
    const auto current = [](const QString &id) { return id == "h.bri" ? QJsonValue(35) : QJsonValue(); };
    // Turning on reads the brightness binding h.bri through the lookup, so level comes back as 35;
    // turning off reports level 0 whatever the lookup holds.
    QCOMPARE(demo::integrationFeedback(lamp, "hue-light-on-off", {{"value", 1}}, current),
             (Reports{{"h.on", true}, {"h.level", 35}}));
    QCOMPARE(demo::integrationFeedback(lamp, "hue-light-on-off", {{"value", 0}}, current),
             (Reports{{"h.on", false}, {"h.level", 0}}));
}

void TestDemoIntegrationFeedback::lutronShadesReportHowFarClosed()
{
    const SmartObject shade = object("roller-shutter", "Lutron", {{"deviceId", "l"}, {"level", "l.level"}});
    // A shade reports how far it is closed, so setting 70 reports 30 and lowering reports 100; a
    // dimmer given the same command below keeps 70.
    QCOMPARE(demo::integrationFeedback(shade, "lutron-set-level", {{"value", 70}}, nothing), (Reports{{"l.level", 30}}));
    QCOMPARE(demo::integrationFeedback(shade, "lutron-lower", {}, nothing), (Reports{{"l.level", 100}}));
    // Stopping a shade reports nothing at all.
    QVERIFY(demo::integrationFeedback(shade, "lutron-stop", {}, nothing).isEmpty());
    const SmartObject dimmer = object("dimmer-light", "Lutron", {{"deviceId", "l"}, {"level", "d.level"}});
    QCOMPARE(demo::integrationFeedback(dimmer, "lutron-set-level", {{"value", 70}}, nothing),
             (Reports{{"d.level", 70}}));
}

void TestDemoIntegrationFeedback::zigbeeLightsReportTheirState()
{
    const SmartObject lamp = object("rgb-lamp", "Zigbee",
                                    {{"deviceId", "z"}, {"onOff", "z.on"}, {"brightness", "z.bri"}, {"color", "z.rgb"}});
    GatewayClient::ZigbeeLightState state;
    state.on = true;
    state.brightness = 127;
    // A raw brightness of 127 is reported as 50 on the brightness binding.
    QCOMPARE(demo::zigbeeLightFeedback(lamp, state), (Reports{{"z.on", true}, {"z.bri", 50}}));
    GatewayClient::ZigbeeLightState color;
    color.red = 10;
    color.green = 20;
    color.blue = 30;
    // A state with only the colour channels set reports only the colour binding, as an object with
    // r, g and b.
    QCOMPARE(demo::zigbeeLightFeedback(lamp, color),
             (Reports{{"z.rgb", QJsonObject{{"r", 10}, {"g", 20}, {"b", 30}}}}));
}

QTEST_GUILESS_MAIN(TestDemoIntegrationFeedback)
#include "tst_demo_integration_feedback.moc"
