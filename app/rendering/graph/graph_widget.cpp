/*
 * Builds a graph object from a header, a plot area and a legend, and loads the history its series
 * need. Choosing a view or stepping the date in the header changes m_view or m_date, relabels the
 * header, drops the hover and reloads. The loader's loaded signal stores the results, rebuilds the
 * lines for plot and legend, then emits loaded. objectChanged runs for each new copy of the object
 * and decides whether only the picture or also the history must be renewed, with m_needsLoad
 * carrying a load that a hidden graph put off. arrange stacks header, plot and optional legend
 * inside the card that paintEvent draws.
 */
#include "rendering/graph/graph_widget.h"

#include "rendering/graph/graph_header.h"
#include "rendering/graph/graph_legend.h"
#include "rendering/graph/graph_plot_area.h"
#include "services/platform/clock.h"

#include <QPainter>

#include <algorithm>

namespace tamsorel {

namespace {

QStringList channelIdsOf(const QList<GraphSeriesConfig> &series)
{
    QStringList ids;
    for (const GraphSeriesConfig &entry : series)
        ids.append(entry.channelId());
    return ids;
}

} // namespace

GraphWidget::GraphWidget(const SmartObject &object, GatewayClient *client, std::shared_ptr<const Clock> clock,
    double textFactor, QWidget *parent)
    : ObjectWidget(object, textFactor, parent),
      m_loader(client),
      m_view(graphViewFromName(object.graphDefaultView())),
      m_date((clock ? clock : Clock::system())->now().toLocalTime().date()),
      m_header(new GraphHeader(this)),
      m_plot(new GraphPlotArea(this)),
      m_legend(new GraphLegend(this))
{
    // Mouse events must reach the header and plot, so the attribute is cleared here.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    connect(m_header, &GraphHeader::viewChosen, this, &GraphWidget::setView);
    connect(m_header, &GraphHeader::stepped, this, &GraphWidget::step);
    connect(&m_loader, &GraphHistoryLoader::loaded, this, &GraphWidget::showResults);
    m_header->setView(m_view);
    m_header->setDateLabel(graphDateLabel(m_date, m_view));
    // m_needsLoad starts true, so this first call also starts the first load unless the graph is
    // hidden.
    objectChanged();
}

const QList<GraphLine> &GraphWidget::lines() const
{
    return m_plot->lines();
}

std::optional<qint64> GraphWidget::hoveredTime() const
{
    return m_plot->hoveredTime();
}

void GraphWidget::setView(GraphView view)
{
    // The view already shown keeps its lines and its hover, and asks for nothing.
    if (view == m_view)
        return;
    m_view = view;
    m_header->setView(view);
    m_header->setDateLabel(graphDateLabel(m_date, m_view));
    m_plot->clearHover();
    reload();
}

void GraphWidget::step(int direction)
{
    // steppedGraphDate moves by the current view's unit, so one step is a day, a week or a month.
    m_date = steppedGraphDate(m_date, m_view, direction);
    m_header->setDateLabel(graphDateLabel(m_date, m_view));
    m_plot->clearHover();
    reload();
}

void GraphWidget::reload()
{
    // A hidden graph shows nothing, so it asks for nothing until shown.
    m_needsLoad = object().graphHidden();
    // The flag stays set while hidden, so a later objectChanged that finds the graph shown calls
    // reload again.
    if (m_needsLoad)
        return;
    m_loader.load(m_series, m_date, m_view);
}

void GraphWidget::showResults(const GraphHistoryLoader::Results &results)
{
    // Kept so that a change of colours or labels can redraw without a new load.
    m_results = results;
    showLines();
    Q_EMIT loaded();
}

void GraphWidget::showLines()
{
    // Built from the current series and the last results; setLines on the plot also drops its
    // hover.
    const QList<GraphLine> lines = graphLines(m_series, m_results);
    m_plot->setLines(lines, m_view);
    m_legend->setLines(lines);
}

bool GraphWidget::showsLegend() const
{
    // A single series gets no legend, whatever the object asks.
    return object().graphShowLegend() && object().graphSeries().size() >= 2;
}

double GraphWidget::scale() const
{
    // Small screens shrink the page; below this the header could not be read.
    return std::clamp(textFactor(), 0.6, 2.0);
}

void GraphWidget::objectChanged()
{
    const bool hidden = object().graphHidden();
    m_header->setVisible(!hidden);
    m_plot->setVisible(!hidden);
    m_legend->setVisible(!hidden && showsLegend());
    m_header->setScale(scale());
    m_header->setTitle(object().label());
    m_legend->setScale(scale());
    // The canvas hands over a new copy on every rebuild; the picture (and the
    // read-out under a finger) stays unless the series themselves changed.
    const QList<GraphSeriesConfig> &series = object().graphSeries();
    if (series != m_series) {
        // Other channels need their history; other colours or labels only
        // a new picture.
        if (channelIdsOf(series) != channelIdsOf(m_series)) {
            // Old results belong to other channels, so they are dropped before showLines draws
            // without them until the new load arrives.
            m_results.clear();
            m_needsLoad = true;
        }
        m_series = series;
        showLines();
    }
    // Also catches a load that a hidden graph put off earlier.
    if (m_needsLoad)
        reload();
    arrange();
    update();
}

void GraphWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    arrange();
}

void GraphWidget::arrange()
{
    // All margins scale with s: at scale 1 the inner area is inset 12 by 10 and the header is 38
    // tall.
    const double s = scale();
    const QRectF inner = QRectF(rect()).adjusted(12 * s, 10 * s, -12 * s, -10 * s);
    const double headerHeight = 38 * s;
    m_header->setGeometry(QRectF(inner.left(), inner.top(), inner.width(), headerHeight).toRect());
    double bottom = inner.bottom();
    if (m_legend->isVisibleTo(this)) {
        // The legend sits at the bottom, 44 pixels in from the left, and takes its height plus a
        // 6*s gap from the plot's space.
        const int legendHeight = m_legend->heightForWidth(int(inner.width()));
        m_legend->setGeometry(QRectF(inner.left() + 44, bottom - legendHeight, inner.width() - 44, legendHeight).toRect());
        bottom -= legendHeight + 6 * s;
    }
    const double plotTop = inner.top() + headerHeight + 6 * s;
    // The plot takes what is left between header and legend, with its height held at 0 or more.
    m_plot->setGeometry(QRectF(inner.left(), plotTop, inner.width(), std::max(0.0, bottom - plotTop)).toRect());
}

void GraphWidget::paintEvent(QPaintEvent *)
{
    // A hidden graph draws no card.
    if (object().graphHidden())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corner radius shrinks on small widgets: at 100 by 40 and scale 1 it is min(14, 25, 10) =
    // 10.
    const double radius = std::min({14 * scale(), width() / 4.0, height() / 4.0});
    painter.setPen(QPen(QColor(255, 255, 255, 22), 1));
    painter.setBrush(QColor(16, 19, 29, 235));
    // Inset by half a pixel so the 1 pixel border falls on whole pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tamsorel
