#pragma once

#include "models/json_path.h"
#include "models/project_color.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// One line of a graph object: which history channel it draws, in which colour.
class GraphSeriesConfig {
public:
    static GraphSeriesConfig fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"graphSeries"));

    QString id() const { return m_id; }
    QString channelId() const { return m_channelId; }
    QString color() const { return m_color; }
    const std::optional<QString> &label() const { return m_label; }

    // `color` as 0xAARRGGBB: "#RRGGBB" opaque, "#AARRGGBB" as given, blanks
    // around it ignored; unreadable text gives the default light blue.
    ProjectColor colorValue() const;

    bool operator==(const GraphSeriesConfig &other) const = default;

private:
    QString m_id;
    QString m_channelId;
    QString m_color = QStringLiteral("#36c5ff");
    std::optional<QString> m_label;
};

} // namespace tamsorel
