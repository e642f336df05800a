/*
 * Builds a SolarStatus from one gateway answer object by reading each inverter key into its own
 * field. Only keys named here are read.
 */
#include "models/solar_status.h"

#include "models/answer_reading.h"

namespace tamsorel {

SolarStatus SolarStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    using namespace Qt::Literals::StringLiterals;
    SolarStatus status;
    // A missing "adapterConnected" reads as not connected. The readings below stay empty instead,
    // so the panel can tell an absent value from a zero.
    status.m_adapterConnected = boolean(json, "adapterConnected"_L1).value_or(false);
    status.m_acCurrentTotal = number(json, "acCurrentTotal"_L1);
    status.m_acVoltageAN = number(json, "acVoltageAN"_L1);
    status.m_acPower = number(json, "acPower"_L1);
    status.m_acFrequency = number(json, "acFrequency"_L1);
    status.m_acPowerFactor = number(json, "acPowerFactor"_L1);
    status.m_dcCurrent = number(json, "dcCurrent"_L1);
    status.m_dcVoltage = number(json, "dcVoltage"_L1);
    status.m_dcPower = number(json, "dcPower"_L1);
    status.m_cabinetTemperature = number(json, "cabinetTemperature"_L1);
    status.m_stateText = text(json, "stateText"_L1);
    status.m_lifetimeActiveEnergyWh = number(json, "lifetimeActiveEnergyWh"_L1);
    status.m_mppt1DcPower = number(json, "mppt1DcPower"_L1);
    return status;
}

} // namespace tamsorel
