/*
 * Runs one history query per series through the gateway client and emits the results in series
 * order. load() bumps a generation counter and starts fetchAll. fetchAll starts every query,
 * awaits them in order, and emits only if no newer load has started in the meantime. A destroyed
 * client or a throwing query yields an empty entry for that series.
 */
#include "services/graph/graph_history_loader.h"

#include "services/gateway/gateway_client.h"

#include <vector>

namespace tamsorel {

namespace {

QCoro::Task<std::optional<HistoryQueryResult>> fetchQuietly(QPointer<GatewayClient> client, QString channelId,
    QString date, QString view)
{
    // The client is held by QPointer, so a client destroyed before the query starts gives an empty
    // entry.
    if (!client)
        co_return std::nullopt;
    // The query answers nothing rather than raise; a client that raises
    // anyway costs this series its line, not the whole graph.
    try {
        co_return co_await client->fetchHistoryQuery(channelId, date, view);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

GraphHistoryLoader::GraphHistoryLoader(GatewayClient *client, QObject *parent)
    : QObject(parent), m_client(client)
{
}

void GraphHistoryLoader::load(const QList<GraphSeriesConfig> &series, const QDate &date, GraphView view)
{
    // Raised on every call, the empty case included, so any fetchAll still running sees a newer
    // generation and drops its results.
    const quint64 generation = ++m_generation;
    if (series.isEmpty()) {
        m_loading = false;
        Q_EMIT loaded({});
        return;
    }
    QStringList channelIds;
    for (const GraphSeriesConfig &entry : series)
        channelIds.append(entry.channelId());
    m_loading = true;
    fetchAll(generation, channelIds, graphQueryDate(date), graphViewName(view));
}

QCoro::Task<> GraphHistoryLoader::fetchAll(quint64 generation, QStringList channelIds, QString date, QString view)
{
    QPointer<GraphHistoryLoader> self(this);
    const QPointer<GatewayClient> client = m_client;
    // Every query starts here, before the first is awaited.
    std::vector<QCoro::Task<std::optional<HistoryQueryResult>>> queries;
    queries.reserve(std::size_t(channelIds.size()));
    for (const QString &channelId : channelIds)
        queries.push_back(fetchQuietly(client, channelId, date, view));
    Results results;
    for (const auto &query : queries) {
        std::optional<HistoryQueryResult> result = co_await query;
        // The loader may have been destroyed during the await; then no member may be touched.
        if (!self)
            co_return;
        results.append(std::move(result));
    }
    // Example: a load with generation 1, then another with 2; when the first finishes last, 1
    // differs from 2 and its results are dropped, and m_loading stays as the newer load set it.
    if (generation != m_generation)
        co_return;
    m_loading = false;
    Q_EMIT loaded(results);
}

} // namespace tamsorel
