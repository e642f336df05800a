// A month of history at 15-minute steps (3 series x 2,900 samples) drawn by
// the graph object's plot at 1920 x 1080, and one pointer move over it.
#include "models/graph_series_config.h"
#include "models/history_query_result.h"
#include "rendering/graph/graph_painter.h"
#include "rendering/graph/graph_plot_area.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace tamsorel;

namespace {

constexpr int kSamples = 2900;
constexpr qint64 kStep = 15 * 60 * 1000;

QList<GraphLine> monthOfLines()
{
    static const QList<GraphLine> lines = [] {
        const qint64 start = QDateTime(QDate(2026, 5, 1), QTime(0, 0)).toMSecsSinceEpoch();
        const char *colors[] = {"#FFC857", "#36C5FF", "#8B74FF"};
        QList<GraphLine> built;
        for (int s = 0; s < 3; ++s) {
            QJsonArray samples;
            for (int i = 0; i < kSamples; ++i) {
                const double v = 20 + 6 * std::sin(i / 48.0 + s) + 1.5 * std::sin(i / 3.7) + s * 4;
                samples.append(QJsonObject{{"t", double(start + i * kStep)}, {"v", v}});
            }
            const HistoryQueryResult result = HistoryQueryResult::fromJson(QJsonObject{{"name", "Room"}, {"unit", "°C"},
                {"rangeStart", double(start)}, {"rangeEnd", double(start + kSamples * kStep)}, {"samples", samples}});
            const GraphSeriesConfig series = GraphSeriesConfig::fromJson(
                QJsonObject{{"id", QString::number(s)}, {"channelId", QStringLiteral("ch-%1").arg(s)}, {"color", colors[s]}});
            built.append(GraphLine(series, result));
        }
        return built;
    }();
    return lines;
}

// A repaint of an unchanged graph (a window exposed again, the page slid
// back): the picture of the lines is kept from before.
void BM_GraphPaint(benchmark::State &state)
{
    GraphPainter painter;
    painter.setLines(monthOfLines(), GraphView::Month);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter p(&frame);
        benchmark::DoNotOptimize(painter.paint(p, frame.size(), std::nullopt));
    }
}
BENCHMARK(BM_GraphPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first paint after new data: the lines' segments are worked out and
// the picture of grid and lines drawn anew.
void BM_GraphPaintNewData(benchmark::State &state)
{
    GraphPainter painter;
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        painter.setLines(monthOfLines(), GraphView::Month);
        frame.fill(Qt::black);
        QPainter p(&frame);
        benchmark::DoNotOptimize(painter.paint(p, frame.size(), std::nullopt));
    }
}
BENCHMARK(BM_GraphPaintNewData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The pointer moves over the plot: the hovered time, the nearest samples,
// the marks and the read-out, and the plot repainted with them.
void BM_GraphHoverUpdate(benchmark::State &state)
{
    GraphPlotArea area;
    area.setAttribute(Qt::WA_DontShowOnScreen);
    area.resize(1920, 1080);
    area.setLines(monthOfLines(), GraphView::Month);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // The first drawing tells the pointer where the plot is.
    area.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    double x = 60;
    for (auto _ : state) {
        x = x > 1800 ? 60 : x + 7;
        const QPointF position(x, 500);
        QMouseEvent move(QEvent::MouseMove, position, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &move);
        frame.fill(Qt::black);
        area.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.bits());
    }
    if (!area.hoveredTime())
        state.SkipWithError("the pointer did not hover");
    // To look at the read-out: TAMSOREL_GRAPH_SHOT=/tmp/graph.png
    if (const QString shot = qEnvironmentVariable("TAMSOREL_GRAPH_SHOT"); !shot.isEmpty())
        frame.save(shot);
}
BENCHMARK(BM_GraphHoverUpdate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
