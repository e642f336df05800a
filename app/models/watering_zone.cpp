/*
 * Reads and writes one irrigation zone as JSON. fromJson seeds the id, name and zone number from
 * the list position and then lets any key in the entry replace them. toJson writes all seven
 * fields back, with an absent address written as null.
 */
#include "models/watering_zone.h"

#include "models/json_reading.h"

namespace tamsorel {

namespace {

// An absent address becomes JSON null rather than a dropped key, so both address keys are always
// present in the output.
QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

WateringZone WateringZone::fromJson(const QJsonObject &entry, int index, const JsonPath &path)
{
    using json::readKey;
    WateringZone zone;
    // Index 0 gives id "zone-0", name "Zone-1" and zone number 1. The entry's own keys are read
    // afterwards and take precedence.
    zone.m_id = QStringLiteral("zone-%1").arg(index);
    zone.m_name = QStringLiteral("Zone-%1").arg(index + 1);
    zone.m_zoneNumber = index + 1;
    readKey(entry, QLatin1StringView("id"), zone.m_id, path);
    readKey(entry, QLatin1StringView("name"), zone.m_name, path);
    readKey(entry, QLatin1StringView("groupAddress"), zone.m_groupAddress, path);
    readKey(entry, QLatin1StringView("feedbackAddress"), zone.m_feedbackAddress, path);
    readKey(entry, QLatin1StringView("defaultTime"), zone.m_defaultTime, path);
    readKey(entry, QLatin1StringView("enabled"), zone.m_enabled, path);
    readKey(entry, QLatin1StringView("zoneNumber"), zone.m_zoneNumber, path);
    return zone;
}

QJsonObject WateringZone::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("groupAddress"), textOrNull(m_groupAddress)},
        {QStringLiteral("feedbackAddress"), textOrNull(m_feedbackAddress)},
        {QStringLiteral("defaultTime"), m_defaultTime},
        {QStringLiteral("enabled"), m_enabled},
        {QStringLiteral("zoneNumber"), m_zoneNumber},
    };
}

} // namespace tamsorel
