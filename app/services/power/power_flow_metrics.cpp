/*
 * Works out the four watt figures of a power flow object from its JSON entry and the live values.
 * FlowInputs reads the object's fieldBindings and unit once. Each figure is then the live value
 * when bound, else the object's fixed power, else a preview constant. Consumption is read live
 * when it is bound itself. When nothing is bound, it comes from its fixed or preview figure.
 * Otherwise it is derived as production plus grid import minus grid export.
 */
#include "services/power/power_flow_metrics.h"

#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

const QString kSystemPrefix = QStringLiteral("system:");

class FlowInputs {
public:
    FlowInputs(const QJsonObject &rawJson, const SystemValueMap &values) : m_raw(rawJson), m_values(values)
    {
        m_bindings = rawJson.value(QLatin1StringView("fieldBindings")).toObject();
        // Live readings in kW are scaled to watts (×1000); any other or missing unit leaves them
        // unscaled. Fixed and preview figures are never scaled.
        m_unitFactor = rawJson.value(QLatin1StringView("powerFlowUnit")).toString() == QLatin1StringView("kW") ? 1000 : 1;
    }

    QString binding(const QString &key) const
    {
        const QJsonValue value = m_bindings.value(key);
        // A numeric binding id becomes its text (42 gives "42"). Anything else gives an empty id,
        // which counts as unbound.
        return value.isString() ? value.toString() : value.isDouble() ? textFromValue(value) : QString();
    }

    bool isBound(const QString &key) const { return !binding(key).isEmpty(); }

    std::optional<double> live(const QString &key) const
    {
        const QString id = binding(key);
        const QString stripped = id.startsWith(kSystemPrefix) ? id.mid(kSystemPrefix.size()) : id;
        // Tries the id as written, then without "system:", then with it, so "system:pv" and "pv"
        // find each other however the map keys them. The first present entry decides: if it is not
        // a number, the figure is none and no further candidate is tried.
        for (const QString &candidate : {id, stripped, kSystemPrefix + stripped}) {
            const QJsonValue value = m_values.value(candidate);
            if (value.isUndefined() || value.isNull())
                continue;
            const auto number = numberFromValue(value);
            if (!number)
                return std::nullopt;
            return *number * m_unitFactor;
        }
        return std::nullopt;
    }

    // The bound live value, else the object's fixed power, else the preview.
    std::optional<double> figure(const QString &key, QLatin1StringView fixedKey, double preview) const
    {
        // A bound key never falls back to the fixed or preview figure, so a bound figure without a
        // reading stays none.
        if (isBound(key))
            return live(key);
        const QJsonValue fixed = m_raw.value(fixedKey);
        if (fixed.isDouble() && std::isfinite(fixed.toDouble()))
            return fixed.toDouble();
        return preview;
    }

private:
    const QJsonObject &m_raw;
    const SystemValueMap &m_values;
    QJsonObject m_bindings;
    double m_unitFactor = 1;
};

} // namespace

PowerFlowMetrics PowerFlowMetrics::compute(const QJsonObject &rawJson, const SystemValueMap &values)
{
    const FlowInputs inputs(rawJson, values);
    const QString production = QStringLiteral("production");
    const QString fromGrid = QStringLiteral("fromGrid");
    const QString toGrid = QStringLiteral("toGrid");
    PowerFlowMetrics metrics;
    metrics.production = inputs.figure(production, QLatin1StringView("powerFlowProductionPower"), 477.9);
    metrics.fromGrid = inputs.figure(fromGrid, QLatin1StringView("powerFlowFromGridPower"), 182.31);
    metrics.toGrid = inputs.figure(toGrid, QLatin1StringView("powerFlowToGridPower"), 82.64);

    if (inputs.isBound(QStringLiteral("consuming"))) {
        metrics.consuming = inputs.live(QStringLiteral("consuming"));
    } else if (!inputs.isBound(production) && !inputs.isBound(fromGrid) && !inputs.isBound(toGrid)) {
        metrics.consuming = inputs.figure(QStringLiteral("consuming"), QLatin1StringView("powerFlowConsumingPower"), 159.02);
    } else {
        // Consumption is what comes in minus what goes out; a bound term
        // without a reading leaves the sum unknown rather than wrong.
        double sum = 0;
        bool known = true;
        // Unbound terms are left out instead of using their fixed or preview figures. For example,
        // production 500, fromGrid 100 and toGrid 50, all bound, give 550 W. A negative sum clamps
        // to 0.
        const auto term = [&](const QString &key, std::optional<double> value, double sign) {
            if (!inputs.isBound(key))
                return;
            if (!value)
                known = false;
            else
                sum += sign * *value;
        };
        term(production, metrics.production, 1);
        term(fromGrid, metrics.fromGrid, 1);
        term(toGrid, metrics.toGrid, -1);
        if (known)
            metrics.consuming = std::max(sum, 0.0);
    }
    return metrics;
}

QString formatPowerFlowWatts(std::optional<double> watts)
{
    if (!watts || !std::isfinite(*watts))
        return QStringLiteral("--");
    // 182.31 gives "182.3 watt" and 82.64 gives "82.64 watt".
    return formatFixed(*watts, *watts >= 100 ? 1 : 2) + QStringLiteral(" watt");
}

} // namespace tamsorel
