#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// What the gateway's genset adapter last read from the generator controller.
// Every reading may be missing; the panel shows "--" for those.
class GensetStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type. The
    // controller's "chargingVoltage" is accepted and not kept: nothing shows it.
    static GensetStatus fromJson(const QJsonObject &json);

    bool adapterConnected() const { return m_adapterConnected; }
    std::optional<double> speed() const { return m_speed; }                   // RPM
    std::optional<double> batteryVoltage() const { return m_batteryVoltage; } // V
    std::optional<double> frequency() const { return m_frequency; }           // Hz
    std::optional<double> voltageL1() const { return m_voltageL1; }           // V
    std::optional<double> voltageL2() const { return m_voltageL2; }
    std::optional<double> voltageL3() const { return m_voltageL3; }
    std::optional<double> currentL1() const { return m_currentL1; } // A
    std::optional<double> currentL2() const { return m_currentL2; }
    std::optional<double> currentL3() const { return m_currentL3; }
    std::optional<double> currentTotal() const { return m_currentTotal; }
    std::optional<double> activePowerTotal() const { return m_activePowerTotal; } // kW
    const std::optional<QString> &mode() const { return m_mode; }
    const std::optional<QString> &processStatusText() const { return m_processStatusText; }
    const std::optional<QString> &alarmText() const { return m_alarmText; }
    std::optional<double> fuelLevel() const { return m_fuelLevel; } // %

    bool operator==(const GensetStatus &other) const = default;

private:
    bool m_adapterConnected = false;
    std::optional<double> m_speed;
    std::optional<double> m_batteryVoltage;
    std::optional<double> m_frequency;
    std::optional<double> m_voltageL1;
    std::optional<double> m_voltageL2;
    std::optional<double> m_voltageL3;
    std::optional<double> m_currentL1;
    std::optional<double> m_currentL2;
    std::optional<double> m_currentL3;
    std::optional<double> m_currentTotal;
    std::optional<double> m_activePowerTotal;
    std::optional<QString> m_mode;
    std::optional<QString> m_processStatusText;
    std::optional<QString> m_alarmText;
    std::optional<double> m_fuelLevel;
};

} // namespace tamsorel
