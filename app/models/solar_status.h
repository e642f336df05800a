#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// What the gateway last read from the solar inverter. Every reading may be
// missing; the panel shows "--" for those.
class SolarStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type. The inverter's
    // "mppt1DcCurrent" and "mppt1DcVoltage" are accepted and not kept.
    static SolarStatus fromJson(const QJsonObject &json);

    bool adapterConnected() const { return m_adapterConnected; }
    std::optional<double> acCurrentTotal() const { return m_acCurrentTotal; } // A
    std::optional<double> acVoltageAN() const { return m_acVoltageAN; }       // V
    std::optional<double> acPower() const { return m_acPower; }               // W
    std::optional<double> acFrequency() const { return m_acFrequency; }       // Hz
    std::optional<double> acPowerFactor() const { return m_acPowerFactor; }
    std::optional<double> dcCurrent() const { return m_dcCurrent; } // A
    std::optional<double> dcVoltage() const { return m_dcVoltage; } // V
    std::optional<double> dcPower() const { return m_dcPower; }     // W
    std::optional<double> cabinetTemperature() const { return m_cabinetTemperature; } // °C
    const std::optional<QString> &stateText() const { return m_stateText; }
    std::optional<double> lifetimeActiveEnergyWh() const { return m_lifetimeActiveEnergyWh; }
    std::optional<double> mppt1DcPower() const { return m_mppt1DcPower; } // W

    bool operator==(const SolarStatus &other) const = default;

private:
    bool m_adapterConnected = false;
    std::optional<double> m_acCurrentTotal;
    std::optional<double> m_acVoltageAN;
    std::optional<double> m_acPower;
    std::optional<double> m_acFrequency;
    std::optional<double> m_acPowerFactor;
    std::optional<double> m_dcCurrent;
    std::optional<double> m_dcVoltage;
    std::optional<double> m_dcPower;
    std::optional<double> m_cabinetTemperature;
    std::optional<QString> m_stateText;
    std::optional<double> m_lifetimeActiveEnergyWh;
    std::optional<double> m_mppt1DcPower;
};

} // namespace tamsorel
