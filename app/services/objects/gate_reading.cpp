/*
 * Reads one gate's fields from the system values under "gate:<id>:<field>" into a GateReading, and
 * maps its strings and numbers to the labels, colours, buttons and countdown text a gate panel
 * shows. Each mapping falls back to a neutral result for values it does not list.
 */
#include "services/objects/gate_reading.h"

#include "services/power/field_binding.h"

#include <cmath>

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

std::optional<QJsonValue> field(const SystemValueMap &values, const QString &gateId, QLatin1StringView name)
{
    return resolveSystemValueRaw(values, "gate:"_L1 + gateId + u':' + name);
}

QString textField(const SystemValueMap &values, const QString &gateId, QLatin1StringView name)
{
    const auto value = field(values, gateId, name);
    return value ? textFromValue(*value) : QString();
}

} // namespace

GateReading GateReading::fromSystemValues(const SystemValueMap &values, const QString &gateId)
{
    GateReading reading;
    // Without an id there is no key to look up, so the defaults come back: state "unknown", texts
    // empty, no warning and countdown 0.
    if (gateId.isEmpty())
        return reading;
    // State is replaced only when the value exists, so "unknown" stays otherwise; the text fields
    // below fall back to empty.
    if (const auto state = field(values, gateId, "state"_L1))
        reading.state = textFromValue(*state);
    reading.controls = textField(values, gateId, "controls"_L1);
    reading.pending = textField(values, gateId, "pending"_L1);
    reading.pendingBy = textField(values, gateId, "pendingBy"_L1);
    reading.fault = textField(values, gateId, "fault"_L1);
    // A warning counts when it is JSON true or its text is "1"; anything else, including absence,
    // is false.
    if (const auto warning = field(values, gateId, "warning"_L1))
        reading.warning = *warning == QJsonValue(true) || textFromValue(*warning) == "1"_L1;
    if (const auto ends = field(values, gateId, "countdownEnds"_L1)) {
        // Fractions drop toward zero, so 12.7 gives 12 and -3.5 gives -3; a non-number or
        // out-of-bound value leaves 0, meaning no countdown.
        const std::optional<double> seconds = numberFromValue(*ends);
        // Beyond this a date means nothing, and the subtraction stays safe.
        if (seconds && std::abs(*seconds) < 1e15)
            reading.countdownEnds = qint64(std::trunc(*seconds));
    }
    return reading;
}

QString gateStateLabel(const QString &state)
{
    if (state == "closed"_L1)
        return u"Closed"_s;
    if (state == "open"_L1)
        return u"Open"_s;
    if (state == "stopped"_L1)
        return u"Stopped (partly open)"_s;
    if (state == "opening"_L1)
        return u"Opening"_s;
    if (state == "closing"_L1)
        return u"Closing"_s;
    if (state == "fault"_L1)
        return u"Fault"_s;
    return u"Unknown"_s;
}

quint32 gateStateColor(const QString &state)
{
    if (state == "closed"_L1)
        return 0xFF2ECC71;
    if (state == "open"_L1 || state == "stopped"_L1)
        return 0xFFF39C12;
    if (state == "opening"_L1 || state == "closing"_L1)
        return 0xFF36C5FF;
    if (state == "fault"_L1)
        return 0xFFE74C3C;
    return 0xFF9E9E9E;
}

QString gatePendingLabel(const QString &pending)
{
    if (pending == "opening"_L1)
        return u"Opening..."_s;
    if (pending == "closing"_L1)
        return u"Closing..."_s;
    if (pending == "stopping"_L1)
        return u"Stopping..."_s;
    return QString();
}

QString gatePendingByLine(const QString &pendingBy)
{
    if (pendingBy.isEmpty())
        return QString();
    if (pendingBy == "auto-close"_L1)
        return u"automatic close"_s;
    return u"pressed by "_s + pendingBy;
}

QList<GateButton> gateButtonsFor(const QString &controls, const QString &state)
{
    // Open and Close are dimmed when the gate already rests in their state; Stop never is.
    const GateButton open{u"open"_s, GateIcon::ArrowUp, u"Open"_s, state == "open"_L1};
    const GateButton stop{u"stop"_s, GateIcon::Stop, u"Stop"_s, false};
    const GateButton close{u"close"_s, GateIcon::ArrowDown, u"Close"_s, state == "closed"_L1};
    if (controls == "open-close"_L1)
        return {open, close};
    if (controls == "open-stop-close"_L1)
        return {open, stop, close};
    // Unknown controls, including empty, give no buttons.
    if (controls != "toggle"_L1 && controls != "toggle-open-close"_L1)
        return {};

    GateButton toggle{u"toggle"_s, GateIcon::Reverse, u"Operate"_s, false};
    const bool turnsRound = controls == "toggle-open-close"_L1;
    // At rest the toggle names the move it will make; while moving it stops or turns round by
    // controls; stopped, fault or unknown keep "Operate".
    if (state == "closed"_L1) {
        toggle.icon = GateIcon::ArrowUp;
        toggle.text = u"Open"_s;
    } else if (state == "open"_L1) {
        toggle.icon = GateIcon::ArrowDown;
        toggle.text = u"Close"_s;
    } else if (state == "opening"_L1 || state == "closing"_L1) {
        toggle.icon = turnsRound ? GateIcon::Reverse : GateIcon::Stop;
        toggle.text = turnsRound ? u"Turn round"_s : u"Stop"_s;
    }
    return {toggle};
}

qint64 gateSecondsLeft(qint64 countdownEnds, qint64 nowSeconds)
{
    // Zero or negative means no countdown; a passed moment also clamps, e.g. ends 1000 with now
    // 970 gives 30, with now 1010 gives 0.
    if (countdownEnds <= 0)
        return 0;
    return std::max<qint64>(0, countdownEnds - nowSeconds);
}

QString formatGateCountdown(qint64 seconds)
{
    // E.g. 65 gives "1:05" and 3725 gives "1:02:05"; minutes are zero-padded only once hours show.
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (hours == 0)
        return u"%1:%2"_s.arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    return u"%1:%2:%3"_s.arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace tamsorel
