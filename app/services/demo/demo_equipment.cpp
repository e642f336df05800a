/*
 * Produces the demo's equipment answers as JSON in the gateway's form. It covers fixed UPS,
 * genset, solar and network readings, plus network events dated from a given time. DemoAcUnits
 * reads the project's unit list once and fills in missing ids, names, groups and positions. It
 * keeps per-unit state in a hash that status() or control() creates on first use, so a unit's
 * starting on/off depends on which of them reaches it first. facilitySystemValues derives system
 * values from the page objects for the network panels and the AC panels' additional units.
 */
#include "services/demo/demo_equipment.h"

#include "models/smart_object.h"
#include "services/demo/demo_values.h"

#include <algorithm>

namespace tamsorel::demo {

namespace {

using namespace Qt::Literals::StringLiterals;

// The root passes an empty parentId, so its object has no "parentId" key at all.
QJsonObject networkNode(const QString &id, const QString &name, const QString &type, const QString &ip,
                        const QString &parentId, const QString &state)
{
    QJsonObject node{{u"id"_s, id}, {u"name"_s, name}, {u"type"_s, type}, {u"ip"_s, ip}, {u"state"_s, state}};
    if (!parentId.isEmpty())
        node.insert(u"parentId"_s, parentId);
    return node;
}

// Only nodes that answer get a latency; the down switch and the unreachable devices have none.
QJsonObject withLatency(QJsonObject node, double latencyMs)
{
    node.insert(u"latencyMs"_s, latencyMs);
    return node;
}

QString isoUtc(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QJsonObject upsStatusJson(const QString &mode)
{
    return QJsonObject{
        {u"adapterConnected"_s, true},   {u"mode"_s, mode},
        {u"loadPercentL1"_s, 41},        {u"loadPercentTotal"_s, 41},
        {u"batteryCapacity"_s, 96},      {u"outputVoltageL1"_s, 230},
        {u"outputCurrentL1"_s, 6.2},     {u"outputFrequency"_s, 50.0},
        {u"batteryVoltage"_s, 54.6},     {u"temperature"_s, 29},
        {u"backupTimeRemaining"_s, 48},  {u"inputMainsVoltageL1"_s, 231},
        {u"outputActivePower"_s, 1.4},   {u"inputMainsFrequency"_s, 50.0},
    };
}

// processStatusText follows the mode: only "Off" reads Stopped. Every other mode reads Running,
// and speed and currents stay the same either way.
QJsonObject gensetStatusJson(const QString &mode)
{
    return QJsonObject{
        {u"adapterConnected"_s, true},
        {u"speed"_s, 1500},
        {u"batteryVoltage"_s, 24.6},
        {u"chargingVoltage"_s, 27.2},
        {u"frequency"_s, 50.0},
        {u"voltageL1"_s, 231},
        {u"voltageL2"_s, 230},
        {u"voltageL3"_s, 229},
        {u"currentL1"_s, 12.4},
        {u"currentL2"_s, 11.8},
        {u"currentL3"_s, 12.1},
        {u"currentTotal"_s, 36.3},
        {u"activePowerTotal"_s, 8.4},
        {u"mode"_s, mode},
        {u"processStatusText"_s, mode == "Off"_L1 ? u"Stopped"_s : u"Running"_s},
        {u"fuelLevel"_s, 72},
    };
}

QString gensetModeAfter(const QString &command, const QString &currentMode)
{
    const QString text = command.toLower();
    // The words are tested in this order on the lowercased text. So "Stop AUTO" gives Off, and any
    // word merely containing "off" or "stop" also gives Off.
    if (text.contains("stop"_L1) || text.contains("off"_L1))
        return u"Off"_s;
    if (text.contains("manual"_L1))
        return u"Manual"_s;
    if (text.contains("auto"_L1))
        return u"Auto"_s;
    // A command naming none of the words leaves the mode unchanged.
    return currentMode;
}

QJsonObject solarStatusJson()
{
    return QJsonObject{
        {u"adapterConnected"_s, true},  {u"acCurrentTotal"_s, 18.3},
        {u"acVoltageAN"_s, 231},        {u"acPower"_s, 4200},
        {u"acFrequency"_s, 50.0},       {u"acPowerFactor"_s, 0.99},
        {u"dcCurrent"_s, 9.4},          {u"dcVoltage"_s, 460},
        {u"dcPower"_s, 4300},           {u"cabinetTemperature"_s, 38},
        {u"stateText"_s, u"Running"_s}, {u"lifetimeActiveEnergyWh"_s, 8400000},
        {u"mppt1DcCurrent"_s, 9.4},     {u"mppt1DcVoltage"_s, 460},
        {u"mppt1DcPower"_s, 4300},
    };
}

QJsonObject networkStatusJson()
{
    // Switch 2 is down and its two children are unreachable. The hand-written summary and counts
    // agree with this tree: offline 3 counts s2, c2 and p1 out of 6 nodes.
    QJsonObject switchTwo = networkNode(u"s2"_s, u"Switch 2"_s, u"switch"_s, u"192.168.1.3"_s, u"r"_s, u"down"_s);
    switchTwo.insert(u"unreachableCount"_s, 2);
    const QJsonArray nodes{
        withLatency(networkNode(u"r"_s, u"Router"_s, u"router"_s, u"192.168.1.1"_s, {}, u"up"_s), 1.2),
        withLatency(networkNode(u"s1"_s, u"Switch 1"_s, u"switch"_s, u"192.168.1.2"_s, u"r"_s, u"up"_s), 2.0),
        withLatency(networkNode(u"c1"_s, u"Gate camera"_s, u"camera"_s, u"192.168.1.16"_s, u"s1"_s, u"up"_s), 3.1),
        switchTwo,
        networkNode(u"c2"_s, u"Garden camera"_s, u"camera"_s, u"192.168.1.17"_s, u"s2"_s, u"unreachable"_s),
        networkNode(u"p1"_s, u"Office printer"_s, u"printer"_s, u"192.168.1.125"_s, u"s2"_s, u"unreachable"_s),
    };
    return QJsonObject{
        {u"enabled"_s, true},
        {u"severity"_s, u"warning"_s},
        {u"summary"_s, u"Switch 2 is down (2 unreachable) \u00b7 Internet OK"_s},
        {u"internet"_s, QJsonObject{{u"state"_s, u"up"_s}, {u"latencyMs"_s, 8.4}}},
        {u"counts"_s, QJsonObject{{u"total"_s, 6}, {u"offline"_s, 3}}},
        {u"nodes"_s, nodes},
    };
}

QJsonArray networkEventsJson(const QDateTime &now)
{
    // A minute in milliseconds. The switch went down 4 minutes before `now`; the internet came
    // back 5 hours before `now` after being down 7 minutes (420000 ms).
    constexpr qint64 minute = 60 * 1000;
    return QJsonArray{
        QJsonObject{{u"at"_s, isoUtc(now.addMSecs(-4 * minute))},
                    {u"nodeId"_s, u"s2"_s},
                    {u"name"_s, u"Switch 2"_s},
                    {u"type"_s, u"switch"_s},
                    {u"event"_s, u"down"_s}},
        QJsonObject{{u"at"_s, isoUtc(now.addMSecs(-5 * 60 * minute))},
                    {u"nodeId"_s, u"internet"_s},
                    {u"name"_s, u"Internet"_s},
                    {u"type"_s, u"internet"_s},
                    {u"event"_s, u"up"_s},
                    {u"downMs"_s, double(7 * minute)}},
    };
}

DemoAcUnits::DemoAcUnits(QJsonArray units)
{
    // The two counters are separate. Generated ids run ac-0, ac-1, … and generated names run AC 1,
    // AC 2, …, so a unit with an id but no name still gets "AC 1".
    int idless = 0;
    int nameless = 0;
    for (const QJsonValue &value : units) {
        if (!value.isObject())
            continue;
        const QJsonObject unit = value.toObject();
        UnitEntry entry;
        // This is taken before this unit's own increment, so a run of idless units gets 0, 1, 2;
        // status() uses its parity to choose the starting state.
        entry.idlessBefore = idless;
        const QJsonValue id = unit.value("id"_L1);
        // An empty string id counts as missing, the same as an absent or non-string one.
        entry.id = id.isString() && !id.toString().isEmpty() ? id.toString() : u"ac-%1"_s.arg(idless++);
        const QJsonValue name = unit.value("name"_L1);
        entry.name = name.isString() && !name.toString().isEmpty() ? name.toString() : u"AC %1"_s.arg(++nameless);
        // A non-numeric or absent group becomes 2 and a missing unitInGroup becomes 0; numeric
        // values pass through unchanged.
        entry.group = unit.value("group"_L1).isDouble() ? unit.value("group"_L1) : QJsonValue(2);
        entry.unitInGroup = unit.value("unitInGroup"_L1).isDouble() ? unit.value("unitInGroup"_L1) : QJsonValue(0);
        m_entries.append(entry);
    }
}

// Creates the state with `startsOn` only when the id is first seen; later calls ignore `startsOn`.
// The returned reference points into m_states and is used before any further insertion.
DemoAcUnits::UnitState &DemoAcUnits::stateFor(const QString &unitId, bool startsOn)
{
    auto found = m_states.find(unitId);
    if (found == m_states.end()) {
        UnitState state;
        state.onOff = startsOn;
        found = m_states.insert(unitId, state);
    }
    return *found;
}

QJsonObject DemoAcUnits::status()
{
    QJsonArray units;
    for (const UnitEntry &entry : std::as_const(m_entries)) {
        // A unit starts on when an even number of idless units precede it. For example, if the
        // first two lack ids, the first (0 before) starts on, the second (1 before) starts off,
        // and later units (2 before) start on. Room temperature is 25.0 plus a half step per unit
        // of stableHash(id) % 5.
        const UnitState &state = stateFor(entry.id, entry.idlessBefore % 2 == 0);
        units.append(QJsonObject{
            {u"id"_s, entry.id},
            {u"name"_s, entry.name},
            {u"group"_s, entry.group},
            {u"unitInGroup"_s, entry.unitInGroup},
            {u"onOff"_s, state.onOff},
            {u"setpoint"_s, state.setpoint},
            {u"mode"_s, state.mode},
            {u"fanVolume"_s, state.fanVolume},
            {u"malfunction"_s, false},
            {u"warning"_s, false},
            {u"roomTemperature"_s, 25.0 + (stableHash(entry.id) % 5) / 2.0},
        });
    }
    return QJsonObject{{u"adapterConnected"_s, true}, {u"units"_s, units}};
}

void DemoAcUnits::control(const QString &unitId, const Control &control)
{
    // A unit commanded before any status() call starts off. Ids outside the list get a state too,
    // but status() never shows them.
    UnitState &state = stateFor(unitId, false);
    // Only the fields set in the Control change; unset ones keep the unit's last value.
    if (control.onOff)
        state.onOff = *control.onOff;
    if (control.setpoint)
        state.setpoint = *control.setpoint;
    if (control.mode)
        state.mode = *control.mode;
    if (control.fanVolume)
        state.fanVolume = *control.fanVolume;
}

void DemoAcUnits::controlAll(const Control &control)
{
    // The same control is applied to each listed unit in list order, creating states as control()
    // does.
    for (const UnitEntry &entry : std::as_const(m_entries))
        this->control(entry.id, control);
}

QList<QPair<QString, QJsonValue>> facilitySystemValues(const QList<SmartObject> &objects)
{
    QList<QPair<QString, QJsonValue>> values;
    // Network values are added only when some page object is a network-status or network-tree.
    const bool showsNetwork = std::any_of(objects.cbegin(), objects.cend(), [](const SmartObject &object) {
        return object.type() == "network-status"_L1 || object.type() == "network-tree"_L1;
    });
    if (showsNetwork) {
        const QJsonObject network = networkStatusJson();
        values.append({u"network:summary"_s, network.value(u"summary"_s)});
        values.append({u"network:status"_s, network.value(u"severity"_s)});
    }
    // A running split unit: on, cooling at a middle fan speed.
    const QHash<QString, QJsonValue> unitValues{{u"onOff"_s, true}, {u"roomTemperature"_s, 24.6},
        {u"setpoint"_s, 23}, {u"mode"_s, 2}, {u"fanVolume"_s, 3}};
    // Each ac-panel's additional units map field names to system value ids. Only string ids bound
    // to the five known fields get a value; for example, {"setpoint": "x"} yields ("x", 23). An id
    // bound twice appears twice.
    for (const SmartObject &object : objects) {
        if (object.type() != "ac-panel"_L1)
            continue;
        // A panel without additionalUnits gives an empty array, so nothing is added for it.
        for (const QJsonValue &unit : object.rawJson().value(u"additionalUnits"_s).toArray()) {
            const QJsonObject bindings = unit.toObject().value(u"fieldBindings"_s).toObject();
            for (auto it = bindings.begin(); it != bindings.end(); ++it)
                if (it.value().isString() && unitValues.contains(it.key()))
                    values.append({it.value().toString(), unitValues.value(it.key())});
        }
    }
    return values;
}

} // namespace tamsorel::demo
