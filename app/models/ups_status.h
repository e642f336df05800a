#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// What the gateway's UPS adapter last read from the UPS. Every reading may be
// missing (the UPS model does not report it, or the adapter has not read it
// yet); the panel shows "--" for those.
class UpsStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type.
    static UpsStatus fromJson(const QJsonObject &json);

    bool adapterConnected() const { return m_adapterConnected; }
    const std::optional<QString> &mode() const { return m_mode; }
    const std::optional<QString> &alarmText() const { return m_alarmText; }

    std::optional<double> loadPercentL1() const { return m_loadPercentL1; }       // %
    std::optional<double> loadPercentTotal() const { return m_loadPercentTotal; } // %
    std::optional<double> batteryCapacity() const { return m_batteryCapacity; }   // %
    std::optional<double> outputVoltageL1() const { return m_outputVoltageL1; }   // V
    std::optional<double> outputCurrentL1() const { return m_outputCurrentL1; }   // A
    std::optional<double> outputFrequency() const { return m_outputFrequency; }   // Hz
    std::optional<double> batteryVoltage() const { return m_batteryVoltage; }     // V
    std::optional<double> temperature() const { return m_temperature; }           // °C
    std::optional<double> backupTimeRemaining() const { return m_backupTimeRemaining; } // min
    std::optional<double> inputMainsVoltageL1() const { return m_inputMainsVoltageL1; } // V
    std::optional<double> outputActivePower() const { return m_outputActivePower; }     // kW
    std::optional<double> inputMainsFrequency() const { return m_inputMainsFrequency; } // Hz

    bool operator==(const UpsStatus &other) const = default;

private:
    bool m_adapterConnected = false;
    std::optional<QString> m_mode;
    std::optional<QString> m_alarmText;
    std::optional<double> m_loadPercentL1;
    std::optional<double> m_loadPercentTotal;
    std::optional<double> m_batteryCapacity;
    std::optional<double> m_outputVoltageL1;
    std::optional<double> m_outputCurrentL1;
    std::optional<double> m_outputFrequency;
    std::optional<double> m_batteryVoltage;
    std::optional<double> m_temperature;
    std::optional<double> m_backupTimeRemaining;
    std::optional<double> m_inputMainsVoltageL1;
    std::optional<double> m_outputActivePower;
    std::optional<double> m_inputMainsFrequency;
};

} // namespace tamsorel
