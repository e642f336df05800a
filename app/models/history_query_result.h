#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace tamsorel {

// One recorded value of a history channel.
class HistorySample {
public:
    static HistorySample fromJson(const QJsonObject &json);

    qint64 t() const { return m_t; } // milliseconds since the epoch
    double v() const { return m_v; }

    bool operator==(const HistorySample &other) const = default;

private:
    qint64 m_t = 0;
    double m_v = 0;
};

// The recorded history of one channel over the day, week or month asked for.
class HistoryQueryResult {
public:
    // Raises AnswerFormatError for a key of the wrong JSON type, including the
    // echoed "channelId", "range" and "date" that are checked and not kept.
    static HistoryQueryResult fromJson(const QJsonObject &json);

    QString name() const { return m_name; }
    QString unit() const { return m_unit; }
    // The period asked for, in milliseconds since the epoch; samples may lie
    // outside it.
    qint64 rangeStart() const { return m_rangeStart; }
    qint64 rangeEnd() const { return m_rangeEnd; }
    const QList<HistorySample> &samples() const { return m_samples; }

    bool operator==(const HistoryQueryResult &other) const = default;

private:
    QString m_name;
    QString m_unit;
    qint64 m_rangeStart = 0;
    qint64 m_rangeEnd = 0;
    QList<HistorySample> m_samples;
};

} // namespace tamsorel
