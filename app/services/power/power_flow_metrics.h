#pragma once

#include "services/live/system_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// The four figures of a power flow object, in watts. A figure whose binding
// is set follows the live value (none while it has none); an unbound one
// shows the object's own fixed power, or the configurator's preview figure.
struct PowerFlowMetrics {
    std::optional<double> production;
    std::optional<double> consuming;
    std::optional<double> fromGrid;
    std::optional<double> toGrid;

    // From the object's whole entry (its "fieldBindings", "powerFlowUnit" and
    // fixed powers) and the live system values.
    static PowerFlowMetrics compute(const QJsonObject &rawJson, const SystemValueMap &values);

    bool operator==(const PowerFlowMetrics &other) const = default;
};

// "--", or the watts with 1 decimal from 100 up (2 below) and " watt".
QString formatPowerFlowWatts(std::optional<double> watts);

} // namespace tamsorel
