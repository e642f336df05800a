#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>

namespace tamsorel {

// A picture of the project's clipart library, usually an inline data URL.
class ClipartImage {
public:
    static ClipartImage fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"clipart"));

    QString id() const { return m_id; }
    QString dataUrl() const { return m_dataUrl; }
    bool isInlineData() const { return m_dataUrl.startsWith(QLatin1StringView("data:")); }

    bool operator==(const ClipartImage &other) const = default;

private:
    QString m_id;
    QString m_dataUrl;
};

} // namespace tamsorel
