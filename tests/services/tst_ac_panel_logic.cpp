/*
 * Checks the AC panel helpers that read loosely typed JSON as flags and numbers, turn values into
 * labels, step setpoints and collect unit lists. Every case is a plain function call on hand-built
 * JSON, so the test runs without a GUI.
 */
#include "services/facility/ac_panel_logic.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tamsorel;

class TestAcPanelLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsLooseFlags_data();
    void readsLooseFlags();
    void readsLooseNumbers_data();
    void readsLooseNumbers();
    void describesTheRoomAgainstTheSetpoint_data();
    void describesTheRoomAgainstTheSetpoint();
    void clampsSetpointSteps();
    void countsRunningUnits();
    void readsAdditionalUnits();
};

void TestAcPanelLogic::readsLooseFlags_data()
{
    QTest::addColumn<QJsonValue>("value");
    // Text rows expect "TRUE" and "1" to read as true but "on" to read as false rather than as
    // nothing; only JSON null gives no flag.
    QTest::addColumn<int>("flag"); // -1 none
    QTest::newRow("true") << QJsonValue(true) << 1;
    QTest::newRow("number") << QJsonValue(2) << 1;
    QTest::newRow("zero") << QJsonValue(0) << 0;
    QTest::newRow("text TRUE") << QJsonValue("TRUE") << 1;
    QTest::newRow("text 1") << QJsonValue("1") << 1;
    QTest::newRow("text on") << QJsonValue("on") << 0;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1;
}

void TestAcPanelLogic::readsLooseFlags()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, flag);
    const std::optional<bool> read = asAcBool(value);
    QCOMPARE(read ? int(*read) : -1, flag);
    // A missing value, unlike JSON null, is checked again in every row and must stay empty.
    QCOMPARE(asAcBool(std::nullopt), std::nullopt);
}

void TestAcPanelLogic::readsLooseNumbers_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("mode");
    QTest::newRow("cool") << QJsonValue(2) << 2 << "Cool";
    // 7.9 truncates to 7, not 8, and takes the mode label of 7; a number with no label is shown as
    // its digits, while 1e300 does not fit an int and ends up as "--", like unreadable text.
    QTest::newRow("truncated") << QJsonValue(7.9) << 7 << "Dry";
    QTest::newRow("text") << QJsonValue(" 3 ") << 3 << "Auto";
    QTest::newRow("no label") << QJsonValue(5) << 5 << "5";
    QTest::newRow("junk") << QJsonValue("cool") << -1 << "--";
    QTest::newRow("huge") << QJsonValue(1e300) << -1 << "--";
}

void TestAcPanelLogic::readsLooseNumbers()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, number);
    QFETCH(QString, mode);
    const std::optional<int> read = asAcInt(value);
    QCOMPARE(read.value_or(-1), number);
    QCOMPARE(additionalModeText(read), mode);
}

void TestAcPanelLogic::describesTheRoomAgainstTheSetpoint_data()
{
    QTest::addColumn<double>("room");
    QTest::addColumn<double>("setpoint");
    QTest::addColumn<QString>("text");
    // The difference is rounded to whole degrees: 25.4 - 24 = 1.4 gives +1, 21.6 - 24 = -2.4 gives
    // -2, and 23.96 - 24 = -0.04 rounds to 0, which reads as at setpoint.
    QTest::newRow("at") << 23.96 << 24.0 << "At setpoint";
    QTest::newRow("above") << 25.4 << 24.0 << "+1 °C above setpoint";
    QTest::newRow("below") << 21.6 << 24.0 << "-2 °C below setpoint";
}

void TestAcPanelLogic::describesTheRoomAgainstTheSetpoint()
{
    QFETCH(double, room);
    QFETCH(double, setpoint);
    QFETCH(QString, text);
    QCOMPARE(acRoomDeltaText(room, setpoint), text);
}

void TestAcPanelLogic::clampsSetpointSteps()
{
    // Steps stop at 30 going up and at 16 going down, and a NaN setpoint stepped by 1 is expected
    // to give 25; the fill is 0.5 at 23 and is capped at 1.0 for 40.
    QCOMPARE(steppedAcSetpoint(30, 0.5), 30.0);
    QCOMPARE(steppedAcSetpoint(16, -0.5), 16.0);
    QCOMPARE(steppedAcSetpoint(22, 0.5), 22.5);
    QCOMPARE(steppedAcSetpoint(std::nan(""), 1), 25.0);
    QCOMPARE(acSetpointFill(23), 0.5);
    QCOMPARE(acSetpointFill(40), 1.0);
    QCOMPARE(acTemperatureBadge(23.6), QStringLiteral("24°"));
    QCOMPARE(acTemperatureBadge(std::nullopt), QStringLiteral("--°"));
    QCOMPARE(fanVolumeLabelFor(5), QStringLiteral("High"));
    QCOMPARE(additionalFanText(9), QStringLiteral("9"));
}

void TestAcPanelLogic::countsRunningUnits()
{
    // The four units give onOff as the number 1, the text "1", the bool true and nothing at all,
    // and two of them are expected to count as running.
    const AcSystemStatus status = AcSystemStatus::fromJson(QJsonObject{{"adapterConnected", true},
        {"units", QJsonArray{QJsonObject{{"id", "a"}, {"onOff", 1}}, QJsonObject{{"id", "b"}, {"onOff", "1"}},
                      QJsonObject{{"id", "c"}, {"onOff", true}}, QJsonObject{{"id", "d"}}}}});
    QCOMPARE(runningAcUnits(status), 2);
}

void TestAcPanelLogic::readsAdditionalUnits()
{
    // A bare string in the list is dropped; the unit with a number id 7 keeps it as the text "7",
    // while its number name becomes empty.
    const QJsonObject raw{{"additionalUnits",
        QJsonArray{QJsonObject{{"id", "garage"}, {"name", "Garage"}, {"fieldBindings", QJsonObject{{"mode", "g.mode"}}}},
            "junk", QJsonObject{{"id", 7}, {"name", 3}}}}};
    const QList<AdditionalAcUnit> units = additionalAcUnits(raw);
    QCOMPARE(units.size(), 2);
    QCOMPARE(units.first().selectionKey(), QStringLiteral("additional:garage"));
    QCOMPARE(units.last().id, QStringLiteral("7"));
    QCOMPARE(units.last().name, QString());
    const SystemValueMap values{{"g.mode", QJsonValue("5")}};
    // The field goes through fieldBindings: "mode" names the key "g.mode", whose text "5" reads as
    // 5; "onOff" has no binding and gives nothing.
    QCOMPARE(asAcInt(additionalUnitField(units.first(), values, "mode")), std::optional<int>(5));
    QCOMPARE(additionalUnitField(units.first(), values, "onOff"), std::nullopt);
    QVERIFY(additionalAcUnits(QJsonObject{{"additionalUnits", "none"}}).isEmpty());
}

QTEST_GUILESS_MAIN(TestAcPanelLogic)
#include "tst_ac_panel_logic.moc"
