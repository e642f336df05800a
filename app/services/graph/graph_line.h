#pragma once

#include "models/graph_series_config.h"
#include "models/history_query_result.h"

#include <QList>
#include <QString>

#include <optional>

namespace tamsorel {

// One series of a graph together with what the gateway answered for it.
class GraphLine {
public:
    GraphLine(GraphSeriesConfig series, std::optional<HistoryQueryResult> result);

    const GraphSeriesConfig &series() const { return m_series; }
    const std::optional<HistoryQueryResult> &result() const { return m_result; }
    // The answer's samples in time order (equal times keep the gateway's
    // order), without values no number can show.
    const QList<HistorySample> &samples() const { return m_samples; }
    bool hasSamples() const { return !m_samples.isEmpty(); }
    ProjectColor color() const { return m_series.colorValue(); }
    QString unit() const { return m_result ? m_result->unit() : QString(); }

    // The legend's name: the series label, else the channel's name as the
    // gateway gave it, else the channel id.
    QString legendLabel() const;
    // The read-out's name: the series label, else the channel id.
    QString readoutLabel() const;

private:
    GraphSeriesConfig m_series;
    std::optional<HistoryQueryResult> m_result;
    QList<HistorySample> m_samples;
};

// The lines of a graph: one per series, in order, each with the result at
// the same position (none where the list is short).
QList<GraphLine> graphLines(const QList<GraphSeriesConfig> &series,
    const QList<std::optional<HistoryQueryResult>> &results);

} // namespace tamsorel
