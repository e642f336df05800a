/*
 * Reads the configured AC units from the project document, walking systemFunctions, then
 * ac-manager, then units, and building one AcUnitConfig per list entry. Each unit starts with
 * defaults derived from its position, which its own keys may replace, and its group address is
 * then clamped into range.
 */
#include "models/ac_unit_config.h"

#include "models/json_reading.h"

#include <algorithm>

namespace tamsorel {

AcUnitConfig AcUnitConfig::fromJson(const QJsonObject &entry, int index, const JsonPath &path)
{
    using json::readKey;
    AcUnitConfig unit;
    // The defaults are set before any key is read so that a missing key keeps them: the entry at
    // index 2 gets "ac-unit-2" and "AC Unit-3".
    unit.m_id = QStringLiteral("ac-unit-%1").arg(index);
    unit.m_name = QStringLiteral("AC Unit-%1").arg(index + 1);
    readKey(entry, QLatin1StringView("id"), unit.m_id, path);
    readKey(entry, QLatin1StringView("name"), unit.m_name, path);
    readKey(entry, QLatin1StringView("group"), unit.m_group, path);
    readKey(entry, QLatin1StringView("unitInGroup"), unit.m_unitInGroup, path);
    readKey(entry, QLatin1StringView("location"), unit.m_location, path);
    // Clamping runs after reading, so out-of-range values are pulled in rather than refused: group
    // 7 becomes 4 and unitInGroup -1 becomes 0.
    unit.m_group = std::clamp(unit.m_group, 1, 4);
    unit.m_unitInGroup = std::clamp(unit.m_unitInGroup, 0, 15);
    return unit;
}

QList<AcUnitConfig> AcUnitConfig::listFromProject(const QJsonObject &project, const JsonPath &path)
{
    const JsonPath functionsPath = path.key(u"systemFunctions");
    // A missing systemFunctions or ac-manager object gives an empty object and so no units.
    const QJsonObject functions = json::optionalObject(project, QLatin1StringView("systemFunctions"), path).value_or(QJsonObject());
    const JsonPath managerPath = functionsPath.key(u"ac-manager");
    const QJsonObject manager = json::optionalObject(functions, QLatin1StringView("ac-manager"), functionsPath).value_or(QJsonObject());
    QList<AcUnitConfig> units;
    const QJsonValue list = manager.value(QLatin1StringView("units"));
    if (json::isAbsent(list))
        return units;
    const JsonPath unitsPath = managerPath.key(u"units");
    json::forEachObject(json::list(list, unitsPath), unitsPath, [&](const QJsonObject &entry, const JsonPath &entryPath, qsizetype index) {
        units.append(fromJson(entry, int(index), entryPath));
    });
    return units;
}

QString AcUnitConfig::address() const
{
    // The unit number is zero-padded to two digits: group 2, unit 5 gives "2-05".
    return QStringLiteral("%1-%2").arg(m_group).arg(m_unitInGroup, 2, 10, QLatin1Char('0'));
}

} // namespace tamsorel
