#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

// One weekly period of a switch: on (or open) at `fromTime`, off (or close)
// at `toTime` on the listed days. A time is either the clock time itself or
// a sun event ("dawn", "sunrise", "sunset", "dusk") moved by an offset.
class SwitchScheduleTimer {
public:
    // The fields copyWith may change; identity, name and days stay. The
    // "= {}" lets callers name only what changes ({.enabled = false})
    // without a missing-initializer warning.
    struct Changes {
        std::optional<bool> enabled = {};
        std::optional<QString> fromTime = {};
        std::optional<QString> toTime = {};
        std::optional<QString> fromMode = {};
        std::optional<QString> toMode = {};
        std::optional<int> fromOffset = {};
        std::optional<int> toOffset = {};
    };

    SwitchScheduleTimer(const QString &id, const QString &name, bool enabled, const QStringList &days,
                        const QString &fromTime, const QString &toTime);

    static SwitchScheduleTimer fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"switchScheduleTimer"));
    // Always all ten keys, as the gateway expects a complete timer.
    QJsonObject toJson() const;
    SwitchScheduleTimer copyWith(const Changes &changes) const;

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    bool enabled() const { return m_enabled; }
    QStringList days() const { return m_days; }
    QString fromTime() const { return m_fromTime; }
    QString toTime() const { return m_toTime; }
    QString fromMode() const { return m_fromMode; }
    QString toMode() const { return m_toMode; }
    int fromOffset() const { return m_fromOffset; }
    int toOffset() const { return m_toOffset; }

    bool operator==(const SwitchScheduleTimer &other) const = default;

private:
    SwitchScheduleTimer() = default;

    QString m_id;
    QString m_name = QStringLiteral("Period 1");
    bool m_enabled = true;
    QStringList m_days;
    QString m_fromTime = QStringLiteral("00:00");
    QString m_toTime = QStringLiteral("00:00");
    QString m_fromMode = QStringLiteral("time");
    QString m_toMode = QStringLiteral("time");
    int m_fromOffset = 0;
    int m_toOffset = 0;
};

// "timer-<epoch microseconds>-<counter>", unique within the process.
QString newSwitchScheduleTimerId();

// A new enabled timer "Period <index + 1>" on one day, with clock times.
SwitchScheduleTimer createSwitchScheduleTimer(const QString &day, int index,
                                              const QString &fromTime = QStringLiteral("10:30"),
                                              const QString &toTime = QStringLiteral("12:30"));

} // namespace tamsorel
