/*
 * Reads a grid meter's figures from the live system values under "grid:" keys, parsing text values
 * as numbers. Import and export prefer their dedicated keys and otherwise split the signed
 * activePower, where positive means drawn from the grid. state() classifies the same activePower
 * with a small dead band, and gaugeMax picks a dial range.
 */
#include "services/power/grid_meter_readings.h"

#include "services/power/field_binding.h"

#include <algorithm>
#include <array>

namespace tamsorel {

std::optional<double> GridMeterReadings::value(const QString &key) const
{
    // The id starts with "grid:", so the resolver's "system:" retry never applies. A present value
    // that is not a number gives none.
    if (const auto raw = resolveSystemValueRaw(m_values, QStringLiteral("grid:") + key))
        return numberFromValue(*raw);
    return std::nullopt;
}

std::optional<double> GridMeterReadings::importPower() const
{
    if (const auto import = value(QStringLiteral("importPowerKw")))
        return import;
    if (const auto active = value(QStringLiteral("activePower")))
        return std::max(*active, 0.0);
    return std::nullopt;
}

std::optional<double> GridMeterReadings::exportPower() const
{
    if (const auto exported = value(QStringLiteral("exportPowerKw")))
        return exported;
    if (const auto active = value(QStringLiteral("activePower")))
        return *active < 0 ? -*active : 0.0;
    return std::nullopt;
}

GridMeterReadings::State GridMeterReadings::state() const
{
    const auto active = value(QStringLiteral("activePower"));
    if (!active)
        return State::Unknown;
    // The ±0.005 band (5 W by the header's kW) keeps meter noise around zero reading Idle.
    if (*active > 0.005)
        return State::Importing;
    if (*active < -0.005)
        return State::Exporting;
    return State::Idle;
}

QString GridMeterReadings::stateText(State state)
{
    switch (state) {
    case State::Importing:
        return QStringLiteral("Importing from grid");
    case State::Exporting:
        return QStringLiteral("Exporting to grid");
    case State::Idle:
        return QStringLiteral("Idle");
    case State::Unknown:
        break;
    }
    return QStringLiteral("--");
}

bool GridMeterReadings::showsPhase(int phase) const
{
    const QString n = QString::number(phase);
    return value(QStringLiteral("voltageL") + n).has_value() || value(QStringLiteral("currentL") + n).has_value();
}

double GridMeterReadings::gaugeMax(double power)
{
    static constexpr std::array<double, 9> steps = {5, 10, 20, 30, 50, 100, 200, 500, 1000};
    for (const double step : steps) {
        // For example, 37 gives 50, exactly 50 gives 50, and 1200 gives 1200 itself. A zero or
        // negative power gets 5.
        if (step >= power)
            return step;
    }
    return power;
}

} // namespace tamsorel
