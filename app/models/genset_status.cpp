/*
 * Reads the genset adapter's status answer key by key; each reading stays none when its key is
 * absent, and only adapterConnected falls back to a fixed value.
 */
#include "models/genset_status.h"

#include "models/answer_reading.h"

namespace tamsorel {

GensetStatus GensetStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    using namespace Qt::Literals::StringLiterals;
    GensetStatus status;
    status.m_adapterConnected = boolean(json, "adapterConnected"_L1).value_or(false);
    // Only the keys named here are looked at, so any other key, chargingVoltage included, is
    // neither read nor type-checked.
    status.m_speed = number(json, "speed"_L1);
    status.m_batteryVoltage = number(json, "batteryVoltage"_L1);
    status.m_frequency = number(json, "frequency"_L1);
    status.m_voltageL1 = number(json, "voltageL1"_L1);
    status.m_voltageL2 = number(json, "voltageL2"_L1);
    status.m_voltageL3 = number(json, "voltageL3"_L1);
    status.m_currentL1 = number(json, "currentL1"_L1);
    status.m_currentL2 = number(json, "currentL2"_L1);
    status.m_currentL3 = number(json, "currentL3"_L1);
    status.m_currentTotal = number(json, "currentTotal"_L1);
    status.m_activePowerTotal = number(json, "activePowerTotal"_L1);
    status.m_mode = text(json, "mode"_L1);
    status.m_processStatusText = text(json, "processStatusText"_L1);
    status.m_alarmText = text(json, "alarmText"_L1);
    status.m_fuelLevel = number(json, "fuelLevel"_L1);
    return status;
}

} // namespace tamsorel
