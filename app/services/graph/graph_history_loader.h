#pragma once

#include "models/graph_series_config.h"
#include "models/history_query_result.h"
#include "services/graph/graph_view.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

namespace tamsorel {

class GatewayClient;

// Loads the history of a graph's series from the gateway, all series at
// once. Only the newest load reports: a slow answer to an older request
// (the date stepped on, the view changed) is dropped, never shown over the
// newer results.
class GraphHistoryLoader : public QObject {
    Q_OBJECT
public:
    // One entry per series, in the series' order; none where the query
    // failed or the gateway had nothing.
    using Results = QList<std::optional<HistoryQueryResult>>;

    // Without a client nothing is asked and every load reports no results.
    explicit GraphHistoryLoader(GatewayClient *client, QObject *parent = nullptr);

    // Asks for every series' history of the period around the date.
    // Without series nothing is sent and the load reports an empty list.
    void load(const QList<GraphSeriesConfig> &series, const QDate &date, GraphView view);

    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    void loaded(const tamsorel::GraphHistoryLoader::Results &results);

private:
    QCoro::Task<> fetchAll(quint64 generation, QStringList channelIds, QString date, QString view);

    QPointer<GatewayClient> m_client;
    quint64 m_generation = 0;
    bool m_loading = false;
};

} // namespace tamsorel
