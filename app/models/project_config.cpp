/*
 * Builds the immutable ProjectConfig from the project document. fromJsonBytes checks the
 * document's size, blankness, UTF-8, JSON syntax and object shape, then hands the object to
 * fromJson. fromJson walks "project" section by section. Smart objects are read first and grouped
 * by page id, and each page then receives its group through NavigationPage::withObjects. Clipart,
 * users and the system-function settings follow, most of them through each config type's own
 * reader. visibleTo and withWateringManager return altered copies and leave the original as it is.
 */
#include "models/project_config.h"

#include "models/json_field_table.h"
#include "models/utf8_validation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <unordered_map>

namespace tamsorel {

namespace {

// An absent key gives an empty list; any present value goes to json::list under the key's path.
QJsonArray optionalList(const QJsonObject &record, QLatin1StringView key, const JsonPath &path)
{
    const QJsonValue value = record.value(key);
    return json::isAbsent(value) ? QJsonArray() : json::list(value, path.key(key));
}

// "systemFunctions" → `function` → "capacityKw", or `fallback`.
double capacityKw(const QJsonObject &functions, QLatin1StringView function, const JsonPath &functionsPath, double fallback)
{
    // The capacity starts at the fallback, so a project with no settings object for the function
    // keeps it.
    double capacity = fallback;
    if (const auto settings = json::optionalObject(functions, function, functionsPath))
        json::readKey(*settings, QLatin1StringView("capacityKw"), capacity, functionsPath.key(function));
    return capacity;
}

QString normalizedUsername(const QString &username)
{
    // With this, "  Admin " and "admin" name the same user.
    return username.trimmed().toLower();
}

QList<SmartObject> visibleObjects(const QList<SmartObject> &objects, const QString &userId)
{
    QList<SmartObject> visible;
    visible.reserve(objects.size());
    for (const SmartObject &object : objects) {
        const QStringList &restricted = object.restrictedUserIds();
        // An object with no restriction is visible to everyone. A restricted object is visible
        // only to a listed user id, so an empty id sees unrestricted objects only.
        if (restricted.isEmpty() || (!userId.isEmpty() && restricted.contains(userId)))
            visible.append(object);
    }
    return visible;
}

} // namespace

ProjectConfig::ProjectConfig() = default;

ProjectConfig ProjectConfig::fromJson(const QJsonObject &document)
{
    const JsonPath path(u"project");
    const QJsonValue projectValue = document.value(QLatin1StringView("project"));
    // A document without "project" reads as an empty project rather than failing.
    const QJsonObject project = json::isAbsent(projectValue) ? QJsonObject() : json::object(projectValue, path);

    ProjectConfig config;
    if (const auto current = json::optionalObject(project, QLatin1StringView("currentProject"), path))
        json::readKey(*current, QLatin1StringView("name"), config.m_name, path.key(u"currentProject"));

    const JsonPath objectsPath = path.key(u"smartObjects");
    const QJsonArray objects = optionalList(project, QLatin1StringView("smartObjects"), path);
    config.m_smartObjects.reserve(objects.size());
    // Pages take their objects from here; grouping once keeps reading
    // linear in the number of objects however many pages there are.
    std::unordered_map<QString, QList<SmartObject>, json::KeyHash> objectsByPage;
    // Each object goes both into the flat list and into its page's group, and both keep project
    // order.
    json::forEachObject(objects, objectsPath, [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype) {
        const SmartObject object = SmartObject::fromJson(entry, entryPath);
        config.m_smartObjects.append(object);
        objectsByPage[object.pageId()].append(object);
        // This flag lets visibleTo return at once when no object is restricted.
        config.m_hasRestrictedObjects = config.m_hasRestrictedObjects || !object.restrictedUserIds().isEmpty();
    });

    const JsonPath pagesPath = path.key(u"navigationPages");
    json::forEachObject(optionalList(project, QLatin1StringView("navigationPages"), path), pagesPath,
                        [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype) {
                            // The page is read with no objects and then given its group. A page
                            // with no matching objects keeps an empty list, and two pages with the
                            // same id get the same group.
                            const NavigationPage page = NavigationPage::fromJson(entry, {}, entryPath);
                            const auto pageObjects = objectsByPage.find(page.id());
                            config.m_navigationPages.append(
                                pageObjects == objectsByPage.end() ? page : page.withObjects(pageObjects->second));
                        });

    const JsonPath clipartPath = path.key(u"clipartLibrary");
    json::forEachObject(optionalList(project, QLatin1StringView("clipartLibrary"), path), clipartPath,
                        [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype) {
                            config.m_clipartLibrary.append(ClipartImage::fromJson(entry, entryPath));
                        });

    const JsonPath usersPath = path.key(u"users");
    const QJsonArray users = optionalList(project, QLatin1StringView("users"), path);
    for (qsizetype i = 0; i < users.size(); ++i) {
        // An entry for which ProjectUserRef::fromJson yields none is skipped. The index path still
        // counts it, so later paths keep their list positions.
        if (const auto user = ProjectUserRef::fromJson(users.at(i), usersPath.index(i)))
            config.m_users.append(*user);
    }

    const JsonPath functionsPath = path.key(u"systemFunctions");
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    config.m_sunTimes = SunTimesConfig::fromProject(project, path);
    config.m_wateringManager = WateringManagerConfig::fromProject(project, path);
    config.m_intercomDevices = IntercomDeviceConfig::listFromProject(project, path);
    config.m_defaultRingtoneEnabled = defaultRingtoneEnabledFromProject(project, path);
    config.m_defaultRingtoneId = defaultRingtoneIdFromProject(project, path);
    // These fallbacks of 100 and 50 match the member defaults.
    config.m_gensetCapacityKw = capacityKw(functions, QLatin1StringView("genset-manager"), functionsPath, 100);
    config.m_solarCapacityKw = capacityKw(functions, QLatin1StringView("solar-manager"), functionsPath, 50);
    config.m_acUnits = AcUnitConfig::listFromProject(project, path);
    config.m_zigbeeTargets = ZigbeeValueTarget::mapFromProject(project, path);
    return config;
}

ProjectConfig ProjectConfig::fromJsonBytes(const QByteArray &utf8)
{
    // The sizes in the message are whole megabytes, rounded down.
    if (utf8.size() > maxDocumentBytes) {
        throw ProjectFormatError(QString(), QStringLiteral("The project document is too large (%1 MB; the limit is %2 MB).")
                                                .arg(utf8.size() / (1024 * 1024))
                                                .arg(maxDocumentBytes / (1024 * 1024)));
    }
    // A scan, not trimmed(): that would copy the whole document when it
    // ends with a newline.
    const bool blank = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    // Only spaces, tabs, carriage returns and newlines count as blank; an empty array of bytes is
    // blank too.
    if (blank)
        throw ProjectFormatError(QString(), QStringLiteral("The project document is empty."));
    // Checked on the raw bytes first: the JSON parser takes the byte after a
    // backslash as an escaped character whatever it is, so a stray byte
    // there ("\<A7>") would pass it as Latin-1. The check runs eight ASCII
    // bytes at a time, a small part of the parse.
    const qsizetype invalid = firstInvalidUtf8Offset(utf8);
    // The offset is the first invalid byte's position in the raw bytes.
    if (invalid >= 0) {
        throw ProjectFormatError(
            QString(), QStringLiteral("The project document is not UTF-8 text (invalid byte at offset %1).").arg(invalid));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        throw ProjectFormatError(QString(), QStringLiteral("The project document is not valid JSON: %1 at offset %2.")
                                                .arg(parseError.errorString())
                                                .arg(parseError.offset));
    }
    // Valid JSON that is a list or a single value is refused here, so fromJson always gets an
    // object.
    if (!document.isObject()) {
        throw ProjectFormatError(QString(), QStringLiteral("The project document is not a JSON object (it is %1).")
                                                .arg(document.isArray() ? QStringLiteral("a list") : QStringLiteral("a single value")));
    }
    return fromJson(document.object());
}

ProjectConfig ProjectConfig::withWateringManager(const WateringManagerConfig &config) const
{
    ProjectConfig copy = *this;
    copy.m_wateringManager = config;
    return copy;
}

ProjectConfig ProjectConfig::visibleTo(const QString &username) const
{
    // With no restricted object every user sees everything, so the project is returned as it
    // stands.
    if (!m_hasRestrictedObjects)
        return *this;

    const QString wanted = normalizedUsername(username);
    QString userId;
    // An empty or unknown username leaves userId empty, which shows only unrestricted objects.
    if (!wanted.isEmpty()) {
        // When several users match, the first in project order wins.
        const auto user = std::find_if(m_users.cbegin(), m_users.cend(), [&](const ProjectUserRef &candidate) {
            return normalizedUsername(candidate.username()) == wanted;
        });
        if (user != m_users.cend())
            userId = user->id();
    }

    ProjectConfig visible = *this;
    visible.m_smartObjects = visibleObjects(m_smartObjects, userId);
    // Pages hold their own object lists, so each is filtered as well as the flat list. Every page
    // stays, even one left with no objects.
    for (NavigationPage &page : visible.m_navigationPages)
        page = page.withObjects(visibleObjects(page.objects(), userId));
    return visible;
}

} // namespace tamsorel
