#pragma once

#include "services/live/system_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// What the gateway reports of one gate, read from the system values
// "gate:<id>:<field>".
struct GateReading {
    QString state = QStringLiteral("unknown");
    QString controls;
    QString pending;   // "opening", "closing", "stopping", or empty
    QString pendingBy; // "auto-close", a user name, or empty
    QString fault;
    bool warning = false;
    // The auto-close moment in whole seconds since the epoch; 0 for none.
    qint64 countdownEnds = 0;

    static GateReading fromSystemValues(const SystemValueMap &values, const QString &gateId);
};

// "Closed", "Open", "Stopped (partly open)", ..., "Unknown".
QString gateStateLabel(const QString &state);
// ARGB: green closed, orange open or stopped, blue moving, red fault, grey.
quint32 gateStateColor(const QString &state);
// The state line while an action is under way: "Opening...", "Closing...",
// "Stopping...", or empty.
QString gatePendingLabel(const QString &pending);
// "automatic close", "pressed by <name>", or empty.
QString gatePendingByLine(const QString &pendingBy);

enum class GateIcon { ArrowUp, ArrowDown, Stop, Reverse };

// One action the gate offers: the command sent, its symbol and its text
// (the button's tooltip and the choice dialog's entry).
struct GateButton {
    QString action; // "open", "close", "stop" or "toggle"
    GateIcon icon = GateIcon::ArrowUp;
    QString text;
    // Its action is the state the gate is already in; still usable.
    bool dimmed = false;

    bool operator==(const GateButton &) const = default;
};

// The buttons for the gate's "controls" in its current state; none for
// controls the panel does not know.
QList<GateButton> gateButtonsFor(const QString &controls, const QString &state);

// Whole seconds until the auto-close, never below 0.
qint64 gateSecondsLeft(qint64 countdownEnds, qint64 nowSeconds);
// "M:SS" below an hour, else "H:MM:SS"; a negative count reads as 0.
QString formatGateCountdown(qint64 seconds);

} // namespace tamsorel
