// A camera view on a live 640 x 360, 25 fps RTSP stream served on loopback
// by the test server of tests/support: the time from showing the view to
// its first frame on screen (the server already running, as a gateway's
// media service is), and the CPU the process spends while one view plays.
#include "fake_gateway.h"
#include "gateway_test_context.h"

#include "models/smart_object.h"
#include "rendering/camera/camera_object_widget.h"
#include "services/gateway/gateway_client.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QThreadPool>

#include <sys/resource.h>

#include <memory>

using namespace tamsorel;
using namespace tamsorel::testing;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct CameraStage {
    QProcess server;
    FakeGateway gateway;
    GatewayTestContext test;
    std::unique_ptr<GatewayClient> client;
    std::unique_ptr<CameraObjectWidget> camera;
    int frames = 0;

    CameraStage()
    {
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral(TAMSOREL_RTSP_SERVER), {QStringLiteral("8554"), QStringLiteral("tamsorel-bench")});
        server.waitForReadyRead(15000);
        client = std::make_unique<GatewayClient>(localSettings(gateway.baseUrl()), test.context());
        const SmartObject object = SmartObject::fromJson(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("bench")}, {QStringLiteral("type"), QStringLiteral("camera")}});
        camera = std::make_unique<CameraObjectWidget>(object, client.get(), false, true, 1);
        camera->resize(640, 360);
        QObject::connect(camera.get(), &CameraObjectWidget::frameShown, camera.get(), [this] { ++frames; });
        // The server builds its pipeline on the first client: warm it up.
        camera->show();
        waitFor([this] { return frames > 0; }, 20000);
        camera->hide();
    }

    ~CameraStage()
    {
        camera.reset();
        QThreadPool::globalInstance()->waitForDone(10000);
        server.terminate();
        server.waitForFinished(5000);
    }
};

// Built on first use and torn down by the last benchmark, while the
// application still runs (a static's destructor would come too late).
std::unique_ptr<CameraStage> &stagePointer()
{
    static std::unique_ptr<CameraStage> shared;
    return shared;
}

CameraStage &stage()
{
    if (!stagePointer())
        stagePointer() = std::make_unique<CameraStage>();
    return *stagePointer();
}

void BM_CameraFirstFrame(benchmark::State &state)
{
    CameraStage &s = stage();
    for (auto _ : state) {
        s.frames = 0;
        QElapsedTimer clock;
        clock.start();
        s.camera->show();
        const bool shown = waitFor([&s] { return s.frames > 0; }, 10000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!shown)
            state.SkipWithError("no frame within 10 s");
        s.camera->hide();
        QThreadPool::globalInstance()->waitForDone(5000);
    }
}
BENCHMARK(BM_CameraFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CameraPlaybackCpu(benchmark::State &state)
{
    CameraStage &s = stage();
    s.camera->show();
    waitFor([&s] { return s.frames > 0; }, 10000);
    for (auto _ : state) {
        s.frames = 0;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        // Idle in a real event loop: a polling loop would count its own spinning.
        QEventLoop idle;
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        idle.exec();
        const double wall = double(clock.elapsed()) / 1000;
        state.counters["cpu_percent_of_a_core"] = 100 * (cpuSeconds() - cpuBefore) / wall;
        state.counters["frames_per_second"] = s.frames / wall;
    }
    s.camera->hide();
    stagePointer().reset();
}
BENCHMARK(BM_CameraPlaybackCpu)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
