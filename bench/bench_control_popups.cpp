// Opening a control popup on the demo project at 1920 x 1080 (construction,
// the starting values, layout and the first full paint), and one frame of a
// finger dragging a slider or the colour wheel (the move event, the write
// it may start, and the repaint of the popup). Set TAMSOREL_POPUP_SHOTS to a
// folder to also write each popup's picture at 1920 x 1080 and 800 x 480.
#include "task_runner.h"

#include "screens/popups/color_wheel.h"
#include "screens/popups/control_popup.h"
#include "screens/popups/dimmer_popup.h"
#include "screens/popups/fan_popup.h"
#include "screens/popups/hue_light_popup.h"
#include "screens/popups/hvac_popup.h"
#include "screens/popups/integration_level_popup.h"
#include "screens/popups/lutron_shutter_popup.h"
#include "screens/popups/popup_slider.h"
#include "screens/popups/rgb_popup.h"
#include "screens/popups/shutter_popup.h"
#include "screens/popups/switch_popup.h"
#include "screens/popups/switch_timer_editor_dialog.h"
#include "screens/popups/zigbee_light_popup.h"
#include "services/demo/demo_gateway_client.h"
#include "services/live/live_value_store.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <memory>

using namespace tamsorel;

namespace {

// The client is opened through testing::run, which yields it once opened. The store is then seeded
// from the project and filled with the first snapshot.
struct Demo {
    std::unique_ptr<DemoGatewayClient> client;
    LiveValueStore store;

    Demo()
    {
        // The demo's ticks would redraw between iterations; they are held off.
        DemoGatewayTiming timing{std::chrono::hours(1)};
        client = testing::run(DemoGatewayClient::open(GatewayContext::standard(), timing));
        store.seed(client->project(), true, false);
        // The values the page shows when a popup is opened on it.
        store.applySnapshot(testing::run(client->fetchInitialSnapshot()));
    }

    // The store's result is dereferenced directly, so the id must exist in the demo project.
    SmartObject object(const QString &id) const { return *store.object(id); }
};

Demo &demo()
{
    // Built on the first call and shared by every benchmark and by Shots, so the demo opens only
    // once per process.
    static Demo instance;
    return instance;
}

using Maker = std::function<ControlPopup *(Demo &)>;

// A popup kind: a name used in reports and file names, and a maker that returns a new popup which
// the caller then owns.
struct Kind {
    const char *name;
    Maker make;
};

const std::vector<Kind> &kinds()
{
    // There are fourteen kinds, indexed 0 to 13 to match BM_OpenPopup's DenseRange. The curtain
    // kind reuses ShutterPopup on a curtain object. The two timer editors differ only by the
    // trailing true. The no-op callbacks ignore whatever value a popup reports.
    static const std::vector<Kind> list{
        {"switch", [](Demo &d) { return new SwitchPopup(d.object("home-kitchen-coffee"), *d.client, [](double) {}); }},
        {"dimmer", [](Demo &d) { return new DimmerPopup(d.object("home-living-ceiling"), *d.client, [](double) {}); }},
        {"rgb", [](Demo &d) { return new RgbPopup(d.object("home-living-cove"), *d.client); }},
        {"shutter", [](Demo &d) { return new ShutterPopup(d.object("home-living-shutter-west"), *d.client); }},
        {"curtain", [](Demo &d) { return new ShutterPopup(d.object("home-living-curtain-east"), *d.client); }},
        {"hvac", [](Demo &d) { return new HvacPopup(d.object("home-living-hvac"), *d.client); }},
        {"fan", [](Demo &d) { return new FanPopup(d.object("home-kitchen-hood"), *d.client, [](double) {}); }},
        {"hue-light",
         [](Demo &d) { return new HueLightPopup(d.object("home-lights-hue-lounge"), *d.client, d.store.systemValues()); }},
        {"hue-level",
         [](Demo &d) {
             return new IntegrationLevelPopup(IntegrationLevelPopup::Protocol::Hue, d.object("home-lights-hue-desk"),
                                              *d.client);
         }},
        {"lutron-level",
         [](Demo &d) {
             return new IntegrationLevelPopup(IntegrationLevelPopup::Protocol::Lutron,
                                              d.object("home-lights-lutron-washer"), *d.client);
         }},
        {"lutron-shade", [](Demo &d) { return new LutronShutterPopup(d.object("home-lights-lutron-bay"), *d.client); }},
        {"zigbee-light",
         [](Demo &d) {
             return new ZigbeeLightPopup(d.object("home-lights-zigbee-reading"), *d.client, d.store.systemValues());
         }},
        {"timer-editor",
         [](Demo &d) {
             const SmartObject lantern = d.object("home-lights-porch-lantern");
             return new SwitchTimerEditorDialog({lantern.id(), lantern.label(), lantern.switchScheduleTimers()},
                                                *d.client);
         }},
        {"shutter-timer-editor",
         [](Demo &d) {
             const SmartObject blind = d.object("home-lights-pergola-blind");
             return new SwitchTimerEditorDialog({blind.id(), blind.label(), blind.switchScheduleTimers(), true},
                                                *d.client);
         }},
    };
    return list;
}

// What the window does on the popup's first frame: lay it out and paint it.
void paintFirstFrame(QWidget &popup, QImage &frame)
{
    // The image is reallocated only when the popup's size changes, so repeated opens at the same
    // size reuse it.
    if (frame.size() != popup.size())
        frame = QImage(popup.size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    // The popup is drawn through render without ever being shown.
    popup.render(&painter);
}

void BM_OpenPopup(benchmark::State &state)
{
    // state.range(0) picks the kind, so each index runs as its own benchmark.
    const Kind &kind = kinds()[state.range(0)];
    Demo &d = demo();
    QImage frame;
    for (auto _ : state) {
        // Construction, resizing, painting and, at the end of the iteration, destruction all fall
        // inside the timing.
        std::unique_ptr<ControlPopup> popup(kind.make(d));
        popup->resize(1920, 1080);
        paintFirstFrame(*popup, frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    // The label names the kind in the report.
    state.SetLabel(kind.name);
}
BENCHMARK(BM_OpenPopup)->DenseRange(0, 13)->Unit(benchmark::kMillisecond)->Iterations(50);

void moveTo(QWidget *target, QPointF point, QEvent::Type type)
{
    // A move reports no button causing the event, with the left button held. A press reports left
    // in both places. A release reports left as the cause, with no button held.
    QMouseEvent event(type, point, target->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the handler has finished when moveTo returns.
    QApplication::sendEvent(target, &event);
}

// One drag frame: the move is handled, then the popup repaints the card
// (the whole card, more than the area the move dirtied).
template<typename Target>
void dragFrames(benchmark::State &state, ControlPopup *created, const QString &targetName)
{
    // Takes ownership of the popup. Showing it and processing events lays it out, so the target's
    // size and the card are ready.
    std::unique_ptr<ControlPopup> popup(created);
    popup->resize(1920, 1080);
    popup->show();
    QApplication::processEvents();
    // Both children are found by object name, so the given name and popup-card must exist in the
    // popup.
    auto *target = popup->findChild<Target *>(targetName);
    QWidget *card = popup->findChild<QWidget *>(QStringLiteral("popup-card"));
    const qreal y = target->height() / 2.0;
    // Pressing at the target's centre starts the drag that the moves below continue.
    moveTo(target, QPointF(target->width() / 2.0, y), QEvent::MouseButtonPress);
    QImage frame(card->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        // x steps right 7 pixels at a time inside a 10-pixel margin and wraps. For a 300-pixel
        // target it runs 10, 17, 24 … 283 and then returns to 10. max(1, …) keeps the modulus
        // positive for targets 20 pixels wide or less.
        const qreal x = 10 + (step++ * 7) % std::max(1, target->width() - 20);
        moveTo(target, QPointF(x, y), QEvent::MouseMove);
        QPainter painter(&frame);
        card->render(&painter);
    }
    // Releasing and then processing events ends the drag outside the timed loop.
    moveTo(target, QPointF(10, y), QEvent::MouseButtonRelease);
    QApplication::processEvents();
}

void BM_DimmerSliderDragFrame(benchmark::State &state)
{
    Demo &d = demo();
    dragFrames<PopupSlider>(state, new DimmerPopup(d.object("home-living-ceiling"), *d.client, [](double) {}),
                            QStringLiteral("level-slider"));
}
BENCHMARK(BM_DimmerSliderDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_HvacSliderDragFrame(benchmark::State &state)
{
    Demo &d = demo();
    dragFrames<PopupSlider>(state, new HvacPopup(d.object("home-living-hvac"), *d.client),
                            QStringLiteral("level-slider"));
}
BENCHMARK(BM_HvacSliderDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_ColorWheelDragFrame(benchmark::State &state)
{
    Demo &d = demo();
    dragFrames<ColorWheel>(state, new RgbPopup(d.object("home-living-cove"), *d.client), QStringLiteral("rgb-wheel"));
}
BENCHMARK(BM_ColorWheelDragFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

// Not a measurement: pictures of every popup for a look at both screen sizes.
struct Shots {
    // Does nothing unless TAMSOREL_POPUP_SHOTS is set. mkpath creates the folder along with any
    // missing parents.
    Shots()
    {
        const QString folder = qEnvironmentVariable("TAMSOREL_POPUP_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        for (const Kind &kind : kinds()) {
            for (const QSize size : {QSize(1920, 1080), QSize(800, 480)}) {
                // A fresh popup is made for each size and shown and laid out before grab captures
                // it. Files are named kind-WIDTHxHEIGHT.png, for example dimmer-800x480.png.
                std::unique_ptr<ControlPopup> popup(kind.make(demo()));
                popup->resize(size);
                popup->show();
                QApplication::processEvents();
                popup->grab().save(QStringLiteral("%1/%2-%3x%4.png")
                                       .arg(folder, QString::fromLatin1(kind.name))
                                       .arg(size.width())
                                       .arg(size.height()));
            }
        }
    }
};

void BM_Shots(benchmark::State &state)
{
    // A function-local static, so the pictures are taken on the first call only and the empty loop
    // measures nothing.
    static Shots shots;
    for (auto _ : state) {
    }
}
BENCHMARK(BM_Shots)->Iterations(1);

} // namespace
