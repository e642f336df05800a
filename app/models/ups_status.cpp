/*
 * Builds a UpsStatus from one gateway answer object. Each UPS key is read into its own field, as
 * text or as number. Readings stay optional, so a key the UPS model does not report is kept apart
 * from a reported zero.
 */
#include "models/ups_status.h"

#include "models/answer_reading.h"

namespace tamsorel {

UpsStatus UpsStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    using namespace Qt::Literals::StringLiterals;
    UpsStatus status;
    // A missing "adapterConnected" reads as not connected rather than empty.
    status.m_adapterConnected = boolean(json, "adapterConnected"_L1).value_or(false);
    status.m_mode = text(json, "mode"_L1);
    status.m_alarmText = text(json, "alarmText"_L1);
    status.m_loadPercentL1 = number(json, "loadPercentL1"_L1);
    status.m_loadPercentTotal = number(json, "loadPercentTotal"_L1);
    status.m_batteryCapacity = number(json, "batteryCapacity"_L1);
    status.m_outputVoltageL1 = number(json, "outputVoltageL1"_L1);
    status.m_outputCurrentL1 = number(json, "outputCurrentL1"_L1);
    status.m_outputFrequency = number(json, "outputFrequency"_L1);
    status.m_batteryVoltage = number(json, "batteryVoltage"_L1);
    status.m_temperature = number(json, "temperature"_L1);
    status.m_backupTimeRemaining = number(json, "backupTimeRemaining"_L1);
    status.m_inputMainsVoltageL1 = number(json, "inputMainsVoltageL1"_L1);
    status.m_outputActivePower = number(json, "outputActivePower"_L1);
    status.m_inputMainsFrequency = number(json, "inputMainsFrequency"_L1);
    return status;
}

} // namespace tamsorel
