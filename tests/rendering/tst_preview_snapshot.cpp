/*
 * Tests PreviewSnapshot. fromJson parses bus values keyed by group address and system values keyed
 * by valueId. applyTo returns the page with each object's displayed value taken from those
 * entries. The objects cover a switch, a dimmer, a scaled analog value, a system text and an
 * address with no entry.
 */
#include "models/navigation_page.h"
#include "rendering/preview_snapshot.h"
#include "test_objects.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;

class TestPreviewSnapshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appliesSnapshotValues();
    void refusesMisshapenSnapshots();
};

void TestPreviewSnapshot::appliesSnapshotValues()
{
    const QList<SmartObject> objects = {
        objectFromJson(R"({"id":"sw","pageId":"p","type":"switch","groupAddress":"1/1/1","feedbackAddress":"1/1/2"})"),
        objectFromJson(R"({"id":"dim","pageId":"p","type":"dimmer-light","groupAddress":"1/2/1","valueAddress":"1/2/3"})"),
        objectFromJson(R"({"id":"temp","pageId":"p","type":"analog-value","valueAddress":"1/3/1","factor":0.1})"),
        objectFromJson(R"({"id":"sun","pageId":"p","type":"system-text","systemObjectSourceId":"system:solar-sunset","valueAddress":"1/1/2"})"),
        objectFromJson(R"({"id":"none","pageId":"p","type":"analog-value","valueAddress":"9/9/9"})"),
    };
    const NavigationPage page = NavigationPage::fromJson(QJsonObject{{"id", "p"}}, objects);
    // The second system value has no valueId and is dropped, which the size check below relies on.
    const auto snapshot = PreviewSnapshot::fromJson(QJsonDocument::fromJson(R"({
        "knxValues": {"1/1/1": {"value": 0}, "1/1/2": {"value": true}, "1/2/1": {"value": 80},
                      "1/2/3": {"value": 40}, "1/3/1": {"value": "215"}},
        "systemValues": [{"valueId": "solar-sunset", "value": "18:42"}, {"value": 3}]})").object());
    const QList<SmartObject> applied = snapshot.applyTo(page).objects();
    // The feedback address comes first among the candidates.
    QCOMPARE(applied.at(0).displayValue(), 1.0);
    // Dimmers follow their brightness addresses, not the switching address.
    QCOMPARE(applied.at(1).displayValue(), 40.0);
    // The text "215" is parsed and scaled by the factor 0.1 to 21.5.
    QCOMPARE(applied.at(2).displayValue(), 21.5);
    // A system value key wins over bus addresses; text stays text.
    QVERIFY(!applied.at(3).displayValue());
    QCOMPARE(applied.at(3).textValue(), QStringLiteral("18:42"));
    // Address 9/9/9 has no snapshot entry, so the object keeps no display value.
    QVERIFY(!applied.at(4).displayValue());
    QCOMPARE(snapshot.systemValues.size(), 1);
}

void TestPreviewSnapshot::refusesMisshapenSnapshots()
{
    // knxValues must be a JSON object; an array is rejected with std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
        PreviewSnapshot::fromJson(QJsonObject{{"knxValues", QJsonArray{1, 2}}}));
    // systemValues must be an array; an object is rejected the same way.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
        PreviewSnapshot::fromJson(QJsonObject{{"systemValues", QJsonObject{}}}));
    // Absent keys are not an error and leave both tables empty.
    QVERIFY(PreviewSnapshot::fromJson(QJsonObject{}).knxValues.isEmpty());
}

QTEST_MAIN(TestPreviewSnapshot)
#include "tst_preview_snapshot.moc"
