/*
 * Table-driven Qt tests for the helpers that turn gateway values and object settings into panel
 * text, covering gate state, buttons and auto-close countdown, event-action ordering and
 * filtering, weather text and icons, HVAC on/off and room temperature, and web-page address and
 * navigation checks. Each `_data` slot fills a QTest table, and its partner slot fetches one row
 * at a time and compares the helper's output with that row. A new case is therefore a new row, not
 * new code. The helpers in the anonymous namespace build rows and reduce results to string lists,
 * so that QCOMPARE prints both sequences readably when they differ.
 */
#include "services/objects/event_action_rows.h"
#include "services/objects/gate_reading.h"
#include "services/objects/hvac_reading.h"
#include "services/objects/weather_reading.h"
#include "services/objects/web_page_address.h"

#include <QJsonArray>
#include <QTest>

using namespace tamsorel;
using namespace Qt::Literals::StringLiterals;

// Registers the row type with Qt's meta-type system so that QList<EventActionRow> can serve as a
// QTest data column in ordersEventActions_data.
Q_DECLARE_METATYPE(tamsorel::EventActionRow)

namespace {

// Builds each row through fromJson rather than by setting fields, so every ordering test also
// passes through the JSON reader; the name is the id upper-cased, and enabled defaults to true.
EventActionRow row(const QString &id, const QString &time, bool enabled = true)
{
    return EventActionRow::fromJson(QJsonObject{{"id", id}, {"name", id.toUpper()}, {"time", time}, {"enabled", enabled}});
}

// Reduces rows to their ids in order, so an ordering check compares two string lists and a failure
// shows both sequences.
QStringList ids(const QList<EventActionRow> &rows)
{
    QStringList result;
    for (const EventActionRow &r : rows)
        result.append(r.id());
    return result;
}

// "open", "open~" for a dimmed button.
QStringList describe(const QList<GateButton> &buttons)
{
    QStringList result;
    for (const GateButton &b : buttons)
        result.append(b.action + u'/' + b.text + (b.dimmed ? u"~"_s : QString()));
    return result;
}

} // namespace

// QTest treats every private slot as a test function; a slot named X_data supplies the table for
// slot X, and X runs once per row.
class TestObjectReadings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsGateValues();
    void namesAndColoursGateStates_data();
    void namesAndColoursGateStates();
    void offersGateButtons_data();
    void offersGateButtons();
    void countsDownToTheAutoClose_data();
    void countsDownToTheAutoClose();
    void ordersEventActions_data();
    void ordersEventActions();
    void readsEventActionsSettingsAndBadEntries();
    void readsTheWeather_data();
    void readsTheWeather();
    void picksWeatherIcons_data();
    void picksWeatherIcons();
    void readsTheHvacUnit_data();
    void readsTheHvacUnit();
    void checksWebAddresses_data();
    void checksWebAddresses();
    void keepsNavigationOnTheSite_data();
    void keepsNavigationOnTheSite();
};

// Gate values are keyed "gate:<id>:<field>" with the id passed separately; the
// "system:gate:drive:controls" entry uses another prefix, and the test expects controls to come
// from "gate:drive:controls" rather than from it.
void TestObjectReadings::readsGateValues()
{
    const SystemValueMap values{{"gate:drive:state", "open"}, {"system:gate:drive:controls", "x"},
        {"gate:drive:controls", "open-stop-close"}, {"gate:drive:pending", "opening"},
        {"gate:drive:pendingBy", "auto-close"}, {"gate:drive:warning", "1"}, {"gate:drive:countdownEnds", "1700000090.9"},
        {"gate:drive:fault", QJsonValue::Null}};
    const GateReading reading = GateReading::fromSystemValues(values, "drive");
    QCOMPARE(reading.state, u"open"_s);
    QCOMPARE(reading.controls, u"open-stop-close"_s);
    QCOMPARE(reading.pending, u"opening"_s);
    QCOMPARE(gatePendingLabel(reading.pending), u"Opening..."_s);
    QCOMPARE(gatePendingByLine(reading.pendingBy), u"automatic close"_s);
    // Here the warning arrives as the text "1" and further down as a boolean true, and both are
    // expected to read as set; a null fault reads as an empty string.
    QVERIFY(reading.warning);
    QCOMPARE(reading.countdownEnds, qint64(1700000090)); // truncated
    QVERIFY(reading.fault.isEmpty());

    // Nothing reported; a warning as a boolean; a moment that is no number.
    QCOMPARE(GateReading::fromSystemValues({}, "drive").state, u"unknown"_s);
    const GateReading other = GateReading::fromSystemValues({{"gate:g:state", "closed"},
        {"gate:g:warning", true}, {"gate:g:countdownEnds", "soon"}}, "g");
    QCOMPARE(other.state, u"closed"_s);
    QVERIFY(other.warning);
    // A countdown end that does not parse as a number reads as 0, which is also the value
    // gateSecondsLeft treats as no countdown at all.
    QCOMPARE(other.countdownEnds, qint64(0));
    // Any pendingBy value other than the reserved "auto-close" names who pressed; a pending value
    // with no known label gives an empty string, not a fallback.
    QCOMPARE(gatePendingByLine("ana"), u"pressed by ana"_s);
    QCOMPARE(gatePendingLabel("resting"), QString());
}

// Each state maps to a label and a 32-bit colour value. Opening and closing share one colour, as
// do open and stopped, and any state not listed (here "jammed") falls back to "Unknown" with its
// own colour.
void TestObjectReadings::namesAndColoursGateStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("color");
    QTest::newRow("closed") << "closed" << "Closed" << 0xFF2ECC71u;
    QTest::newRow("open") << "open" << "Open" << 0xFFF39C12u;
    QTest::newRow("stopped") << "stopped" << "Stopped (partly open)" << 0xFFF39C12u;
    QTest::newRow("opening") << "opening" << "Opening" << 0xFF36C5FFu;
    QTest::newRow("closing") << "closing" << "Closing" << 0xFF36C5FFu;
    QTest::newRow("fault") << "fault" << "Fault" << 0xFFE74C3Cu;
    QTest::newRow("other") << "jammed" << "Unknown" << 0xFF9E9E9Eu;
}

void TestObjectReadings::namesAndColoursGateStates()
{
    QFETCH(QString, state);
    QFETCH(QString, label);
    QFETCH(quint32, color);
    QCOMPARE(gateStateLabel(state), label);
    QCOMPARE(gateStateColor(state), color);
}

// The controls string picks a layout. "open-stop-close" gives three buttons and "open-close" gives
// two, with the button matching the current state dimmed. Both toggle layouts give a single
// "toggle" button whose text follows the state: closed offers Open, and open offers Close.
// Controls that are not recognised give no buttons.
void TestObjectReadings::offersGateButtons_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("three, open dimmed") << "open-stop-close" << "open"
                                        << QStringList{"open/Open~", "stop/Stop", "close/Close"};
    QTest::newRow("two, close dimmed") << "open-close" << "closed" << QStringList{"open/Open", "close/Close~"};
    QTest::newRow("toggle closed") << "toggle" << "closed" << QStringList{"toggle/Open"};
    QTest::newRow("toggle open") << "toggle-open-close" << "open" << QStringList{"toggle/Close"};
    // While the gate moves, the two toggle layouts differ: a plain "toggle" offers Stop, while
    // "toggle-open-close" offers "Turn round".
    QTest::newRow("toggle moving stops") << "toggle" << "opening" << QStringList{"toggle/Stop"};
    QTest::newRow("toggle moving turns") << "toggle-open-close" << "closing" << QStringList{"toggle/Turn round"};
    // "stopped" is neither open, closed nor moving, so the toggle falls back to the generic
    // "Operate".
    QTest::newRow("toggle other") << "toggle" << "stopped" << QStringList{"toggle/Operate"};
    QTest::newRow("unknown controls") << "levitate" << "open" << QStringList{};
}

void TestObjectReadings::offersGateButtons()
{
    QFETCH(QString, controls);
    QFETCH(QString, state);
    QFETCH(QStringList, buttons);
    QCOMPARE(describe(gateButtonsFor(controls, state)), buttons);
}

// ahead is how far the end lies from now, and left is the expected remainder in seconds. For
// example, 3700 s is 1 h 1 min 40 s, giving "1:01:40". Under an hour there is no hour field and
// the seconds are padded to two digits (9 s gives "0:09"). An end already past clamps to 0, shown
// as "0:00".
void TestObjectReadings::countsDownToTheAutoClose_data()
{
    QTest::addColumn<qint64>("ahead");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("90 s") << qint64(90) << qint64(90) << "1:30";
    QTest::newRow("3700 s") << qint64(3700) << qint64(3700) << "1:01:40";
    QTest::newRow("9 s") << qint64(9) << qint64(9) << "0:09";
    QTest::newRow("past") << qint64(-20) << qint64(0) << "0:00";
}

void TestObjectReadings::countsDownToTheAutoClose()
{
    QFETCH(qint64, ahead);
    QFETCH(qint64, left);
    QFETCH(QString, text);
    // A fixed now keeps the expected remainders independent of the real clock.
    const qint64 now = 1'700'000'000;
    QCOMPARE(gateSecondsLeft(now + ahead, now), left);
    QCOMPARE(formatGateCountdown(gateSecondsLeft(now + ahead, now)), text);
    QCOMPARE(gateSecondsLeft(0, now), qint64(0)); // no countdown at all
    // A negative value passed straight to the formatter also clamps to "0:00".
    QCOMPARE(formatGateCountdown(-5), u"0:00"_s);
}

// Rows are sorted by clock time, and "07:30" and "7:30" compare equal and keep their input order.
// When one row has an empty time, the expected result is the input order for the whole list. With
// only named, rows are first filtered to those ids: b and a come out as a then b, which is time
// order, not the order of the only list. An id in only that matches no row gives an empty result.
void TestObjectReadings::ordersEventActions_data()
{
    QTest::addColumn<QList<EventActionRow>>("rows");
    QTest::addColumn<QStringList>("only");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("7:30 before 10:00") << QList<EventActionRow>{row("b", "10:00"), row("a", "7:30")} << QStringList{}
                                       << QStringList{"a", "b"};
    QTest::newRow("a row without time keeps order")
        << QList<EventActionRow>{row("b", "10:00"), row("a", "7:30"), row("c", "")} << QStringList{}
        << QStringList{"b", "a", "c"};
    QTest::newRow("equal times keep order")
        << QList<EventActionRow>{row("x", "07:30"), row("y", "7:30"), row("z", "06:00")} << QStringList{}
        << QStringList{"z", "x", "y"};
    QTest::newRow("not a clock time") << QList<EventActionRow>{row("b", "10:00"), row("a", "at dawn")}
                                      << QStringList{} << QStringList{"b", "a"};
    QTest::newRow("only named, gateway order")
        << QList<EventActionRow>{row("b", "10:00"), row("a", "7:30"), row("c", "5:00")} << QStringList{"b", "a"}
        << QStringList{"a", "b"};
    QTest::newRow("named but unknown") << QList<EventActionRow>{row("a", "7:30")} << QStringList{"zz"}
                                       << QStringList{};
}

void TestObjectReadings::ordersEventActions()
{
    QFETCH(QList<EventActionRow>, rows);
    QFETCH(QStringList, only);
    QFETCH(QStringList, shown);
    QCOMPARE(ids(eventActionRowsFor(rows, only)), shown);
}

// Entries of eventActionIds that are not strings are turned into text (7 becomes "7" and true
// becomes "true") rather than dropped; showTime defaults to true when its key is absent.
void TestObjectReadings::readsEventActionsSettingsAndBadEntries()
{
    const EventActionsSettings settings = EventActionsSettings::fromObjectJson(
        QJsonObject{{"eventActionIds", QJsonArray{"a", 7, true}}, {"eventActionsShowTime", false}});
    QCOMPARE(settings.actionIds, (QStringList{"a", "7", "true"}));
    QVERIFY(!settings.showTime);
    QVERIFY(EventActionsSettings::fromObjectJson({}).showTime);

    // A name of the wrong type drops that entry, not the list.
    const QList<EventActionRow> rows = readEventActionRows(
        {QJsonObject{{"id", 1}, {"name", "Fajr"}}, QJsonObject{{"id", "2"}, {"name", 5}}, QJsonObject{{"id", "3"}}});
    // The numeric id 1 survives as "1", the row whose name is a number is dropped, and the row
    // with no name at all is kept, so a missing name is treated differently from a wrongly typed
    // one.
    QCOMPARE(ids(rows), (QStringList{"1", "3"}));
    // The JSON has no "enabled" key, and the row still reads as enabled.
    QVERIFY(rows.first().enabled());
}

void TestObjectReadings::readsTheWeather_data()
{
    QTest::addColumn<SystemValueMap>("values");
    QTest::addColumn<QJsonObject>("settings");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("details");
    const SystemValueMap full{{"weather.temperature", 21.6}, {"weather.humidity", "48.6"},
        {"weather.windSpeed", 11.2}, {"weather.high", 24}, {"weather.low", 15.4}, {"weather.condition", "Sunny"}};
    QTest::newRow("fahrenheit") << full << QJsonObject{{"weatherUnit", "fahrenheit"}} << "71°F" << "Sunny"
                                << "49%  ·  11 km/h  ·  H 75° L 60°";
    QTest::newRow("celsius") << full << QJsonObject{} << "22°C" << "Sunny" << "49%  ·  11 km/h  ·  H 24° L 15°";
    QTest::newRow("details off") << full << QJsonObject{{"weatherShowDetails", false}} << "22°C" << "Sunny" << "";
    // Without a numeric temperature the reading shows "--" and "Weather unavailable", even when a
    // condition such as "Rain" is present, and the details are empty.
    QTest::newRow("no temperature") << SystemValueMap{{"weather.humidity", 50}, {"weather.condition", "Rain"}}
                                    << QJsonObject{} << "--" << "Weather unavailable" << "";
    QTest::newRow("temperature not a number")
        << SystemValueMap{{"weather.temperature", "warm"}, {"weather.humidity", 50}} << QJsonObject{} << "--"
        << "Weather unavailable" << "";
    // -0.4 is expected as "0°C". A high without a low drops the details line, and a missing
    // condition gives empty text rather than the unavailable message.
    QTest::newRow("high without low") << SystemValueMap{{"weather.temperature", -0.4}, {"weather.high", 3}}
                                      << QJsonObject{} << "0°C" << "" << "";
}

void TestObjectReadings::readsTheWeather()
{
    QFETCH(SystemValueMap, values);
    QFETCH(QJsonObject, settings);
    QFETCH(QString, temperature);
    QFETCH(QString, condition);
    QFETCH(QString, details);
    const WeatherReading reading = WeatherReading::fromSystemValues(values);
    const WeatherSettings options = WeatherSettings::fromObjectJson(settings);
    QCOMPARE(weatherTemperatureText(reading, options.fahrenheit), temperature);
    QCOMPARE(weatherConditionText(reading), condition);
    QCOMPARE(weatherDetailsText(reading, options), details);
}

// isDay means night only when it is false or the text "false"; 0 and a null value count as day.
// Partly cloudy shows Cloud at night instead of a moon, drizzle and rain share WaterDrop, and a
// null icon falls back to Cloud.
void TestObjectReadings::picksWeatherIcons_data()
{
    QTest::addColumn<QJsonValue>("icon");
    QTest::addColumn<QJsonValue>("isDay");
    QTest::addColumn<int>("expected");
    QTest::newRow("clear day") << QJsonValue("clear") << QJsonValue() << int(WeatherIcon::Sun);
    QTest::newRow("clear night") << QJsonValue("clear") << QJsonValue(false) << int(WeatherIcon::Moon);
    QTest::newRow("night as text") << QJsonValue("clear") << QJsonValue("false") << int(WeatherIcon::Moon);
    QTest::newRow("zero is not night") << QJsonValue("clear") << QJsonValue(0) << int(WeatherIcon::Sun);
    QTest::newRow("partly cloudy day") << QJsonValue("partly-cloudy") << QJsonValue(true)
                                       << int(WeatherIcon::SunBehindCloud);
    QTest::newRow("partly cloudy night") << QJsonValue("partly-cloudy") << QJsonValue(false)
                                         << int(WeatherIcon::Cloud);
    QTest::newRow("fog") << QJsonValue("fog") << QJsonValue() << int(WeatherIcon::Fog);
    QTest::newRow("drizzle") << QJsonValue("drizzle") << QJsonValue() << int(WeatherIcon::WaterDrop);
    QTest::newRow("rain") << QJsonValue("rain") << QJsonValue() << int(WeatherIcon::WaterDrop);
    QTest::newRow("snow") << QJsonValue("snow") << QJsonValue() << int(WeatherIcon::Snowflake);
    QTest::newRow("thunder") << QJsonValue("thunder") << QJsonValue() << int(WeatherIcon::Thunderstorm);
    QTest::newRow("absent") << QJsonValue() << QJsonValue() << int(WeatherIcon::Cloud);
}

void TestObjectReadings::picksWeatherIcons()
{
    QFETCH(QJsonValue, icon);
    QFETCH(QJsonValue, isDay);
    QFETCH(int, expected);
    SystemValueMap values;
    if (!icon.isUndefined())
        values.insert("weather.icon", icon);
    if (!isDay.isUndefined())
        values.insert("weather.isDay", isDay);
    const WeatherReading reading = WeatherReading::fromSystemValues(values);
    // The enum is compared as int because the table column stores int.
    QCOMPARE(int(weatherIconFor(reading.icon, reading.isDay)), expected);
}

// In these rows only a JSON number 1 or a boolean true reads as on, and the text "1" reads as off.
// A numeric temperature is shown with one decimal (21.46 gives "21.5°", and -3 gives "-3.0°"),
// while the text "22" and null give "--°".
void TestObjectReadings::readsTheHvacUnit_data()
{
    QTest::addColumn<QJsonValue>("onOff");
    QTest::addColumn<QJsonValue>("temperature");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("text");
    QTest::newRow("value 1 is on") << QJsonValue(1) << QJsonValue(21.46) << true << "21.5°";
    QTest::newRow("true is on") << QJsonValue(true) << QJsonValue(-3) << true << "-3.0°";
    QTest::newRow("0 is off") << QJsonValue(0) << QJsonValue("22") << false << "--°";
    QTest::newRow("text is off") << QJsonValue("1") << QJsonValue() << false << "--°";
    QTest::newRow("absent is off") << QJsonValue() << QJsonValue(QJsonValue::Null) << false << "--°";
}

void TestObjectReadings::readsTheHvacUnit()
{
    QFETCH(QJsonValue, onOff);
    QFETCH(QJsonValue, temperature);
    QFETCH(bool, on);
    QFETCH(QString, text);
    // Each group address maps to an object whose "value" member holds the reading, so the reader
    // has to look inside that object rather than at the address entry itself.
    QJsonObject knx;
    if (!onOff.isUndefined())
        knx.insert("3/2/101", QJsonObject{{"value", onOff}, {"timestamp", "2026-03-01T12:00:00Z"}});
    if (!temperature.isUndefined())
        knx.insert("3/2/2", QJsonObject{{"value", temperature}});
    // The on/off address is passed first and the temperature address second.
    const HvacReading reading = HvacReading::fromKnxValues(knx, "3/2/101", "3/2/2");
    QCOMPARE(reading.on, on);
    QCOMPARE(formatHvacTemperature(reading.roomTemperature), text);
    // Without an address the unit counts as off.
    QVERIFY(!HvacReading::fromKnxValues(knx, "", "").on);
}

// Surrounding blanks are trimmed before the checks. http and https need a well-formed host, and
// text without a scheme counts as invalid rather than as not a web page. Of the qrc addresses in
// these rows, only a page under /demo/web/ loads; another resource, or a path that leaves that
// folder through "..", is refused. Empty text is not loadable but reports no problem.
void TestObjectReadings::checksWebAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loadable");
    QTest::addColumn<QString>("problem");
    const QString invalid = "The web address is not valid.";
    const QString notWeb = "Only web pages (http:// or https://) can be shown.";
    QTest::newRow("https") << "https://example.com/panel?x=1" << true << "";
    QTest::newRow("http with blanks") << "  http://192.168.1.1/ " << true << "";
    QTest::newRow("packaged page") << "qrc:/demo/web/router.html" << true << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("no scheme") << "example.com" << false << invalid;
    QTest::newRow("no host") << "http://" << false << invalid;
    QTest::newRow("malformed") << "http://exa mple.com" << false << invalid;
    QTest::newRow("file") << "file:///etc/passwd" << false << notWeb;
    QTest::newRow("javascript") << "javascript:alert(1)" << false << notWeb;
    QTest::newRow("other resource") << "qrc:/demo/demo_project.json.gz" << false << notWeb;
    QTest::newRow("resource climbing out") << "qrc:/demo/web/../demo_project.json.gz" << false << notWeb;
}

void TestObjectReadings::checksWebAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, loadable);
    QFETCH(QString, problem);
    const WebPageAddress address = WebPageAddress::fromText(text);
    QCOMPARE(address.isLoadable(), loadable);
    QCOMPARE(address.problem, problem);
    // isEmpty is compared with the raw, untrimmed text; in these rows only the empty row expects
    // it to be true.
    QCOMPARE(address.isEmpty(), text.isEmpty());
}

// Navigation is allowed only to the home page's host and port. Host case is ignored, and an http
// home may move to https on the same host. A qrc home may reach other qrc pages but not the web,
// and a web home may not reach a file URL.
void TestObjectReadings::keepsNavigationOnTheSite_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("same site") << "http://192.168.1.1/" << "http://192.168.1.1/status" << true;
    QTest::newRow("upgrade to https") << "http://Panel.example.com/" << "https://panel.example.com/login" << true;
    QTest::newRow("other site") << "https://panel.example.com/" << "https://evil.example.net/" << false;
    QTest::newRow("other port") << "http://10.0.0.5:8080/" << "http://10.0.0.5:9000/" << false;
    QTest::newRow("file from web") << "https://panel.example.com/" << "file:///etc/passwd" << false;
    QTest::newRow("packaged to packaged") << "qrc:/demo/web/router.html" << "qrc:/demo/web/other.html" << true;
    QTest::newRow("packaged to web") << "qrc:/demo/web/router.html" << "https://example.com/" << false;
}

void TestObjectReadings::keepsNavigationOnTheSite()
{
    QFETCH(QString, home);
    QFETCH(QString, target);
    QFETCH(bool, allowed);
    QCOMPARE(webNavigationAllowed(QUrl(home), QUrl(target)), allowed);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed; the moc
// include supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestObjectReadings)
#include "tst_object_readings.moc"
