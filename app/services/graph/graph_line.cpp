/*
 * Builds a graph line from a series and its optional answer, keeping only finite samples sorted by
 * time, and pairs series with results by position.
 */
#include "services/graph/graph_line.h"

#include <algorithm>
#include <cmath>

namespace tamsorel {

GraphLine::GraphLine(GraphSeriesConfig series, std::optional<HistoryQueryResult> result)
    : m_series(std::move(series)), m_result(std::move(result))
{
    if (!m_result)
        return;
    m_samples.reserve(m_result->samples().size());
    for (const HistorySample &sample : m_result->samples()) {
        // NaN and infinite values are dropped before sorting, so scales and read-outs only ever
        // see numbers.
        if (std::isfinite(sample.v()))
            m_samples.append(sample);
    }
    // A line drawn in the answer's order would run back in time wherever the
    // gateway sent samples out of order.
    std::stable_sort(m_samples.begin(), m_samples.end(),
        [](const HistorySample &a, const HistorySample &b) { return a.t() < b.t(); });
}

QString GraphLine::legendLabel() const
{
    // An empty label counts as no label.
    if (const auto &label = m_series.label(); label && !label->isEmpty())
        return *label;
    if (m_result)
        return m_result->name();
    return m_series.channelId();
}

QString GraphLine::readoutLabel() const
{
    if (const auto &label = m_series.label(); label && !label->isEmpty())
        return *label;
    return m_series.channelId();
}

QList<GraphLine> graphLines(const QList<GraphSeriesConfig> &series,
    const QList<std::optional<HistoryQueryResult>> &results)
{
    QList<GraphLine> lines;
    lines.reserve(series.size());
    for (qsizetype i = 0; i < series.size(); ++i)
        lines.append(GraphLine(series.at(i), i < results.size() ? results.at(i) : std::nullopt));
    return lines;
}

} // namespace tamsorel
