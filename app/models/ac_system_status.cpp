/*
 * Builds the AC adapter's status records from gateway answers and maps the adapter's numeric mode
 * and fan codes to labels. AcSystemStatus::fromJson reads each entry of "units" through
 * AcUnitStatus::fromJson via answer::records, so a wrong-typed key of a unit raises with its list
 * position. statusFor then picks one unit by id.
 */
#include "models/ac_system_status.h"

#include "models/answer_reading.h"

#include <algorithm>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

namespace {

// The adapter writes its flags as booleans or as 0/1; only true and 1 mean
// yes. The text "1" is not a flag value and counts as no.
std::optional<bool> adapterFlag(const QJsonObject &json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    // Absent or null stays none, which differs from false.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isBool())
        return value.toBool();
    // Any other present value is false without an error: true and 1 give yes, while 0, 2, the text
    // "1" or an object give no.
    return value.isDouble() && value.toDouble() == 1;
}

} // namespace

AcUnitStatus AcUnitStatus::fromJson(const QJsonObject &json)
{
    using namespace answer;
    AcUnitStatus unit;
    // A unit without an id gets an empty id.
    unit.m_id = text(json, "id"_L1).value_or(QString());
    unit.m_onOff = adapterFlag(json, "onOff"_L1);
    // Whole-number keys are truncated toward zero: a fan volume of 2.7 becomes 2.
    unit.m_fanVolume = wholeNumber<int>(json, "fanVolume"_L1);
    unit.m_mode = wholeNumber<int>(json, "mode"_L1);
    unit.m_setpoint = number(json, "setpoint"_L1);
    unit.m_malfunction = adapterFlag(json, "malfunction"_L1);
    unit.m_warning = adapterFlag(json, "warning"_L1);
    // The error code may arrive as any JSON type and is kept as text.
    unit.m_errorCode = anyAsText(json, "errorCode"_L1);
    unit.m_roomTemperature = number(json, "roomTemperature"_L1);
    return unit;
}

AcSystemStatus AcSystemStatus::fromJson(const QJsonObject &json)
{
    AcSystemStatus status;
    // Missing or null counts as not connected, but a present non-boolean raises.
    status.m_adapterConnected = answer::boolean(json, "adapterConnected"_L1).value_or(false);
    status.m_units = answer::records<AcUnitStatus>(json, "units"_L1);
    return status;
}

std::optional<AcUnitStatus> AcSystemStatus::statusFor(const QString &unitId) const
{
    // A linear search; when ids repeat, the first unit in the list wins.
    const auto found = std::find_if(m_units.cbegin(), m_units.cend(),
                                    [&](const AcUnitStatus &unit) { return unit.id() == unitId; });
    if (found == m_units.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> modeLabelFor(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Cool");
    case 1:
        return QStringLiteral("Heat");
    case 7:
        return QStringLiteral("Dry");
    case 0:
        return QStringLiteral("Fan");
    case 3:
        return QStringLiteral("Auto");
    default:
        return std::nullopt;
    }
}

QString fanVolumeLabelFor(std::optional<int> fanVolume)
{
    // None is treated as 0, which falls through to "--".
    switch (fanVolume.value_or(0)) {
    case 1:
    case 2:
        return QStringLiteral("Low");
    case 3:
        return QStringLiteral("Med");
    case 4:
    case 5:
        return QStringLiteral("High");
    default:
        return QStringLiteral("--");
    }
}

} // namespace tamsorel
