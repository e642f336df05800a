#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// The live state of one indoor unit as the gateway's AC adapter reports it.
// Anything the unit has not reported is none.
class AcUnitStatus {
public:
    // The flags are read loosely, as the adapter writes them: true or 1 is
    // true and any other present value false. Raises AnswerFormatError for a
    // number or text of the wrong JSON type.
    static AcUnitStatus fromJson(const QJsonObject &json);

    QString id() const { return m_id; }
    std::optional<bool> onOff() const { return m_onOff; }
    std::optional<int> fanVolume() const { return m_fanVolume; }
    std::optional<int> mode() const { return m_mode; }
    std::optional<double> setpoint() const { return m_setpoint; } // °C
    std::optional<bool> malfunction() const { return m_malfunction; }
    std::optional<bool> warning() const { return m_warning; }
    const std::optional<QString> &errorCode() const { return m_errorCode; }
    std::optional<double> roomTemperature() const { return m_roomTemperature; } // °C

    bool operator==(const AcUnitStatus &other) const = default;

private:
    QString m_id;
    std::optional<bool> m_onOff;
    std::optional<int> m_fanVolume;
    std::optional<int> m_mode;
    std::optional<double> m_setpoint;
    std::optional<bool> m_malfunction;
    std::optional<bool> m_warning;
    std::optional<QString> m_errorCode;
    std::optional<double> m_roomTemperature;
};

// The AC adapter and the indoor units it reads. A default-constructed status
// is the one shown before the first answer: not connected, no units.
class AcSystemStatus {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type, naming the
    // unit ("units[2].setpoint").
    static AcSystemStatus fromJson(const QJsonObject &json);

    bool adapterConnected() const { return m_adapterConnected; }
    const QList<AcUnitStatus> &units() const { return m_units; }

    // The first unit status reported under `unitId`.
    std::optional<AcUnitStatus> statusFor(const QString &unitId) const;

    bool operator==(const AcSystemStatus &other) const = default;

private:
    bool m_adapterConnected = false;
    QList<AcUnitStatus> m_units;
};

// The adapter's mode codes in the order the panel offers them: Cool, Heat,
// Dry, Fan, Auto.
inline constexpr int acModeCodes[] = {2, 1, 7, 0, 3};

// "Cool", "Heat", "Dry", "Fan" or "Auto"; none for another code.
std::optional<QString> modeLabelFor(int code);

// The adapter reports five fan volumes, shown as three speeds: 1 and 2 "Low",
// 3 "Med", 4 and 5 "High"; anything else, or none, "--".
QString fanVolumeLabelFor(std::optional<int> fanVolume);

} // namespace tamsorel
