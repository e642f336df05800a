#pragma once

#include "models/ac_system_status.h"
#include "services/live/system_values.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// An indoor unit the AC manager does not drive: read from live system values
// through its own field bindings, never controlled.
struct AdditionalAcUnit {
    QString id;
    QString name;
    QString location;
    QJsonObject fieldBindings; // field key → system value id

    // The selection key of the unit in the panel ("additional:" + id).
    QString selectionKey() const { return QStringLiteral("additional:") + id; }
};

// The panel object's "additionalUnits": entries that are not objects, and
// keys of the wrong type, are left out rather than refusing the panel.
QList<AdditionalAcUnit> additionalAcUnits(const QJsonObject &rawJson);

// The raw value bound to `key` on the unit; none when unbound or absent.
std::optional<QJsonValue> additionalUnitField(const AdditionalAcUnit &unit, const SystemValueMap &values,
    const QString &key);

// A loosely written flag: a boolean as it is, a number when not 0, a text
// when it reads "true" (any case) or "1".
std::optional<bool> asAcBool(const std::optional<QJsonValue> &value);
// A number truncated, or a text read as an integer.
std::optional<int> asAcInt(const std::optional<QJsonValue> &value);

// The mode label of a code, the number itself when it has none, "--" for none.
QString additionalModeText(std::optional<int> mode);
// The fan volume label, the number itself when it has none, "--" for none.
QString additionalFanText(std::optional<int> fanVolume);

// How many units report that they run (onOff true).
int runningAcUnits(const AcSystemStatus &status);

inline constexpr double kAcSetpointMin = 16;
inline constexpr double kAcSetpointMax = 30;
// The unit set-point when the unit has not reported one.
inline constexpr double kAcDefaultSetpoint = 24;

// The set-point one step up or down, kept within 16..30 °C.
double steppedAcSetpoint(double setpoint, double step);
// The share of the 16..30 °C range the set-point fills, 0..1.
double acSetpointFill(double setpoint);
// "+1 °C above setpoint", "-2 °C below setpoint" or "At setpoint".
QString acRoomDeltaText(double roomTemperature, double setpoint);
// "23°", or "--°" unknown.
QString acTemperatureBadge(std::optional<double> temperature);

} // namespace tamsorel
