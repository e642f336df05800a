#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tamsorel {

// One indoor unit of the air-conditioning gateway, addressed by group and
// position in the group.
class AcUnitConfig {
public:
    static AcUnitConfig fromJson(const QJsonObject &entry, int index, const JsonPath &path = JsonPath(u"unit"));
    // "systemFunctions" → "ac-manager" → "units" of the document's "project"
    // object; no list means no units.
    static QList<AcUnitConfig> listFromProject(const QJsonObject &project, const JsonPath &path = JsonPath(u"project"));

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    int group() const { return m_group; }             // 1..4
    int unitInGroup() const { return m_unitInGroup; } // 0..15
    QString location() const { return m_location; }

    // "2-05": the group, then the unit in two digits.
    QString address() const;

    bool operator==(const AcUnitConfig &other) const = default;

private:
    QString m_id;
    QString m_name;
    int m_group = 1;
    int m_unitInGroup = 0;
    QString m_location;
};

} // namespace tamsorel
