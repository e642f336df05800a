#pragma once

#include "models/ac_unit_config.h"
#include "models/clipart_image.h"
#include "models/intercom_device_config.h"
#include "models/navigation_page.h"
#include "models/project_format_error.h"
#include "models/project_user_ref.h"
#include "models/smart_object.h"
#include "models/sun_times_config.h"
#include "models/watering_manager_config.h"
#include "models/zigbee_value_target.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tamsorel {

// The deployed project: its pages, every object on them, the clipart, the
// users and the configuration of the gateway's system functions. Immutable;
// copies share their lists and objects.
class ProjectConfig {
public:
    // Documents beyond this size are refused before they are parsed.
    static constexpr qsizetype maxDocumentBytes = 256 * 1024 * 1024;

    // An empty project named "Unnamed project".
    ProjectConfig();

    // Reads the document (an object whose "project" holds everything). A
    // value of the wrong JSON type anywhere refuses the whole document with
    // a ProjectFormatError naming its path; there is never a partial project.
    static ProjectConfig fromJson(const QJsonObject &document);
    // The same from the document's bytes: refuses text that is not UTF-8,
    // not JSON, not a JSON object, empty, or larger than maxDocumentBytes.
    static ProjectConfig fromJsonBytes(const QByteArray &utf8);

    QString name() const { return m_name; }
    const QList<NavigationPage> &navigationPages() const { return m_navigationPages; }
    const QList<SmartObject> &smartObjects() const { return m_smartObjects; }
    const QList<ClipartImage> &clipartLibrary() const { return m_clipartLibrary; }
    const SunTimesConfig &sunTimes() const { return m_sunTimes; }
    const WateringManagerConfig &wateringManager() const { return m_wateringManager; }
    const QList<IntercomDeviceConfig> &intercomDevices() const { return m_intercomDevices; }
    bool defaultRingtoneEnabled() const { return m_defaultRingtoneEnabled; }
    QString defaultRingtoneId() const { return m_defaultRingtoneId; }
    double gensetCapacityKw() const { return m_gensetCapacityKw; }
    double solarCapacityKw() const { return m_solarCapacityKw; }
    const QList<AcUnitConfig> &acUnits() const { return m_acUnits; }
    const QList<ProjectUserRef> &users() const { return m_users; }
    // System value id → the Zigbee device and channel behind it.
    const QHash<QString, ZigbeeValueTarget> &zigbeeTargets() const { return m_zigbeeTargets; }

    // The project as `username` sees it: objects restricted to other users
    // are left out of `smartObjects` and of every page; pages all stay. The
    // name matches a project user ignoring case and surrounding blanks.
    // Without any restricted object this is the project itself, uncopied.
    ProjectConfig visibleTo(const QString &username) const;
    // The same project with another watering configuration (a change the
    // gateway accepted from the irrigation panel).
    ProjectConfig withWateringManager(const WateringManagerConfig &config) const;

private:
    QString m_name = QStringLiteral("Unnamed project");
    QList<NavigationPage> m_navigationPages;
    QList<SmartObject> m_smartObjects;
    QList<ClipartImage> m_clipartLibrary;
    SunTimesConfig m_sunTimes;
    WateringManagerConfig m_wateringManager;
    QList<IntercomDeviceConfig> m_intercomDevices;
    bool m_defaultRingtoneEnabled = true;
    QString m_defaultRingtoneId;
    double m_gensetCapacityKw = 100;
    double m_solarCapacityKw = 50;
    QList<AcUnitConfig> m_acUnits;
    QList<ProjectUserRef> m_users;
    QHash<QString, ZigbeeValueTarget> m_zigbeeTargets;
    bool m_hasRestrictedObjects = false;
};

} // namespace tamsorel
