#pragma once

#include "models/json_path.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tamsorel {

// A user of the project, by id and name; objects restrict themselves to ids.
class ProjectUserRef {
public:
    ProjectUserRef(const QString &id, const QString &username);

    // None for an entry that is not an object with a text "id" (such entries
    // are skipped, not refused).
    static std::optional<ProjectUserRef> fromJson(const QJsonValue &entry, const JsonPath &path = JsonPath(u"user"));

    QString id() const { return m_id; }
    QString username() const { return m_username; }

    bool operator==(const ProjectUserRef &other) const = default;

private:
    QString m_id;
    QString m_username;
};

} // namespace tamsorel
