/*
 * Checks EnergyHistory: the chart labels for days and months, and the parsing of solar and meter
 * answers into optional kWh figures and a list of labelled bars. Both parsers give no history
 * unless success is the boolean true. Inside an accepted answer, a value of the wrong type leaves
 * that figure empty or drops that bar instead of failing the whole answer.
 */
#include "services/power/energy_history.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;

class TestEnergyHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelsDays_data();
    void labelsDays();
    void labelsMonths_data();
    void labelsMonths();
    void readsSolarAnswers();
    void readsMeterAnswers();
    void refusesAnswersWithoutSuccess();
};

void TestEnergyHistory::labelsDays_data()
{
    QTest::addColumn<QString>("ymd");
    QTest::addColumn<QString>("label");
    // A day label is the number after the second dash without its leading zero. A string that does
    // not split that way is shown as given.
    QTest::newRow("day of month") << "2024-05-07" << "7";
    QTest::newRow("two digits") << "2024-05-17" << "17";
    QTest::newRow("one dash") << "2024-05" << "2024-05";
    QTest::newRow("day not a number") << "2024-05-x" << "2024-05-x";
    QTest::newRow("empty") << "" << "";
}

void TestEnergyHistory::labelsDays()
{
    QFETCH(QString, ymd);
    QFETCH(QString, label);
    QCOMPARE(EnergyHistory::dayLabel(ymd), label);
}

void TestEnergyHistory::labelsMonths_data()
{
    QTest::addColumn<QString>("ym");
    QTest::addColumn<QString>("label");
    // A month label is the month's initial for 01 to 12. Other months, and strings without a dash,
    // come back unchanged.
    QTest::newRow("march") << "2024-03" << "M";
    QTest::newRow("january") << "2024-01" << "J";
    QTest::newRow("december") << "2023-12" << "D";
    QTest::newRow("month 13") << "2024-13" << "2024-13";
    QTest::newRow("month 0") << "2024-00" << "2024-00";
    QTest::newRow("no dash") << "March" << "March";
}

void TestEnergyHistory::labelsMonths()
{
    QFETCH(QString, ym);
    QFETCH(QString, label);
    QCOMPARE(EnergyHistory::monthLabel(ym), label);
}

void TestEnergyHistory::readsSolarAnswers()
{
    const QJsonObject answer{{"success", true}, {"todayKwh", 31.5}, {"previousDayKwh", 40}, {"totalKwh", 18250.2},
        {"currentMonthKwh", "many"},
        {"days", QJsonArray{QJsonObject{{"ymd", "2024-05-06"}, {"kwh", 38.2}}, QJsonValue(5),
                     QJsonObject{{"ymd", "2024-05-07"}, {"kwh", "lots"}}, QJsonObject{{"ymd", "2024-05-08"}, {"kwh", 0}}}}};
    const auto history = EnergyHistory::fromSolarAnswer(answer);
    QVERIFY(history);
    QCOMPARE(history->today().value_or(-1), 31.5);
    QCOMPARE(history->previousDay().value_or(-1), 40.0);
    QCOMPARE(history->total().value_or(-1), 18250.2);
    QVERIFY(!history->currentMonth()); // a text is no reading
    // A bar needs an object with a numeric kwh, so the bare 5 and the text "lots" are dropped,
    // while 0 kWh is kept. The integer 40 for the previous day reads as 40.0.
    const QList<EnergyHistoryBar> bars = {{"6", 38.2}, {"8", 0}};
    QCOMPARE(history->bars(), bars);
}

void TestEnergyHistory::readsMeterAnswers()
{
    const QJsonObject answer{{"success", true}, {"currentMonthKwh", 410}, {"previousMonthKwh", 512.5},
        {"months", QJsonArray{QJsonObject{{"ym", "2024-02"}, {"kwh", 480}}, QJsonObject{{"ym", "2024-03"}, {"kwh", 512.5}}}}};
    const auto history = EnergyHistory::fromMeterAnswer(answer);
    QVERIFY(history);
    QCOMPARE(history->currentMonth().value_or(-1), 410.0);
    QCOMPARE(history->previousMonth().value_or(-1), 512.5);
    QVERIFY(!history->total());
    // Meter bars are labelled by month initial, here February and March, and a meter answer
    // carries no total.
    const QList<EnergyHistoryBar> bars = {{"F", 480}, {"M", 512.5}};
    QCOMPARE(history->bars(), bars);
}

void TestEnergyHistory::refusesAnswersWithoutSuccess()
{
    // A missing success key, the text "true" and false all give no history.
    QVERIFY(!EnergyHistory::fromSolarAnswer(QJsonObject{{"todayKwh", 3}}));
    QVERIFY(!EnergyHistory::fromSolarAnswer(QJsonObject{{"success", "true"}, {"todayKwh", 3}}));
    QVERIFY(!EnergyHistory::fromMeterAnswer(QJsonObject{{"success", false}, {"totalKwh", 3}}));
}

QTEST_GUILESS_MAIN(TestEnergyHistory)
#include "tst_energy_history.moc"
