#pragma once

#include "rendering/widgets/object_widget.h"
#include "services/graph/graph_history_loader.h"
#include "services/graph/graph_line.h"
#include "services/graph/graph_view.h"

#include <QDate>

#include <memory>

namespace tamsorel {

class Clock;
class GatewayClient;
class GraphHeader;
class GraphLegend;
class GraphPlotArea;

// The "graph" object: the recorded history of its series as lines over a
// day, a week or a month, with a date to step back and forth, a legend and
// a read-out of the values under the pointer. Nothing is kept between views:
// each view and date asks the gateway again.
class GraphWidget : public ObjectWidget {
    Q_OBJECT
public:
    GraphWidget(const SmartObject &object, GatewayClient *client, std::shared_ptr<const Clock> clock,
        double textFactor, QWidget *parent = nullptr);

    bool takesOwnInput() const override { return true; }

    GraphView view() const { return m_view; }
    QDate date() const { return m_date; }
    // Choosing the view already shown does nothing.
    void setView(GraphView view);
    // -1 for the previous day, week or month, +1 for the next.
    void step(int direction);

    const QList<GraphLine> &lines() const;
    std::optional<qint64> hoveredTime() const;
    bool isLoading() const { return m_loader.isLoading(); }

Q_SIGNALS:
    // After the newest load's results are shown.
    void loaded();

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload();
    void showResults(const GraphHistoryLoader::Results &results);
    void showLines();
    void arrange();
    double scale() const;
    bool showsLegend() const;

    GraphHistoryLoader m_loader;
    GraphView m_view;
    QDate m_date;
    QList<GraphSeriesConfig> m_series;
    GraphHistoryLoader::Results m_results;
    bool m_needsLoad = true;
    GraphHeader *m_header;
    GraphPlotArea *m_plot;
    GraphLegend *m_legend;
};

} // namespace tamsorel
