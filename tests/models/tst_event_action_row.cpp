/*
 * Tests EventActionRow::fromJson and withEnabled. Missing text fields become empty strings.
 * enabled defaults to true, and only a JSON false switches it off. An id may be text or a whole
 * number and is kept as text. A text field of another type throws an AnswerFormatError naming the
 * key. withEnabled returns a changed copy and leaves the original row as it was.
 */
#include "models/answer_reading.h"
#include "models/event_action_row.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

class TestEventActionRow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheEntry();
    void switchesOffOnlyForExplicitFalse_data();
    void switchesOffOnlyForExplicitFalse();
    void keepsAnyIdAsText_data();
    void keepsAnyIdAsText();
    void switchingMakesACopy();
    void refusesTextsOfTheWrongType();
};

void TestEventActionRow::readsTheEntry()
{
    const EventActionRow row = EventActionRow::fromJson(QJsonDocument::fromJson(
        R"({"id":"wake","name":"Morning lights","eventName":"sunrise","time":"07:30","enabled":false})").object());
    QCOMPARE(row.id(), QStringLiteral("wake"));
    QCOMPARE(row.name(), QStringLiteral("Morning lights"));
    QCOMPARE(row.eventName(), QStringLiteral("sunrise"));
    QCOMPARE(row.time(), QStringLiteral("07:30"));
    QCOMPARE(row.enabled(), false);

    const EventActionRow bare = EventActionRow::fromJson({});
    QCOMPARE(bare.id(), QString());
    QCOMPARE(bare.name(), QString());
    QCOMPARE(bare.eventName(), QString());
    QCOMPARE(bare.time(), QString());
    // With no enabled key, the row counts as enabled.
    QCOMPARE(bare.enabled(), true);
}

void TestEventActionRow::switchesOffOnlyForExplicitFalse_data()
{
    QTest::addColumn<QJsonValue>("enabled");
    QTest::addColumn<bool>("expected");
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("true") << QJsonValue(true) << true;
    // Absent, null, the number 0 and the text "false" all leave the row enabled; only the JSON
    // boolean false disables it.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("0") << QJsonValue(0) << true;
    QTest::newRow("text false") << QJsonValue(QStringLiteral("false")) << true;
}

void TestEventActionRow::switchesOffOnlyForExplicitFalse()
{
    QFETCH(QJsonValue, enabled);
    QJsonObject entry{{"id", "a"}};
    if (!enabled.isUndefined())
        entry.insert(QStringLiteral("enabled"), enabled);
    QTEST(EventActionRow::fromJson(entry).enabled(), "expected");
}

void TestEventActionRow::keepsAnyIdAsText_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QJsonValue(QStringLiteral("a-1")) << "a-1";
    // The number 42 is kept as the text "42", and a null id becomes an empty string.
    QTest::newRow("whole number") << QJsonValue(42) << "42";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
}

void TestEventActionRow::keepsAnyIdAsText()
{
    QFETCH(QJsonValue, id);
    QTEST(EventActionRow::fromJson({{"id", id}}).id(), "expected");
}

void TestEventActionRow::switchingMakesACopy()
{
    const EventActionRow row = EventActionRow::fromJson({{"id", "a"}, {"name", "Night mode"}});
    const EventActionRow off = row.withEnabled(false);
    QCOMPARE(row.enabled(), true);
    QCOMPARE(off.enabled(), false);
    QCOMPARE(off.name(), QStringLiteral("Night mode"));
    // Switching the copy back gives a row equal to the original, so withEnabled changed nothing
    // besides enabled.
    QCOMPARE(off.withEnabled(true), row);
}

void TestEventActionRow::refusesTextsOfTheWrongType()
{
    try {
        // A time given as the number 730 is refused. At the top level, where() is the bare key
        // with no path prefix.
        EventActionRow::fromJson({{"id", "a"}, {"time", 730}});
        QFAIL("a time as a number was accepted");
    } catch (const AnswerFormatError &error) {
        QCOMPARE(error.where(), QStringLiteral("time"));
    }
}

QTEST_GUILESS_MAIN(TestEventActionRow)
#include "tst_event_action_row.moc"
