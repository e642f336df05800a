/*
 * Drives demo::DemoGates with a fake clock and checks the gate values it reports, then checks
 * demo::weatherSystemValues. Each report from the gates goes through the callback into a Panel.
 * The Panel keeps the merged value map and records the sequence of states and who started each
 * move, so a test can compare a whole run at the end. QTRY macros wait for the gates' timers to
 * advance the state. Unknown gates and commands are checked to throw.
 */
#include "fake_clock.h"
#include "task_runner.h"

#include "models/smart_object.h"
#include "services/demo/demo_objects.h"
#include "services/gateway/gateway_errors.h"
#include "services/objects/gate_reading.h"
#include "services/objects/weather_reading.h"

#include <QTest>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gate objects carry their gateId and gateStyle; the style decides which controls value is
// reported for the gate.
SmartObject gateObject(const QString &gateId, const QString &style)
{
    return SmartObject::fromJson(QJsonObject{{"id", "o-" + gateId}, {"type", "gate"}, {"gateId", gateId},
        {"gateStyle", style}});
}

// The demo's values as the panel would hold them after every report.
struct Panel {
    SystemValueMap values;
    QStringList states;
    QStringList starters;

    // Merges a report, reads the reading for one gate and appends a state line only when it
    // differs from the last one, so repeated reports of the same state leave one entry. A pending
    // move shows as its pending state with a trailing *, e.g. opening*. Each distinct pendingBy is
    // kept once, in order of first appearance.
    void take(const demo::SystemValueList &reported, const QString &gateId)
    {
        for (const auto &[id, value] : reported)
            values.insert(id, value);
        const GateReading reading = GateReading::fromSystemValues(values, gateId);
        if (!reading.pendingBy.isEmpty() && !starters.contains(reading.pendingBy))
            starters.append(reading.pendingBy);
        const QString line = reading.pending.isEmpty() ? reading.state : reading.pending + u'*';
        if (states.isEmpty() || states.last() != line)
            states.append(line);
    }
};

} // namespace

class TestDemoObjects : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensCountsDownAndClosesByItself();
    void stopsAndRefusesWhatItDoesNotKnow();
    void reportsTheWeather();
};

void TestDemoObjects::opensCountsDownAndClosesByItself()
{
    auto clock = std::make_shared<FakeClock>();
    Panel panel;
    demo::DemoGates::Timing timing{20ms, 40ms, 1s};
    demo::DemoGates gates({gateObject("drive", "row"), gateObject("side", "round")}, clock, timing,
        [&](const demo::SystemValueList &values) { panel.take(values, "drive"); });
    // Loads the starting values so the state list begins with closed before any command.
    panel.take(gates.values(), "drive");
    QCOMPARE(panel.values.value("gate:drive:controls").toString(), u"open-stop-close"_s);
    QCOMPARE(panel.values.value("gate:side:controls").toString(), u"toggle-open-close"_s);

    // pendingBy is already set when command returns, before any timer has run.
    gates.command("drive", "open", "Demo");
    QCOMPARE(panel.values.value("gate:drive:pendingBy").toString(), u"Demo"_s);
    QTRY_COMPARE(gates.state("drive"), u"open"_s);
    const GateReading open = GateReading::fromSystemValues(panel.values, "drive");
    // Once open, the countdown ends one second after the fake clock's now, matching the 1s in the
    // timing.
    QCOMPARE(open.countdownEnds, clock->now().toSecsSinceEpoch() + 1);
    QTRY_VERIFY(GateReading::fromSystemValues(panel.values, "drive").warning);
    QTRY_COMPARE(gates.state("drive"), u"closed"_s);
    // The closing move was started by the gates themselves and is reported as auto-close.
    QCOMPARE(panel.starters, (QStringList{"Demo", "auto-close"}));
    QCOMPARE(panel.states,
        (QStringList{"closed", "opening*", "opening", "open", "closing*", "closing", "closed"}));
    // Closed again, the countdown end is cleared to 0.
    QCOMPARE(GateReading::fromSystemValues(panel.values, "drive").countdownEnds, qint64(0));
}

void TestDemoObjects::stopsAndRefusesWhatItDoesNotKnow()
{
    auto clock = std::make_shared<FakeClock>();
    Panel panel;
    demo::DemoGates gates({gateObject("side", "round")}, clock, demo::DemoGates::Timing{10ms, 300ms, 60s},
        [&](const demo::SystemValueList &values) { panel.take(values, "side"); });
    gates.command("side", "toggle", "Demo");
    QTRY_COMPARE(gates.state("side"), u"opening"_s);
    // Stop takes effect at once, without waiting for a timer.
    gates.command("side", "stop", "Demo");
    QCOMPARE(gates.state("side"), u"stopped"_s);
    // Pumping events past the 300ms in the timing shows that a stopped gate does not resume by
    // itself.
    pump(400ms);
    QCOMPARE(gates.state("side"), u"stopped"_s);
    // An unknown gate id and an unknown command both throw GatewayException.
    QVERIFY_THROWS_EXCEPTION(GatewayException, gates.command("garage", "open", "Demo"));
    QVERIFY_THROWS_EXCEPTION(GatewayException, gates.command("side", "levitate", "Demo"));
}

void TestDemoObjects::reportsTheWeather()
{
    SystemValueMap values;
    // Values go into one map, so the second call's values overwrite the first's wherever ids
    // match.
    for (const auto &[id, value] : demo::weatherSystemValues(14))
        values.insert(id, value);
    const WeatherReading day = WeatherReading::fromSystemValues(values);
    QVERIFY(day.temperature && day.isDay);
    // For 14 the reading is daytime and maps to the SunBehindCloud icon.
    QCOMPARE(int(weatherIconFor(day.icon, day.isDay)), int(WeatherIcon::SunBehindCloud));
    QVERIFY(!weatherDetailsText(day, {}).isEmpty());
    for (const auto &[id, value] : demo::weatherSystemValues(23))
        values.insert(id, value);
    // For 23, with isDay passed as false, the icon maps to Moon.
    QCOMPARE(int(weatherIconFor(WeatherReading::fromSystemValues(values).icon, false)), int(WeatherIcon::Moon));
}

QTEST_GUILESS_MAIN(TestDemoObjects)
#include "tst_demo_objects.moc"
