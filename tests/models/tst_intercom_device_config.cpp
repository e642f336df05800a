/*
 * Tests how intercom devices are read from a project document under systemFunctions, sip-gateway,
 * intercomDevices. It also tests how the project-wide ringtone defaults come from the first ring
 * group. listFromProject keeps one config per list entry, including an empty entry. It returns an
 * empty list when the document or its sip-gateway entry has no devices. Only the JSON value false
 * turns a ringtone off.
 */
#include "models/intercom_device_config.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

class TestIntercomDeviceConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsDevices();
    void ringtoneEnabledUnlessExactlyFalse_data();
    void ringtoneEnabledUnlessExactlyFalse();
    void projectRingtoneDefaults_data();
    void projectRingtoneDefaults();
};

void TestIntercomDeviceConfig::readsDevices()
{
    const QList<IntercomDeviceConfig> devices = IntercomDeviceConfig::listFromProject(jsonObject(R"({"systemFunctions": {"sip-gateway":
        {"intercomDevices": [{"id": "door", "label": "Front door", "sipUsername": "201", "ringPageNavigationEnabled": true,
                              "ringPageTargetPageId": "entrance", "ringtoneId": "bell"}, {}]}}})"));
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).id(), QStringLiteral("door"));
    QCOMPARE(devices.at(0).sipUsername(), QStringLiteral("201"));
    QVERIFY(devices.at(0).ringPageNavigationEnabled());
    QCOMPARE(devices.at(0).ringPageTargetPageId(), QStringLiteral("entrance"));
    // A key missing from the entry reads as empty text instead of failing.
    QCOMPARE(devices.at(0).ringPageFunctionId(), QString());
    QCOMPARE(devices.at(0).ringtoneId(), QStringLiteral("bell"));
    QVERIFY(!devices.at(1).ringPageNavigationEnabled());
    // The empty second entry shows the defaults: ring page navigation is off and the ringtone is
    // on.
    QVERIFY(devices.at(1).ringtoneEnabled());

    QVERIFY(IntercomDeviceConfig::listFromProject({}).isEmpty());
    QVERIFY(IntercomDeviceConfig::listFromProject(jsonObject(R"({"systemFunctions": {"sip-gateway": {}}})")).isEmpty());
}

void TestIntercomDeviceConfig::ringtoneEnabledUnlessExactlyFalse_data()
{
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("true") << QJsonValue(true) << true;
    // Text "false", the number 0 and null all count as enabled. Only the boolean false disables
    // the ringtone.
    QTest::newRow("text false") << QJsonValue(QStringLiteral("false")) << true;
    QTest::newRow("zero") << QJsonValue(0) << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
}

void TestIntercomDeviceConfig::ringtoneEnabledUnlessExactlyFalse()
{
    QFETCH(QJsonValue, given);
    QTEST(IntercomDeviceConfig::fromJson(QJsonObject{{"ringtoneEnabled", given}}).ringtoneEnabled(), "enabled");
}

void TestIntercomDeviceConfig::projectRingtoneDefaults_data()
{
    QTest::addColumn<QByteArray>("sipGateway");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("ringtoneId");
    QTest::newRow("no ring groups") << QByteArray("{}") << true << "";
    QTest::newRow("empty ring groups") << QByteArray(R"({"ringGroups": []})") << true << "";
    QTest::newRow("first group decides")
        << QByteArray(R"({"ringGroups": [{"ringtoneId": "chime", "ringtoneEnabled": false}, {"ringtoneId": "other"}]})") << false
        << "chime";
    // Only the first ring group is read. When it is not an object the defaults hold, and the later
    // group with its ringtone id is ignored.
    QTest::newRow("first entry is no map") << QByteArray(R"({"ringGroups": ["x", {"ringtoneId": "other"}]})") << true << "";
    // A non-boolean ringtoneEnabled reads as enabled instead of being refused.
    QTest::newRow("enabled as text") << QByteArray(R"({"ringGroups": [{"ringtoneEnabled": "no"}]})") << true << "";
}

void TestIntercomDeviceConfig::projectRingtoneDefaults()
{
    QFETCH(QByteArray, sipGateway);
    // Wraps the sip-gateway object from the data row in the two outer levels the project readers
    // look under.
    QJsonObject project{{"systemFunctions", QJsonObject{{"sip-gateway", jsonObject(sipGateway.constData())}}}};
    QTEST(defaultRingtoneEnabledFromProject(project), "enabled");
    QTEST(defaultRingtoneIdFromProject(project), "ringtoneId");
}

QTEST_GUILESS_MAIN(TestIntercomDeviceConfig)
#include "tst_intercom_device_config.moc"
