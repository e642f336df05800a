/*
 * Reads one graph series from a project entry and turns its colour text into a ProjectColor.
 */
#include "models/graph_series_config.h"

#include "models/json_reading.h"

namespace tamsorel {

GraphSeriesConfig GraphSeriesConfig::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    GraphSeriesConfig series;
    json::readKey(entry, QLatin1StringView("id"), series.m_id, path);
    json::readKey(entry, QLatin1StringView("channelId"), series.m_channelId, path);
    json::readKey(entry, QLatin1StringView("color"), series.m_color, path);
    json::readKey(entry, QLatin1StringView("label"), series.m_label, path);
    return series;
}

ProjectColor GraphSeriesConfig::colorValue() const
{
    // " #36c5ff " becomes "36c5ff": blanks are trimmed and one leading # is dropped.
    QStringView digits = QStringView(m_color).trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    // Unparsable digits give 0xff36c5ff, the opaque form of the member's default "#36c5ff".
    return parseHexColorDigits(digits).value_or(0xff36c5ffu);
}

} // namespace tamsorel
