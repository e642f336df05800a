/*
 * Provides the demo's fixed weather readings and simulates gate drives. DemoGates makes one Gate
 * for each gate object that has a usable id and keeps every gate's state in m_gates. It drives the
 * motion through one single-shot timer per gate. command() routes to move() or stop(). move()
 * chains timer steps from pending to moving to arrived and, when opening, on to a warning and an
 * automatic close. publish() sends the changed values through the report callback after every
 * step. Because each gate has only one timer, arming a new step replaces whichever step was
 * waiting.
 */
#include "services/demo/demo_objects.h"

#include "models/smart_object.h"
#include "services/gateway/gateway_errors.h"
#include "services/platform/clock.h"

namespace tamsorel::demo {

namespace {

using namespace Qt::Literals::StringLiterals;

QString controlsFor(const SmartObject &object)
{
    // The row-style gate shows all three buttons; the others one toggle, so
    // the demo has both kinds of drive.
    return object.rawJson().value("gateStyle"_L1) == QJsonValue(u"round"_s) ? u"toggle-open-close"_s
                                                                           : u"open-stop-close"_s;
}

} // namespace

SystemValueList weatherSystemValues(int localHour)
{
    // Day runs from hour 6 through hour 18, so hour 19 and any hour outside 0 to 23 count as
    // night.
    const bool day = localHour >= 6 && localHour < 19;
    return {
        {u"weather.temperature"_s, day ? 27.4 : 22.8},
        {u"weather.humidity"_s, day ? 46 : 63},
        {u"weather.windSpeed"_s, 14},
        {u"weather.high"_s, 31},
        {u"weather.low"_s, 21},
        {u"weather.condition"_s, day ? u"Partly cloudy"_s : u"Clear"_s},
        {u"weather.icon"_s, day ? u"partly-cloudy"_s : u"clear"_s},
        {u"weather.isDay"_s, day},
    };
}

DemoGates::DemoGates(const QList<SmartObject> &objects, std::shared_ptr<const Clock> clock, Timing timing,
    Report report, QObject *parent)
    : QObject(parent), m_clock(std::move(clock)), m_timing(timing), m_report(std::move(report))
{
    for (const SmartObject &object : objects) {
        const QJsonValue id = object.rawJson().value("gateId"_L1);
        // Objects of another type, ids that are not non-empty strings, and repeated ids are
        // skipped, so the first object with a given id decides that gate's controls.
        if (object.type() != "gate"_L1 || !id.isString() || id.toString().isEmpty() || m_gates.contains(id.toString()))
            continue;
        Gate gate;
        gate.controls = controlsFor(object);
        // Held through shared_ptr, so the copies of a Gate made by the hash's insert and value
        // calls share one timer.
        gate.step = std::make_shared<QTimer>();
        gate.step->setSingleShot(true);
        m_gates.insert(id.toString(), gate);
    }
}

qint64 DemoGates::nowSeconds() const
{
    // Countdown ends are whole epoch seconds taken from the injected clock rather than from the
    // system time.
    return m_clock->now().toSecsSinceEpoch();
}

// Yields seven entries per gate, in the hash's iteration order.
SystemValueList DemoGates::values() const
{
    SystemValueList values;
    for (auto it = m_gates.cbegin(); it != m_gates.cend(); ++it) {
        const QString prefix = u"gate:"_s + it.key() + u':';
        const Gate &gate = it.value();
        values.append({prefix + u"state"_s, gate.state});
        values.append({prefix + u"controls"_s, gate.controls});
        values.append({prefix + u"pending"_s, gate.pending});
        values.append({prefix + u"pendingBy"_s, gate.pendingBy});
        // The demo never reports a fault, so this value is always empty.
        values.append({prefix + u"fault"_s, u""_s});
        values.append({prefix + u"warning"_s, gate.warning});
        // A value of 0 means that no countdown is running.
        values.append({prefix + u"countdownEnds"_s, double(gate.countdownEnds)});
    }
    return values;
}

QString DemoGates::state(const QString &gateId) const
{
    return m_gates.value(gateId).state;
}

void DemoGates::publish(const QString &gateId)
{
    // Sends only the five values that commands change; controls and fault are set once and never
    // change.
    const Gate &gate = m_gates[gateId];
    const QString prefix = u"gate:"_s + gateId + u':';
    m_report({{prefix + u"state"_s, gate.state},
        {prefix + u"pending"_s, gate.pending},
        {prefix + u"pendingBy"_s, gate.pendingBy},
        {prefix + u"warning"_s, gate.warning},
        {prefix + u"countdownEnds"_s, double(gate.countdownEnds)}});
}

void DemoGates::after(Gate &gate, std::chrono::milliseconds delay, std::function<void()> next)
{
    // Disconnecting first drops the previous step's slot, so only the newest continuation runs;
    // passing this as the connection context ties the slot to the lifetime of DemoGates.
    gate.step->disconnect();
    connect(gate.step.get(), &QTimer::timeout, this, std::move(next));
    gate.step->start(delay);
}

void DemoGates::command(const QString &gateId, const QString &action, const QString &by)
{
    // An unknown gate throws before any state is touched.
    if (!m_gates.contains(gateId))
        throw GatewayException(u"This gate is not part of the demo."_s);
    const QString state = m_gates[gateId].state;
    // Read before dispatch, because toggle depends on whether the gate is moving at this moment.
    const bool moving = state == "opening"_L1 || state == "closing"_L1;
    if (action == "open"_L1)
        move(gateId, true, by);
    else if (action == "close"_L1)
        move(gateId, false, by);
    else if (action == "stop"_L1)
        stop(gateId);
    else if (action == "toggle"_L1 && moving)
        move(gateId, state == "closing"_L1, by);
    else if (action == "toggle"_L1)
        move(gateId, state != "open"_L1, by);
    else
        throw GatewayException(u"The gate does not know the command \"%1\"."_s.arg(action));
}

void DemoGates::move(const QString &gateId, bool opening, const QString &by)
{
    Gate &gate = m_gates[gateId];
    const QString target = opening ? u"open"_s : u"closed"_s;
    // A gate already at its target with nothing pending only publishes again, so closing a closed
    // gate changes nothing.
    if (gate.state == target && gate.pending.isEmpty()) {
        // An open gate told to open starts its countdown again.
        if (opening)
            gate.countdownEnds = nowSeconds() + m_timing.holdOpen.count();
        publish(gateId);
        return;
    }
    // The command shows at once as pending while the drive waits m_timing.start before moving.
    gate.pending = opening ? u"opening"_s : u"closing"_s;
    gate.pendingBy = by;
    // A countdown or warning from an earlier open state no longer applies once the gate moves.
    gate.countdownEnds = 0;
    gate.warning = false;
    publish(gateId);
    after(gate, m_timing.start, [this, gateId, opening] {
        // Each step captures only the id and direction and looks the gate up again when it fires.
        Gate &moving = m_gates[gateId];
        moving.state = opening ? u"opening"_s : u"closing"_s;
        moving.pending.clear();
        moving.pendingBy.clear();
        publish(gateId);
        after(moving, m_timing.travel, [this, gateId, opening] {
            Gate &arrived = m_gates[gateId];
            arrived.state = opening ? u"open"_s : u"closed"_s;
            if (!opening) {
                publish(gateId);
                return;
            }
            // With the default 90 s hold, the warning comes after 67500 ms and the automatic close
            // 22500 ms later.
            const auto hold = std::chrono::duration_cast<std::chrono::milliseconds>(m_timing.holdOpen);
            // For example, a clock at 1000 s gives a countdown ending at 1090 s.
            arrived.countdownEnds = nowSeconds() + m_timing.holdOpen.count();
            publish(gateId);
            after(arrived, hold * 3 / 4, [this, gateId, hold] {
                Gate &waiting = m_gates[gateId];
                waiting.warning = true;
                publish(gateId);
                // The automatic close goes through move() with "auto-close" as the issuer, so it
                // passes the same pending and travel steps as a user's close.
                after(waiting, hold / 4, [this, gateId] { move(gateId, false, u"auto-close"_s); });
            });
        });
    });
}

void DemoGates::stop(const QString &gateId)
{
    Gate &gate = m_gates[gateId];
    // Stopping the timer cancels whatever step came next, the automatic close included.
    gate.step->stop();
    // A gate on its way stays where it is; one that had not started yet
    // (or stands still) keeps its state.
    if (gate.state == "opening"_L1 || gate.state == "closing"_L1)
        gate.state = u"stopped"_s;
    gate.pending.clear();
    gate.pendingBy.clear();
    gate.countdownEnds = 0;
    gate.warning = false;
    publish(gateId);
}

} // namespace tamsorel::demo
