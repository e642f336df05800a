// Painting a dense page: 300 mixed objects (texts, values, images with SVG
// clipart, shapes, lines, state actions, 20 flowing energy lines, 4 clocks)
// at 1920 x 1080 into an off-screen image, as a panel repaints it.
#include "models/navigation_page.h"
#include "rendering/clipart_resolver.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/panel_theme.h"
#include "rendering/widgets/energy_flow_line_widget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <vector>

using namespace tamsorel;

namespace {

// The number of distinct clipart images. Every image id below is taken modulo this count or is c3
// or c4, so each id points to an image the library holds.
constexpr int kCliparts = 12;

// Builds one SVG per index, each wrapped as a base64 data URL. The gradient colour and the curve
// differ per index, so no two entries are the same picture.
QList<ClipartImage> clipartLibrary()
{
    QList<ClipartImage> library;
    // The top gradient stop is 0x303030 plus i times 0x101505, written in hex with its last six
    // digits kept: i = 0 gives 303030 and i = 1 gives 404535. The curve's control point sits at y
    // = 10 + i.
    for (int i = 0; i < kCliparts; ++i) {
        // A lamp-like icon: a few shapes with a gradient, as configurator clipart has.
        const QByteArray svg = QStringLiteral(
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
            R"svg(<stop offset="0" stop-color="#%1"/><stop offset="1" stop-color="#202020"/></linearGradient></defs>)svg"
            R"svg(<circle cx="32" cy="26" r="18" fill="url(#g)"/><rect x="24" y="44" width="16" height="10" rx="3" fill="#888"/>)svg"
            R"svg(<path d="M22 26 Q32 %2 42 26" stroke="#fff" stroke-width="2" fill="none"/></svg>)svg")
                                   .arg(QString::number(0x303030 + i * 0x101505, 16).right(6))
                                   .arg(10 + i)
                                   .toUtf8();
        // The ids run c0, c1, … c11, so the page below can refer to clipart by index.
        library.append(ClipartImage::fromJson(QJsonObject{{"id", QStringLiteral("c%1").arg(i)},
            {"dataUrl", QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toBase64())}}));
    }
    return library;
}

// The fields every placed object shares: an id made of type and index (for example
// static-text-21), the page id, and its rectangle on the design canvas.
QJsonObject placed(const QString &type, int index, double x, double y, double w, double h)
{
    return QJsonObject{{"id", QStringLiteral("%1-%2").arg(type).arg(index)}, {"pageId", "dense"}, {"type", type},
        {"x", x}, {"y", y}, {"objectWidth", w}, {"objectHeight", h}};
}

// 300 objects on a 1920 x 1080 design canvas, in a 20 x 15 grid of 96 x 72 cells.
NavigationPage densePage()
{
    QList<SmartObject> objects;
    for (int i = 0; i < 300; ++i) {
        // Column i % 20 and row i / 20, with a 4-pixel inset. i = 21 lands at (100, 76), and the
        // last object, i = 299, lands at (1828, 1012).
        const double x = (i % 20) * 96.0 + 4;
        const double y = (i / 20) * 72.0 + 4;
        QJsonObject o;
        // The 15-step cycle fixes the mix. Each cycle has four static texts (cases 0–2 and the
        // default for 14), two analog values, three image controls and one of each other kind.
        // Twenty cycles give the 300 objects.
        switch (i % 15) {
        case 0:
        case 1:
        case 2:
            o = placed("static-text", i, x, y, 88, 24);
            o.insert("label", QStringLiteral("Room %1").arg(i));
            break;
        case 3:
        case 4:
            o = placed("analog-value", i, x, y, 88, 40);
            o.insert("displayValue", 20.5 + i * 0.37);
            o.insert("decimalDigits", 1);
            o.insert("unitOfMeasure", "°C");
            break;
        case 5:
        case 6:
        case 7: {
            // Because 15 is a multiple of 3, i % 3 gives the same type in every cycle: position 5
            // is a scene, 6 a switch and 7 a dimmer light.
            static const char *types[] = {"switch", "dimmer-light", "scene"};
            o = placed(types[i % 3], i, x, y, 64, 48);
            // The on, off and dim images are three consecutive clipart ids that wrap at kCliparts.
            // For example, i = 35 uses c11, c0 and c1.
            o.insert("onImageId", QStringLiteral("c%1").arg(i % kCliparts));
            o.insert("offImageId", QStringLiteral("c%1").arg((i + 1) % kCliparts));
            o.insert("dimImageId", QStringLiteral("c%1").arg((i + 2) % kCliparts));
            // (i * 7) % 101 spreads the levels over 0 to 100.
            o.insert("displayValue", (i * 7) % 101);
            o.insert("label", QStringLiteral("Light %1").arg(i));
            break;
        }
        case 8:
            o = placed("shape", i, x, y, 88, 64);
            o.insert("shapeFillColor", "#2a3b4c");
            o.insert("shapeFillOpacity", 80);
            o.insert("shapeBorderWidth", 2);
            break;
        case 9:
            // A rule 3 pixels high, moved 30 pixels down into its cell.
            o = placed("line", i, x, y + 30, 88, 3);
            o.insert("lineColor", "#ffcc00");
            break;
        case 10:
            o = placed("state-action", i, x, y, 64, 48);
            o.insert("displayValue", i % 2);
            // The displayValue follows the index's parity (i = 10 gives 0, i = 25 gives 1), so
            // both feedback states appear on the page.
            o.insert("feedbackStates",
                QJsonArray{QJsonObject{{"threshold", 0}, {"imageId", "c3"}}, QJsonObject{{"threshold", 1}, {"imageId", "c4"}}});
            break;
        case 11:
            o = placed("system-text", i, x, y, 88, 24);
            o.insert("label", "Sunset");
            o.insert("systemObjectDisplayMode", "label-value");
            o.insert("displayValue", 1842);
            break;
        case 12:
            o = placed("picture", i, x, y, 88, 64);
            o.insert("customImageId", QStringLiteral("c%1").arg(i % kCliparts));
            break;
        case 13:
            o = placed("action-button", i, x, y, 88, 40);
            o.insert("displayType", "Text");
            o.insert("label", "Scene");
            break;
        default:
            o = placed("static-text", i, x, y, 88, 24);
            o.insert("label", QStringLiteral("Zone %1").arg(i));
            break;
        }
        objects.append(SmartObject::fromJson(o));
    }
    // Replace 20 objects with flowing energy lines and 4 with clocks, keeping 300.
    static const char *shapes[] = {"straight", "elbow-up", "curve-down", "u-open-up", "rectangle"};
    // Each line overwrites index i * 15 + 14, which is the default static text of its cycle: 14,
    // 29, … 299. The object count therefore stays 300. The lines sit on a 5 x 4 grid in steps of
    // 380 x 260, so i = 19 starts at (1530, 800).
    for (int i = 0; i < 20; ++i) {
        QJsonObject line = placed("energy-flow-line", 1000 + i, (i % 5) * 380.0 + 10, (i / 5) * 260.0 + 20, 360, 90);
        line.insert("energyFlowShape", shapes[i % 5]);
        // Every third line uses dots. Odd i gets 2500 and even i gets -1200, so both positive and
        // negative values are drawn.
        line.insert("energyFlowStyle", i % 3 == 0 ? "dots" : "dashes");
        line.insert("displayValue", i % 2 ? 2500.0 : -1200.0);
        objects[i * 15 + 14] = SmartObject::fromJson(line);
    }
    // The clocks replace indices 13, 28, 43 and 58, the action buttons of the first four cycles.
    // They sit in a row at y = 960, starting at x = 1500 in 100-pixel steps.
    for (int i = 0; i < 4; ++i)
        objects[i * 15 + 13] = SmartObject::fromJson(placed("clock", 2000 + i, 1500 + i * 100.0, 960, 96, 96));
    return NavigationPage::fromJson(QJsonObject{{"id", "dense"}, {"name", "Dense"}}, objects);
}

// Only the clipart member is set; every other service keeps its default.
CanvasServices servicesWith(std::shared_ptr<const ClipartResolver> clipart)
{
    CanvasServices services;
    services.clipart = std::move(clipart);
    return services;
}

// Members are built in declaration order. The resolver and screen therefore exist before the
// canvas, which uses the resolver and takes screen as its Qt parent, so the canvas is deleted
// along with screen.
struct DenseCanvas {
    std::shared_ptr<ClipartResolver> resolver = std::make_shared<ClipartResolver>(clipartLibrary());
    QWidget screen;
    DashboardCanvas *canvas = new DashboardCanvas(servicesWith(resolver), CanvasCallbacks{}, &screen);
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    DenseCanvas()
    {
        // The widget counts as shown and paints, but no window appears on the display.
        screen.setAttribute(Qt::WA_DontShowOnScreen);
        screen.resize(1920, 1080);
        PanelThemeScope::set(&screen, PanelTheme::forTheme(std::nullopt, {}, {}, {}));
        canvas->setGeometry(screen.rect());
        canvas->setPage(densePage());
        // Shown, so the energy lines animate as on a panel.
        screen.show();
        // Lets the show and the first layout events run before any timed frame.
        QCoreApplication::processEvents();
    }

    void paintFrame()
    {
        // Refilling with opaque grey means no frame starts on the previous frame's pixels.
        image.fill(0xFF444444);
        // An empty region renders the whole screen. With only DrawChildren, the screen's own
        // background is skipped and just the canvas and its parts are drawn.
        screen.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
};

void BM_DensePageFrame(benchmark::State &state)
{
    DenseCanvas page;
    page.paintFrame(); // the first frame after a project apply decodes clipart
    // Decodes counted up to this point belong to the first frame. The difference at the end counts
    // any decodes that later frames cause.
    const int decodedAfterFirstFrame = page.resolver->decodeCount();
    std::vector<double> frames;
    for (auto _ : state) {
        // Let the animations advance between frames, outside the timing.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        page.paintFrame();
        // Each frame is timed by hand in milliseconds so that a median can be reported.
        frames.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(page.image.constBits());
    }
    std::sort(frames.begin(), frames.end());
    // Takes the element at size / 2 of the sorted times: with 200 frames, the 101st smallest. It
    // is zero if no frame ran.
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["decodes_first_frame"] = decodedAfterFirstFrame;
    state.counters["decodes_later_frames"] = page.resolver->decodeCount() - decodedAfterFirstFrame;
}
BENCHMARK(BM_DensePageFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// A live-value update of the dense page: what the dashboard does on every
// snapshot or event (new object copies, same layout).
void BM_DensePageLiveUpdate(benchmark::State &state)
{
    DenseCanvas page;
    page.paintFrame();
    const NavigationPage base = densePage();
    // Two pre-built pages with every object's live value set to 1 and to 2. Alternating between
    // them means each setPage brings values that differ from the ones shown.
    QList<NavigationPage> rounds;
    for (int r = 0; r < 2; ++r) {
        QList<SmartObject> objects;
        for (const SmartObject &object : base.objects())
            objects.append(object.withLiveValue(double(r + 1), std::nullopt));
        rounds.append(base.withObjects(objects));
    }
    int round = 0;
    // round++ % 2 alternates between the two pages. The pages are built outside the loop, so only
    // setPage is timed.
    for (auto _ : state)
        page.canvas->setPage(rounds[round++ % 2]);
}
BENCHMARK(BM_DensePageLiveUpdate)->Unit(benchmark::kMillisecond);

// The common case: one telegram changes one object of the dense page.
void BM_DensePageOneValueUpdate(benchmark::State &state)
{
    DenseCanvas page;
    page.paintFrame();
    const NavigationPage base = densePage();
    QList<NavigationPage> rounds;
    for (int r = 0; r < 2; ++r) {
        QList<SmartObject> objects = base.objects();
        // Index 150 is a static text (150 % 15 is 0). Only its live value differs between the two
        // rounds.
        objects[150] = objects[150].withLiveValue(double(r + 1), std::nullopt);
        rounds.append(base.withObjects(objects));
    }
    int round = 0;
    for (auto _ : state)
        page.canvas->setPage(rounds[round++ % 2]);
}
BENCHMARK(BM_DensePageOneValueUpdate)->Unit(benchmark::kMicrosecond);

// One animation frame of one energy line: what a panel repaints 60 times a
// second per flowing line (the rest of the page is not repainted).
void BM_EnergyFlowLineFrame(benchmark::State &state)
{
    DenseCanvas page;
    page.paintFrame();
    // The line with i = 1 in densePage, which replaced index 29.
    auto *line = qobject_cast<EnergyFlowLineWidget *>(page.canvas->objectPart(QStringLiteral("energy-flow-line-1001")));
    // A scratch image the size of the line alone, so only that widget is painted.
    QImage image(line->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(0xFF444444);
        line->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EnergyFlowLineFrame)->Unit(benchmark::kMicrosecond);

// Where a frame's time goes: each kind of part rendered on its own.
void BM_PartsByType(benchmark::State &state)
{
    DenseCanvas page;
    page.paintFrame();
    // Groups the object areas by type. Objects that have no area are left out.
    QHash<QString, QList<QWidget *>> byType;
    for (const SmartObject &object : page.canvas->page().objects()) {
        if (QWidget *area = page.canvas->objectArea(object.id()))
            byType[object.type()].append(area);
    }
    QHash<QString, qint64> nanos;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
            QElapsedTimer timer;
            timer.start();
            for (QWidget *area : it.value())
                area->render(&image, area->pos(), QRegion(), QWidget::DrawChildren);
            // The time for each type adds up across all iterations.
            nanos[it.key()] += timer.nsecsElapsed();
        }
    }
    for (auto it = nanos.cbegin(); it != nanos.cend(); ++it)
        state.counters[it.key().toStdString()] = double(it.value()) / state.iterations() / 1e6;
}
BENCHMARK(BM_PartsByType)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
