// Changing page on the live demo dashboard at 1920 x 1080: the new page's
// area and canvas are built, the slide starts, and the new page is painted
// once in full, all on the UI thread — what a tap on a tab or a panel costs
// before the user sees the new page.
#include "task_runner.h"

#include "screens/dashboard/dashboard_navigation.h"
#include "screens/dashboard/dashboard_screen.h"
#include "services/demo/demo_gateway_client.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

using namespace tamsorel;

namespace {

std::unique_ptr<DashboardScreen> openDemoDashboard(const QString &startPage)
{
    // The demo's ticks would redraw between iterations; they are held off.
    DemoGatewayTiming timing{std::chrono::hours(1)};
    std::unique_ptr<DemoGatewayClient> client =
        testing::run(DemoGatewayClient::open(GatewayContext::standard(), timing));
    const ProjectConfig project = client->project();
    auto screen = std::make_unique<DashboardScreen>(std::move(client), project, startPage);
    screen->resize(1920, 1080);
    screen->show();
    QApplication::processEvents();
    return screen;
}

// The new page's first frame, painted as the window would paint it; the
// page before it is deleted as the event loop would delete it.
void paintNewPage(DashboardScreen &screen, QImage &frame)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *canvas = screen.canvas();
    if (frame.size() != canvas->size())
        frame = QImage(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    canvas->render(&painter);
}

// Overview (63 objects) and bedrooms (43), by tab.
void BM_SubPageSwitch(benchmark::State &state)
{
    auto screen = openDemoDashboard(QStringLiteral("Home/Overview"));
    const QStringList subPages = DashboardNavigation::idsOf(screen->navigation().currentSubPages());
    const QString pages[] = {QStringLiteral("home-bedrooms"), QStringLiteral("home-overview")};
    int turn = 0;
    QImage frame;
    for (auto _ : state) {
        screen->selectSubPage(subPages, pages[turn++ % 2]);
        paintNewPage(*screen, frame);
    }
    state.counters["objects"] = double(screen->canvas()->page().objects().size());
}
BENCHMARK(BM_SubPageSwitch)->Unit(benchmark::kMillisecond)->Iterations(100);

// Home overview and the energy flow page (56 objects), through the panel list.
void BM_PanelSwitch(benchmark::State &state)
{
    auto screen = openDemoDashboard(QStringLiteral("Home/Overview"));
    const QString panels[] = {QStringLiteral("energy"), QStringLiteral("home")};
    int turn = 0;
    QImage frame;
    for (auto _ : state) {
        screen->navigateToPage(panels[turn++ % 2]);
        paintNewPage(*screen, frame);
    }
}
BENCHMARK(BM_PanelSwitch)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
