#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// Where and how sun and prayer times are computed on the panel.
class SunTimesConfig {
public:
    // From the document's "project" object: its "systemFunctions" →
    // "sun-times-events", with the location taken from "serverGateway" unless
    // "useProjectLocation" is exactly false.
    static SunTimesConfig fromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));

    std::optional<double> latitude() const { return m_latitude; }
    std::optional<double> longitude() const { return m_longitude; }
    std::optional<QString> timezone() const { return m_timezone; }
    QString calculationMethod() const { return m_calculationMethod; }
    QString asrMethod() const { return m_asrMethod; }
    QString ishaMethod() const { return m_ishaMethod; }
    int calculationSyncOffset() const { return m_calculationSyncOffset; } // minutes
    int hijriOffsetDays() const { return m_hijriOffsetDays; }

    bool operator==(const SunTimesConfig &other) const = default;

private:
    std::optional<double> m_latitude;
    std::optional<double> m_longitude;
    std::optional<QString> m_timezone;
    QString m_calculationMethod = QStringLiteral("dubai");
    QString m_asrMethod = QStringLiteral("Shafi");
    QString m_ishaMethod = QStringLiteral("MethodDefault");
    int m_calculationSyncOffset = 0;
    int m_hijriOffsetDays = 0;
};

} // namespace tamsorel
