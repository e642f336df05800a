/*
 * Reads one user entry into an id and a username; an entry that is not an object with a text id
 * yields none and is not an error.
 */
#include "models/project_user_ref.h"

#include "models/json_reading.h"

namespace tamsorel {

ProjectUserRef::ProjectUserRef(const QString &id, const QString &username)
    : m_id(id)
    , m_username(username)
{
}

std::optional<ProjectUserRef> ProjectUserRef::fromJson(const QJsonValue &entry, const JsonPath &path)
{
    const QJsonObject user = entry.toObject();
    const QJsonValue id = user.value(QLatin1StringView("id"));
    if (!entry.isObject() || !id.isString())
        return std::nullopt;
    QString username;
    // The username stays empty unless json::readKey fills it from the "username" key at the given
    // path.
    json::readKey(user, QLatin1StringView("username"), username, path);
    return ProjectUserRef(id.toString(), username);
}

} // namespace tamsorel
