/*
 * Tests how bound system values become readings. A field name maps to a value id, which may carry
 * a "system:" prefix, and the value is looked up in a SystemValueMap and converted to a number or
 * text by resolveFieldNumeric and FieldReader. customFieldReadouts turns a "customFields" JSON
 * array into label and text pairs, with fallbacks for missing labels and values. RecentSamples
 * keeps a bounded series that skips a value equal to the last one.
 */
#include "services/power/field_binding.h"
#include "services/power/recent_samples.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;

class TestFieldBinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolvesBoundNumbers_data();
    void resolvesBoundNumbers();
    void resolvesTexts();
    void formatsCustomFields();
    void keepsDistinctRecentSamples();
};

using Reading = std::optional<double>;
// Lets an optional double serve as a QTest data column.
Q_DECLARE_METATYPE(Reading)

void TestFieldBinding::resolvesBoundNumbers_data()
{
    QTest::addColumn<QString>("boundId");
    QTest::addColumn<QJsonValue>("liveValue");
    QTest::addColumn<Reading>("number");
    // Numbers pass through, and numeric text is parsed after trimming blanks. Text that is not a
    // finite number, booleans and null give no reading.
    QTest::newRow("number") << "meter.power" << QJsonValue(4.2) << Reading(4.2);
    QTest::newRow("numeric text") << "meter.power" << QJsonValue("12.5") << Reading(12.5);
    QTest::newRow("text with blanks") << "meter.power" << QJsonValue(" 7 ") << Reading(7);
    QTest::newRow("text no number") << "meter.power" << QJsonValue("offline") << Reading();
    QTest::newRow("text nan") << "meter.power" << QJsonValue("nan") << Reading();
    QTest::newRow("text infinity") << "meter.power" << QJsonValue("inf") << Reading();
    QTest::newRow("boolean") << "meter.power" << QJsonValue(true) << Reading();
    QTest::newRow("null") << "meter.power" << QJsonValue(QJsonValue::Null) << Reading();
    QTest::newRow("negative") << "meter.power" << QJsonValue(-3.5) << Reading(-3.5);
    // "system:meter.power" finds the map's "meter.power" entry.
    QTest::newRow("prefix stripped") << "system:meter.power" << QJsonValue(9) << Reading(9);
    QTest::newRow("unbound") << "" << QJsonValue(9) << Reading();
    QTest::newRow("absent value") << "other.id" << QJsonValue(9) << Reading();
}

void TestFieldBinding::resolvesBoundNumbers()
{
    QFETCH(QString, boundId);
    QFETCH(QJsonValue, liveValue);
    QFETCH(Reading, number);
    const SystemValueMap values{{QStringLiteral("meter.power"), liveValue}};
    QMap<QString, QString> bindings;
    // An empty id leaves "totalLoad" unbound, which must give no reading.
    if (!boundId.isEmpty())
        bindings.insert(QStringLiteral("totalLoad"), boundId);
    QCOMPARE(resolveFieldNumeric(bindings, values, QStringLiteral("totalLoad")), number);
}

void TestFieldBinding::resolvesTexts()
{
    // The map holds both "system:ups.alarm" and "ups.alarm", so the test can tell which lookup is
    // used.
    const SystemValueMap values{{QStringLiteral("ups.mode"), QStringLiteral("Online")},
        {QStringLiteral("ups.load"), 42}, {QStringLiteral("system:ups.alarm"), QStringLiteral("None")},
        {QStringLiteral("ups.alarm"), QStringLiteral("Overload")}};
    const QMap<QString, QString> bindings{{QStringLiteral("mode"), QStringLiteral("ups.mode")},
        {QStringLiteral("load"), QStringLiteral("ups.load")}, {QStringLiteral("alarm"), QStringLiteral("system:ups.alarm")},
        {QStringLiteral("gone"), QStringLiteral("ups.gone")}};
    const FieldReader field(bindings, values);
    QCOMPARE(field.text(QStringLiteral("mode")), std::optional<QString>(QStringLiteral("Online")));
    // A number value is rendered as text, 42 as "42".
    QCOMPARE(field.text(QStringLiteral("load")), std::optional<QString>(QStringLiteral("42")));
    // The id as bound wins over the same id without its prefix.
    QCOMPARE(field.text(QStringLiteral("alarm")), std::optional<QString>(QStringLiteral("None")));
    // Bound to an id that is not in the map: no text. The next line has no binding at all.
    QVERIFY(!field.text(QStringLiteral("gone")));
    QVERIFY(!field.text(QStringLiteral("unbound")));
}

void TestFieldBinding::formatsCustomFields()
{
    const SystemValueMap values{{QStringLiteral("tariff"), QStringLiteral("Peak")}, {QStringLiteral("humidity"), 54.5}};
    // Five entries: a prefixed id with a label, an empty label, a missing value, no valueId, and a
    // non-object. The non-object produces no readout at all.
    const QJsonObject raw{{"customFields", QJsonArray{
        QJsonObject{{"label", "Tariff"}, {"valueId", "system:tariff"}},
        QJsonObject{{"label", ""}, {"valueId", "humidity"}},
        QJsonObject{{"label", "Missing"}, {"valueId", "nowhere"}},
        QJsonObject{{"label", "No id"}},
        QJsonValue("not an entry"),
    }}};
    // An empty label becomes "Custom field", 54.5 prints as "54.5", and a missing value or id
    // shows "--".
    const QList<QPair<QString, QString>> expected = {{"Tariff", "Peak"}, {"Custom field", "54.5"}, {"Missing", "--"},
        {"No id", "--"}};
    QCOMPARE(customFieldReadouts(raw, values), expected);
    QVERIFY(customFieldReadouts(QJsonObject(), values).isEmpty());
}

void TestFieldBinding::keepsDistinctRecentSamples()
{
    RecentSamples samples;
    // record() returns whether a new sample was appended.
    QVERIFY(samples.record(1.5));
    QVERIFY(!samples.record(1.5)); // equal to the last: no new bar
    QVERIFY(!samples.record(std::nullopt));
    QVERIFY(samples.record(2));
    QVERIFY(samples.record(1.5)); // equal to an older one only: kept
    QCOMPARE(samples.samples(), (QList<double>{1.5, 2, 1.5}));

    // The oldest values go first. With 30 records, the first kept is 30 - kCapacity + 1, which
    // must be 7 for kCapacity of 24.
    RecentSamples full;
    for (int i = 1; i <= 30; ++i)
        full.record(i);
    QCOMPARE(full.samples().size(), RecentSamples::kCapacity);
    QCOMPARE(full.samples().first(), 7.0);
    QCOMPARE(full.samples().last(), 30.0);
}

QTEST_GUILESS_MAIN(TestFieldBinding)
#include "tst_field_binding.moc"
