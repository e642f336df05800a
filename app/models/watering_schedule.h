#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

// A weekly start of the irrigation programme.
class WateringSchedule {
public:
    struct Changes {
        std::optional<QString> name = {};
        std::optional<bool> enabled = {};
        std::optional<QStringList> days = {};
        std::optional<QString> startTime = {};
    };

    // "sun" … "sat", the day codes of schedules, in week order.
    static QStringList allDays();

    // `index` is the schedule's position; it names unnamed schedules.
    static WateringSchedule fromJson(const QJsonObject &entry, int index, const JsonPath &path = JsonPath(u"schedule"));
    // A new schedule with every default.
    static WateringSchedule create(int index);
    QJsonObject toJson() const;
    WateringSchedule copyWith(const Changes &changes) const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    bool enabled() const { return m_enabled; }
    QStringList days() const { return m_days; }
    QString startTime() const { return m_startTime; }

    // "Every day", or the days as "Mon, Wed, Fri" in list order.
    QString formattedDays() const;

    bool operator==(const WateringSchedule &other) const = default;

private:
    explicit WateringSchedule(int index);

    QString m_id;
    QString m_name;
    bool m_enabled = true;
    QStringList m_days;
    QString m_startTime = QStringLiteral("09:30");
};

} // namespace tamsorel
