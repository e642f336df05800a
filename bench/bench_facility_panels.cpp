// The facility panels' targets: the network diagram of 500 devices laid out
// (from the status to positions) and painted at the size of the demo's tree
// object, and the AC manager's list of 64 indoor units updated from one
// status answer (decoded from bytes, tiles and the selected unit's card
// refreshed, the changes repainted), with answers that alternate so every
// update changes what is shown. Hostile inputs (10,000 devices in cycles)
// are measured too, for the record, and so is the first paint of the dialogs
// a tap opens. Set TAMSOREL_FACILITY_SHOTS to a folder to also write each
// dialog's picture.
#include "task_runner.h"

#include "models/ac_system_status.h"
#include "models/answer_reading.h"
#include "rendering/canvas_services.h"
#include "rendering/panels/facility/ac_panel.h"
#include "rendering/panels/facility/network_details_dialog.h"
#include "rendering/panels/facility/network_diagram_view.h"
#include "rendering/panels/facility/network_monitor_panel.h"
#include "rendering/panels/facility/schedule_editor_dialog.h"
#include "rendering/panels/facility/time_picker_dialog.h"
#include "services/demo/demo_gateway_client.h"
#include "services/facility/ac_panel_controller.h"
#include "services/facility/network_layout.h"
#include "services/gateway/gateway_client.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QWheelEvent>

using namespace tamsorel;

namespace {

const QStringList kTypes = {"switch", "camera", "access-point", "computer", "printer", "phone", "tv", "nas"};
const QStringList kStates = {"up", "up", "up", "down", "unreachable", "unmonitored"};

// A building's network: a router, switches under it, devices under those
// (each device's parent an earlier node, chosen by a fixed rule).
NetworkStatus network(int count, bool cycles = false)
{
    QJsonArray nodes;
    for (int i = 0; i < count; ++i) {
        QJsonObject node{{"id", QStringLiteral("n%1").arg(i)}, {"name", QStringLiteral("Device number %1").arg(i)},
            {"type", i == 0 ? "router" : kTypes.at(i % kTypes.size())}, {"state", kStates.at(i % kStates.size())},
            {"ip", QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250)}};
        if (cycles)
            node.insert("parentId", QStringLiteral("n%1").arg((i * 7919 + 13) % count));
        else if (i > 0)
            node.insert("parentId", QStringLiteral("n%1").arg(i < 20 ? 0 : (i * 31) % 20 + (i % 3 == 0 ? 0 : i / 3)));
        nodes.append(node);
    }
    return NetworkStatus::fromJson(QJsonObject{{"enabled", true}, {"severity", "warning"},
        {"internet", QJsonObject{{"state", "up"}}}, {"nodes", nodes}});
}

void BM_NetworkLayout(benchmark::State &state)
{
    const NetworkStatus status = network(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        NetworkLayout layout = computeNetworkLayout(networkDiagramNodes(status));
        benchmark::DoNotOptimize(layout.width);
    }
    state.SetLabel(state.range(1) ? "cycles" : "tree");
}
BENCHMARK(BM_NetworkLayout)->Args({500, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// One full paint of the diagram fitted into the demo's 1200 x 950 tree.
void BM_NetworkPaint(benchmark::State &state)
{
    NetworkDiagramView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1200, 950);
    view.setNodes(networkDiagramNodes(network(int(state.range(0)), state.range(1) != 0)));
    view.show();
    QImage frame(1200, 950, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        view.render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["scale"] = view.viewScale();
}
BENCHMARK(BM_NetworkPaint)->Args({500, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);


// The same diagram zoomed in by the user (thirty wheel steps, about 2.4):
// only what is in view is drawn.
void BM_NetworkPaintZoomed(benchmark::State &state)
{
    NetworkDiagramView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1200, 950);
    view.setNodes(networkDiagramNodes(network(int(state.range(0)))));
    view.show();
    QWheelEvent zoom(QPointF(600, 100), QPointF(600, 100), QPoint(), QPoint(0, 120 * 30), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &zoom);
    QImage frame(1200, 950, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        view.render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["scale"] = view.viewScale();
}
BENCHMARK(BM_NetworkPaintZoomed)->Arg(500)->Unit(benchmark::kMillisecond);

// Answers each AC status read from two recorded bodies in turn, decoded as
// the real client does.
class AlternatingAcGateway : public GatewayClient {
public:
    explicit AlternatingAcGateway(int units) : GatewayClient(ConnectionSettings(), GatewayContext::standard())
    {
        for (int turn = 0; turn < 2; ++turn) {
            QJsonArray list;
            for (int i = 0; i < units; ++i)
                list.append(QJsonObject{{"id", QStringLiteral("ac-%1").arg(i)}, {"onOff", (i + turn) % 3 != 0},
                    {"setpoint", 22 + (i + turn) % 5}, {"mode", acModeCodes[(i + turn) % 5]},
                    {"fanVolume", 1 + (i + turn) % 5}, {"roomTemperature", 21.5 + ((i * 7 + turn) % 60) / 10.0},
                    {"malfunction", false}, {"warning", i % 17 == 5}});
            m_bodies[turn] = QJsonDocument(QJsonObject{{"adapterConnected", true}, {"units", list}}).toJson();
        }
    }

    QCoro::Task<AcSystemStatus> fetchAcStatus() override
    {
        co_return AcSystemStatus::fromJson(decodeAnswerObject(m_bodies[m_turn++ % 2]));
    }

private:
    QByteArray m_bodies[2];
    int m_turn = 0;
};

void BM_AcListUpdate(benchmark::State &state)
{
    const int count = int(state.range(0));
    AlternatingAcGateway gateway(count);
    CanvasServices services;
    services.client = &gateway;
    for (int i = 0; i < count; ++i)
        services.acUnits.append(AcUnitConfig::fromJson(QJsonObject{{"id", QStringLiteral("ac-%1").arg(i)},
                                                           {"name", QStringLiteral("Room %1").arg(i)}, {"group", 1 + i / 16},
                                                           {"unitInGroup", i % 16}, {"location", "Floor"}},
            i));
    const SmartObject object = SmartObject::fromJson(QJsonObject{{"id", "vrf"}, {"type", "ac-panel"}});
    AcPanel panel(object, services, StatusFeedTimings{std::chrono::hours(1)});
    panel.resize(1920, 1080);
    panel.show();
    QApplication::processEvents();
    const bool painted = state.range(1) != 0;
    if (!painted)
        panel.hide();
    StatusFeedBase &feed = panel.controller().feed();
    for (auto _ : state) {
        testing::run(feed.refreshNow());
        QApplication::processEvents();
    }
    state.SetLabel(painted ? "decoded, updated, repainted" : "decoded and updated, not on screen");
}
BENCHMARK(BM_AcListUpdate)->Args({64, 1})->Args({64, 0})->Unit(benchmark::kMicrosecond)->Iterations(200);

DemoGatewayClient &demoClient()
{
    static std::unique_ptr<DemoGatewayClient> client =
        testing::run(DemoGatewayClient::open(GatewayContext::standard(), DemoGatewayTiming{std::chrono::hours(1)}));
    return *client;
}

// Construction, layout and first paint of a dialog as a tap opens it.
void BM_DialogFirstPaint(benchmark::State &state)
{
    DemoGatewayClient &demo = demoClient();
    const WateringManagerConfig config = demo.project().wateringManager();
    const NetworkStatus network = testing::run(demo.fetchNetworkStatus());
    const QString folder = qEnvironmentVariable("TAMSOREL_FACILITY_SHOTS");
    const auto make = [&]() -> std::unique_ptr<QWidget> {
        switch (state.range(0)) {
        case 0:
            return std::make_unique<ScheduleEditorDialog>(config.schedules(), config.totalDurationMinutes(),
                ScheduleEditorDialog::Save(), ScheduleEditorDialog::ShowDialog());
        case 1:
            return std::make_unique<TimePickerDialog>(4, 45);
        default:
            return std::make_unique<NetworkDetailsDialog>(network.nodes().at(3));
        }
    };
    const char *names[] = {"schedule-editor", "time-picker", "network-details"};
    QImage frame(800, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<QWidget> dialog = make();
        dialog->setAttribute(Qt::WA_DontShowOnScreen);
        dialog->show();
        QPainter painter(&frame);
        dialog->render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
    if (!folder.isEmpty())
        make()->grab().save(folder + QLatin1Char('/') + QLatin1String(names[state.range(0)]) + QStringLiteral(".png"));
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_DialogFirstPaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

// The monitor as its dialog shows it, on each of its three views.
void BM_MonitorViews(benchmark::State &state)
{
    NetworkMonitorOptions options;
    options.title = QStringLiteral("Network");
    options.inDialog = true;
    NetworkMonitorPanel panel(&demoClient(), options, {});
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.resize(620, 560);
    panel.show();
    testing::run(panel.feed().refresh());
    const auto tab = NetworkMonitorPanel::Tab(state.range(0));
    QImage frame(620, 560, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel.selectTab(tab);
        frame.fill(QColor::fromRgba(0xFF2B2B2B));
        QPainter painter(&frame);
        // On the dialog's own colour, as the dashboard shows it.
        panel.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.bits());
    }
    const QString folder = qEnvironmentVariable("TAMSOREL_FACILITY_SHOTS");
    const char *names[] = {"monitor-diagram", "monitor-list", "monitor-log"};
    if (!folder.isEmpty())
        frame.save(folder + QLatin1Char('/') + QLatin1String(names[state.range(0)]) + QStringLiteral(".png"));
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_MonitorViews)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
