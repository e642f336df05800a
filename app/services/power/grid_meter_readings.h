#pragma once

#include "services/live/system_values.h"

#include <QString>

#include <optional>

namespace tamsorel {

// A grid connection's readings from the fixed system values "grid:" + key,
// and what follows from them.
class GridMeterReadings {
public:
    enum class State { Unknown, Importing, Exporting, Idle };

    explicit GridMeterReadings(const SystemValueMap &values) : m_values(values) { }

    // "grid:" + key as a number (a text is read as one); none otherwise.
    std::optional<double> value(const QString &key) const;

    // kW drawn from the grid: "importPowerKw", else the positive part of
    // "activePower".
    std::optional<double> importPower() const;
    // kW fed to the grid: "exportPowerKw", else the negative part of
    // "activePower" (0 while importing).
    std::optional<double> exportPower() const;
    // Importing above 5 W, exporting below −5 W, idle between.
    State state() const;
    static QString stateText(State state);

    bool showsPhase(int phase) const;

    // The smallest of 5, 10, 20, 30, 50, 100, 200, 500, 1000 kW that holds
    // `power`; the power itself above that.
    static double gaugeMax(double power);

private:
    const SystemValueMap &m_values;
};

} // namespace tamsorel
