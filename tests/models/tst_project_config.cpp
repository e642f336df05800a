/*
 * Tests ProjectConfig, which reads a whole project document into pages, smart objects, users,
 * clipart and the settings of system functions. Each page also holds the objects whose pageId
 * matches it. Most keys are strict: one value of the wrong JSON type throws ProjectFormatError for
 * the whole document, with a dotted path and the expected and found types. A few keys fall back to
 * defaults instead. visibleTo derives a copy limited to one user, and fromJsonBytes checks the raw
 * bytes before the JSON is read.
 */
#include "models/project_config.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

namespace {

// Collects the ids in list order, so each comparison also checks the order.
QStringList idsOf(const QList<SmartObject> &objects)
{
    QStringList ids;
    for (const SmartObject &object : objects)
        ids.append(object.id());
    return ids;
}

// One document covers every part read below. It has an object of an unknown type with an extra
// key, an object whose page does not exist, user entries that get dropped, and the irrigation key
// standing in for watering-manager.
const char *const sampleDocument = R"json({
  "project": {
    "currentProject": {"name": "Villa Palm"},
    "navigationPages": [
      {"id": "ground", "name": "Ground floor"},
      {"id": "kitchen", "name": "Kitchen", "parentPageId": "ground"},
      {"id": "lights", "name": "Lights", "isPopup": true, "popupSizePercent": 50}
    ],
    "smartObjects": [
      {"id": "o1", "pageId": "kitchen", "type": "switch"},
      {"id": "o2", "pageId": "ground", "type": "dimmer-light"},
      {"id": "o3", "pageId": "kitchen", "type": "brand-new-kind", "futureKey": [1, 2]},
      {"id": "o4", "pageId": "attic", "type": "switch"}
    ],
    "clipartLibrary": [{"id": "c1", "dataUrl": "data:image/png;base64,AAAA", "name": "Lamp", "category": "light"}],
    "users": [{"id": "u1", "username": "Alice"}, {"username": "no id"}, {"id": 7}, "bob", {"id": "u2"}],
    "serverGateway": {"latitude": 25.2, "longitude": 55.3, "timezone": "Asia/Dubai"},
    "systemFunctions": {
      "genset-manager": {"capacityKw": 250},
      "irrigation": {"label": "Garden", "zones": [{"name": "Lawn", "defaultTime": 15}]},
      "sip-gateway": {
        "intercomDevices": [{"id": "door", "sipUsername": "201"}],
        "ringGroups": [{"ringtoneId": "chime", "ringtoneEnabled": false}]
      },
      "ac-manager": {"units": [{"group": 2, "unitInGroup": 5}]},
      "zigbee": {"devices": [{"ieeeAddr": "0x01", "onOffValueId": "zb-1"}]}
    }
  }
})json";

} // namespace

class TestProjectConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDocumentIsAnEmptyUnnamedProject_data();
    void emptyDocumentIsAnEmptyUnnamedProject();
    void readsPagesObjectsAndSystemFunctions();
    void wrongTypeRefusesTheWholeDocument_data();
    void wrongTypeRefusesTheWholeDocument();
    void lenientKeysNeverRefuse();
    void visibleTo_data();
    void visibleTo();
    void visibleToKeepsEveryPage();
    void visibleToWithoutRestrictionsIsTheSameProject();
    void bytesThatAreNoProjectDocument_data();
    void bytesThatAreNoProjectDocument();
    void bytesOfAGoodDocument();
};

void TestProjectConfig::emptyDocumentIsAnEmptyUnnamedProject_data()
{
    QTest::addColumn<QByteArray>("document");
    // Each row must give the same empty project. A missing project, a null project, an empty
    // object and null lists are all treated alike.
    QTest::newRow("no project key") << QByteArray("{}");
    QTest::newRow("null project") << QByteArray(R"({"project": null})");
    QTest::newRow("empty project") << QByteArray(R"({"project": {}})");
    QTest::newRow("null lists") << QByteArray(R"({"project": {"smartObjects": null, "navigationPages": null, "users": null}})");
}

void TestProjectConfig::emptyDocumentIsAnEmptyUnnamedProject()
{
    QFETCH(QByteArray, document);
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(document.constData()));
    QCOMPARE(project.name(), QStringLiteral("Unnamed project"));
    QVERIFY(project.navigationPages().isEmpty());
    QVERIFY(project.smartObjects().isEmpty());
    QVERIFY(project.users().isEmpty());
    QVERIFY(project.clipartLibrary().isEmpty());
    // Without their system functions, the genset capacity defaults to 100 and the solar capacity
    // to 50.
    QCOMPARE(project.gensetCapacityKw(), 100.0);
    QCOMPARE(project.solarCapacityKw(), 50.0);
    QVERIFY(project.defaultRingtoneEnabled());
    QCOMPARE(project.defaultRingtoneId(), QString());
    // The watering manager keeps a default label even when no watering entry exists.
    QCOMPARE(project.wateringManager().label(), QStringLiteral("Watering Manager"));
}

void TestProjectConfig::readsPagesObjectsAndSystemFunctions()
{
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(sampleDocument));
    QCOMPARE(project.name(), QStringLiteral("Villa Palm"));

    // Every object stays in the project in document order, also one whose
    // page does not exist and one of a kind this build does not know.
    QCOMPARE(idsOf(project.smartObjects()), (QStringList{"o1", "o2", "o3", "o4"}));
    QCOMPARE(project.smartObjects().at(2).type(), QStringLiteral("brand-new-kind"));
    // rawJson keeps the entry's whole object, so keys that are never read, such as futureKey, are
    // still available.
    QCOMPARE(project.smartObjects().at(2).rawJson().value("futureKey").toArray().size(), 2);

    const QList<NavigationPage> &pages = project.navigationPages();
    QCOMPARE(pages.size(), 3);
    // Pages list their objects in document order: ground gets o2, kitchen gets o1 and o3, and the
    // popup page gets none. o4 names the page attic, which does not exist, so it sits on no page.
    QCOMPARE(idsOf(pages.at(0).objects()), QStringList{"o2"});
    QCOMPARE(idsOf(pages.at(1).objects()), (QStringList{"o1", "o3"}));
    QVERIFY(pages.at(2).objects().isEmpty());
    QVERIFY(pages.at(1).isSubPage());
    QVERIFY(pages.at(2).isPopup());
    QCOMPARE(pages.at(2).popupSizePercent(), 50);

    // A user is kept only when its entry is an object with a text id. The entry without an id, the
    // numeric id and the plain text are dropped without error, and u2 keeps an empty name.
    QCOMPARE(project.users(), (QList<ProjectUserRef>{{"u1", "Alice"}, {"u2", ""}}));
    QCOMPARE(project.clipartLibrary().size(), 1);
    // A data: URL counts as inline data.
    QVERIFY(project.clipartLibrary().first().isInlineData());

    QCOMPARE(project.gensetCapacityKw(), 250.0);
    // The sample has no solar function, so the default stays.
    QCOMPARE(project.solarCapacityKw(), 50.0);
    // The sample has no sun-times-events entry, and the sun times get their location and timezone
    // from serverGateway.
    QCOMPARE(project.sunTimes().latitude(), std::optional<double>(25.2));
    QCOMPARE(project.sunTimes().timezone(), std::optional<QString>("Asia/Dubai"));
    // No "watering-manager": the older "irrigation" key is read.
    QCOMPARE(project.wateringManager().label(), QStringLiteral("Garden"));
    QCOMPARE(project.wateringManager().zones().first().name(), QStringLiteral("Lawn"));
    QCOMPARE(project.intercomDevices().size(), 1);
    QCOMPARE(project.intercomDevices().first().sipUsername(), QStringLiteral("201"));
    QVERIFY(!project.defaultRingtoneEnabled());
    QCOMPARE(project.defaultRingtoneId(), QStringLiteral("chime"));
    // The address joins the group and the unit in the group, with the unit padded to two digits:
    // group 2 and unit 5 give 2-05.
    QCOMPARE(project.acUnits().first().address(), QStringLiteral("2-05"));
    // Zigbee targets are keyed by onOffValueId, so looking up zb-1 finds the device read from that
    // entry.
    QCOMPARE(project.zigbeeTargets().value("zb-1").ieeeAddr(), QStringLiteral("0x01"));
}

void TestProjectConfig::wrongTypeRefusesTheWholeDocument_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("message");

    QTest::newRow("project is text") << QByteArray(R"({"project": "villa"})")
                                     << "project: expected an object, found text";
    // A path starts at the top-level project key, joins object keys with dots and puts list
    // positions in brackets. The message then names the expected and found JSON types.
    QTest::newRow("object coordinate as text")
        << QByteArray(R"({"project": {"smartObjects": [{"id": "a"}, {"id": "b", "x": "12"}]}})")
        << "project.smartObjects[1].x: expected a number, found text";
    QTest::newRow("objects not a list") << QByteArray(R"({"project": {"smartObjects": {"id": "a"}}})")
                                        << "project.smartObjects: expected a list, found an object";
    QTest::newRow("object entry not an object") << QByteArray(R"({"project": {"smartObjects": [{}, 3]}})")
                                                << "project.smartObjects[1]: expected an object, found a number";
    QTest::newRow("label as number") << QByteArray(R"({"project": {"smartObjects": [{"label": 5}]}})")
                                     << "project.smartObjects[0].label: expected text, found a number";
    QTest::newRow("usePopup as text") << QByteArray(R"({"project": {"smartObjects": [{"usePopup": "true"}]}})")
                                      << "project.smartObjects[0].usePopup: expected a boolean, found text";
    QTest::newRow("timer field")
        << QByteArray(R"({"project": {"smartObjects": [{"switchScheduleTimers": [{"enabled": 1}]}]}})")
        << "project.smartObjects[0].switchScheduleTimers[0].enabled: expected a boolean, found a number";
    QTest::newRow("feedback threshold")
        << QByteArray(R"({"project": {"smartObjects": [{"feedbackStates": [{"threshold": "50"}]}]}})")
        << "project.smartObjects[0].feedbackStates[0].threshold: expected a number, found text";
    // A feedback state's name is type-checked even though it is not kept. A wrong type there still
    // refuses the whole document.
    QTest::newRow("feedback name checked though not kept")
        << QByteArray(R"({"project": {"smartObjects": [{"feedbackStates": [{"name": false}]}]}})")
        << "project.smartObjects[0].feedbackStates[0].name: expected text, found a boolean";
    QTest::newRow("graph series colour")
        << QByteArray(R"({"project": {"smartObjects": [{"graphSeries": [{"color": 255}]}]}})")
        << "project.smartObjects[0].graphSeries[0].color: expected text, found a number";
    QTest::newRow("field binding")
        << QByteArray(R"({"project": {"smartObjects": [{"fieldBindings": {"level": 3}}]}})")
        << "project.smartObjects[0].fieldBindings.level: expected text, found a number";
    // Keys read only for one object type are checked when the entry has that type.
    QTest::newRow("key of one kind of object")
        << QByteArray(R"({"project": {"smartObjects": [{"type": "energy-flow-line", "energyFlowSpeed": "fast"}]}})")
        << "project.smartObjects[0].energyFlowSpeed: expected a number, found text";
    QTest::newRow("command parameters") << QByteArray(R"({"project": {"smartObjects": [{"commandParameters": []}]}})")
                                        << "project.smartObjects[0].commandParameters: expected an object, found a list";
    QTest::newRow("page font size") << QByteArray(R"({"project": {"navigationPages": [{"fontSize": "14"}]}})")
                                    << "project.navigationPages[0].fontSize: expected a number, found text";
    QTest::newRow("project name") << QByteArray(R"({"project": {"currentProject": {"name": 1}}})")
                                  << "project.currentProject.name: expected text, found a number";
    QTest::newRow("user name") << QByteArray(R"({"project": {"users": [{"id": "u1", "username": 2}]}})")
                               << "project.users[0].username: expected text, found a number";
    QTest::newRow("clipart name") << QByteArray(R"({"project": {"clipartLibrary": [{"name": []}]}})")
                                  << "project.clipartLibrary[0].name: expected text, found a list";
    // systemFunctions must be an object. A list refuses the document instead of reading as no
    // functions.
    QTest::newRow("system functions") << QByteArray(R"({"project": {"systemFunctions": []}})")
                                      << "project.systemFunctions: expected an object, found a list";
    // Lists are checked entry by entry. The empty first zone passes, and the second zone's text
    // time is reported under zones[1].
    QTest::newRow("watering zone time")
        << QByteArray(R"({"project": {"systemFunctions": {"watering-manager": {"zones": [{}, {"defaultTime": "10"}]}}}})")
        << "project.systemFunctions.watering-manager.zones[1].defaultTime: expected a number, found text";
    QTest::newRow("sun times method")
        << QByteArray(R"({"project": {"systemFunctions": {"sun-times-events": {"calculationMethod": 3}}}})")
        << "project.systemFunctions.sun-times-events.calculationMethod: expected text, found a number";
    QTest::newRow("gateway timezone") << QByteArray(R"({"project": {"serverGateway": {"timezone": 4}}})")
                                      << "project.serverGateway.timezone: expected text, found a number";
    QTest::newRow("intercom device")
        << QByteArray(R"({"project": {"systemFunctions": {"sip-gateway": {"intercomDevices": [{"sipUsername": 201}]}}}})")
        << "project.systemFunctions.sip-gateway.intercomDevices[0].sipUsername: expected text, found a number";
    QTest::newRow("ac unit group")
        << QByteArray(R"({"project": {"systemFunctions": {"ac-manager": {"units": [{"group": "2"}]}}}})")
        << "project.systemFunctions.ac-manager.units[0].group: expected a number, found text";
    QTest::newRow("genset capacity")
        << QByteArray(R"({"project": {"systemFunctions": {"genset-manager": {"capacityKw": "100"}}}})")
        << "project.systemFunctions.genset-manager.capacityKw: expected a number, found text";
}

void TestProjectConfig::wrongTypeRefusesTheWholeDocument()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, message);
    try {
        ProjectConfig::fromJson(jsonObject(document.constData()));
        QFAIL("the document was accepted");
    } catch (const ProjectFormatError &error) {
        QCOMPARE(error.message(), message);
        // what() gives the same text as message(), so either way of reading the error shows the
        // same words.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TestProjectConfig::lenientKeysNeverRefuse()
{
    // Every key below holds a wrong type, yet the document is read. These keys fall back to
    // defaults instead of refusing.
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(R"json({"project": {
        "navigationPages": [{"id": "p", "isPopup": "true"}],
        "smartObjects": [{"id": "o", "pageId": "p", "restrictedUserIds": "u1", "textColor": "not a colour",
                          "switchScheduleTimers": [{"fromOffset": "30", "fromMode": 12}]}],
        "systemFunctions": {"zigbee": {"devices": "none"},
                            "sip-gateway": {"ringGroups": ["first is no map"]},
                            "sun-times-events": {"useProjectLocation": "no", "latitude": true}}
    }})json"));
    // Text "true" gives no popup here, as it does in the page tests.
    QVERIFY(!project.navigationPages().first().isPopup());
    const SmartObject &object = project.smartObjects().first();
    QVERIFY(object.restrictedUserIds().isEmpty());
    // The text offset "30" reads as 0, and the numeric mode falls back to "time".
    QCOMPARE(object.switchScheduleTimers().first().fromOffset(), 0);
    QCOMPARE(object.switchScheduleTimers().first().fromMode(), QStringLiteral("time"));
    // A devices value that is not a list gives no zigbee targets. A first ring group that is not
    // an object leaves both ringtone defaults in place.
    QVERIFY(project.zigbeeTargets().isEmpty());
    QCOMPARE(project.defaultRingtoneId(), QString());
    QVERIFY(project.defaultRingtoneEnabled());
}

void TestProjectConfig::visibleTo_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QStringList>("visibleIds");
    // "shared" is unrestricted, "alice-only" and "bob-only" are restricted.
    QTest::newRow("the user") << "alice" << QStringList{"shared", "alice-only", "both"};
    // The given name is trimmed and compared without regard to case, so "  ALICE \t" matches the
    // project user " Alice".
    QTest::newRow("case and blanks") << "  ALICE \t" << QStringList{"shared", "alice-only", "both"};
    // bob matches BOB, so that user sees objects that list u-b but not those restricted only to
    // u-a.
    QTest::newRow("project user with other case") << "bob" << QStringList{"shared", "both"};
    // carol matches no user entry, and empty or blank names match none either. Only unrestricted
    // objects are shown.
    QTest::newRow("not a project user") << "carol" << QStringList{"shared"};
    QTest::newRow("no user") << "" << QStringList{"shared"};
    QTest::newRow("blank user") << "   " << QStringList{"shared"};
}

void TestProjectConfig::visibleTo()
{
    QFETCH(QString, username);
    QFETCH(QStringList, visibleIds);
    // The number 3 in restrictedUserIds is skipped, and the text ids still restrict the object.
    // u-x is also named alice, yet "alice" never sees someone-else, so the name resolves to u-a,
    // the first matching user in list order.
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(R"json({"project": {
        "users": [{"id": "u-a", "username": " Alice"}, {"id": "u-b", "username": "BOB"}, {"id": "u-x", "username": "alice"}],
        "navigationPages": [{"id": "p"}],
        "smartObjects": [
            {"id": "shared", "pageId": "p"},
            {"id": "alice-only", "pageId": "p", "restrictedUserIds": ["u-a", 3]},
            {"id": "both", "pageId": "p", "restrictedUserIds": ["u-b", "u-a"]},
            {"id": "someone-else", "pageId": "p", "restrictedUserIds": ["u-x"]}
        ]
    }})json"));
    // visibleTo returns a new project; the source project's lists are not changed.
    const ProjectConfig visible = project.visibleTo(username);
    QCOMPARE(idsOf(visible.smartObjects()), visibleIds);
    // The page's own object list is filtered in the same way as the project list.
    QCOMPARE(idsOf(visible.navigationPages().first().objects()), visibleIds);
    // The source project is untouched.
    QCOMPARE(project.smartObjects().size(), 4);
}

void TestProjectConfig::visibleToKeepsEveryPage()
{
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(R"json({"project": {
        "navigationPages": [{"id": "private"}, {"id": "empty"}],
        "smartObjects": [{"id": "o", "pageId": "private", "restrictedUserIds": ["u1"]}]
    }})json"));
    const ProjectConfig visible = project.visibleTo(QStringLiteral("guest"));
    QCOMPARE(visible.navigationPages().size(), 2);
    // A page keeps its place even when the filter leaves it with no objects.
    QVERIFY(visible.navigationPages().first().objects().isEmpty());
    QVERIFY(visible.smartObjects().isEmpty());
}

void TestProjectConfig::visibleToWithoutRestrictionsIsTheSameProject()
{
    const ProjectConfig project = ProjectConfig::fromJson(jsonObject(sampleDocument));
    // No object in the sample has restrictedUserIds, so the filter removes nothing.
    const ProjectConfig visible = project.visibleTo(QStringLiteral("anyone"));
    // Shared storage, not a copy of every object.
    QVERIFY(visible.smartObjects().isSharedWith(project.smartObjects()));
    QVERIFY(visible.navigationPages().isSharedWith(project.navigationPages()));
}

void TestProjectConfig::bytesThatAreNoProjectDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("empty") << QByteArray() << "The project document is empty.";
    QTest::newRow("blanks") << QByteArray(" \n\t ") << "The project document is empty.";
    // Offsets count bytes from zero. The 44 bytes up to and including "Caf" come first, so the
    // next byte is at offset 44.
    QTest::newRow("latin-1 text") << QByteArray("{\"project\": {\"currentProject\": {\"name\": \"Caf\xe9\"}}}")
                                  << "The project document is not UTF-8 text (invalid byte at offset 44).";
    // A byte after a backslash is still checked as UTF-8. Six bytes come before it, so it is at
    // offset 6.
    QTest::newRow("stray byte after a backslash") << QByteArray("{\"\":\"\\\xa7\"}")
                                                  << "The project document is not UTF-8 text (invalid byte at offset 6).";
    // The offset names the first byte of the refused sequence, here 7, not a later byte in it.
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\": \"\xed\xa0\x80\"}")
                                       << "The project document is not UTF-8 text (invalid byte at offset 7).";
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << "The project document is not valid JSON: ";
    QTest::newRow("cut short") << QByteArray(R"({"project": {"smartObjects": [)") << "The project document is not valid JSON: ";
    QTest::newRow("a list") << QByteArray("[{}]") << "The project document is not a JSON object (it is a list).";
    // Only the common start of the message is checked for a bare number.
    QTest::newRow("a number") << QByteArray("42") << "The project document is not ";
    // 200000 nested brackets must end in the invalid JSON message and not be accepted.
    QTest::newRow("deeply nested") << QByteArray(200000, '[') + QByteArray(200000, ']') << "The project document is not valid JSON: ";
    // A type error found while reading the parsed object passes through fromJsonBytes with its
    // path message unchanged.
    QTest::newRow("type error") << QByteArray(R"({"project": {"smartObjects": [{"y": true}]}})")
                                << "project.smartObjects[0].y: expected a number, found a boolean";
}

void TestProjectConfig::bytesThatAreNoProjectDocument()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, messageStart);
    try {
        ProjectConfig::fromJsonBytes(bytes);
        QFAIL("the bytes were accepted");
    } catch (const ProjectFormatError &error) {
        // Only the start of each message is matched, because the JSON parser's own error text
        // follows the prefix. The message is printed when the check fails.
        QVERIFY2(error.message().startsWith(messageStart), qPrintable(error.message()));
    }
}

void TestProjectConfig::bytesOfAGoodDocument()
{
    const ProjectConfig project = ProjectConfig::fromJsonBytes(QByteArray(sampleDocument));
    QCOMPARE(project.name(), QStringLiteral("Villa Palm"));
    // Multi-byte UTF-8 passes the check and arrives intact.
    const ProjectConfig arabic = ProjectConfig::fromJsonBytes(QByteArray(R"({"project": {"currentProject": {"name": "فيلا 🌴"}}})"));
    QCOMPARE(arabic.name(), QStringLiteral("فيلا 🌴"));
}

QTEST_GUILESS_MAIN(TestProjectConfig)
#include "tst_project_config.moc"
