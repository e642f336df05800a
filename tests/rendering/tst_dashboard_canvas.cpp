/*
 * Exercises DashboardCanvas as a live widget. For a page without a full-screen panel, setPage
 * gives each object an input area and, for known types, a drawing part, both keyed by object id,
 * so later pages with the same ids reuse, move or update those parts. Taps, presses and releases
 * are reported through the three CanvasCallbacks. A page holding a full-screen panel shows only
 * that panel, built by a supplied factory, and intercom objects bring up a missed-call strip from
 * a second factory. Several slots show the canvas and send input through its window, so Qt's own
 * hit testing decides which area gets a click.
 */
#include "models/navigation_page.h"
#include "render_helpers.h"
#include "rendering/clipart_resolver.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/panels/equipment_panel.h"
#include "services/live/system_values.h"
#include "rendering/widgets/energy_flow_line_widget.h"
#include "test_objects.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace tamsorel;

namespace {

// Stamps each parsed object with the page's id before building the page, so every object belongs
// to the page built from it; the default page id is p1.
NavigationPage pageOf(const QByteArray &objectsJson, const QJsonObject &pageJson = {{"id", "p1"}})
{
    QList<SmartObject> objects;
    for (const QJsonValue &entry : QJsonDocument::fromJson(objectsJson).array()) {
        QJsonObject object = entry.toObject();
        object.insert("pageId", pageJson.value("id"));
        objects.append(SmartObject::fromJson(object));
    }
    return NavigationPage::fromJson(pageJson, objects);
}

struct Recorded {
    QStringList events;
};

// The three lambdas, in tap, press, release order, append tagged ids to recorded by reference.
// recorded must outlive the canvas, so each test declares it first and it is destroyed last.
CanvasCallbacks recordingCallbacks(Recorded &recorded)
{
    return CanvasCallbacks{
        [&](const SmartObject &o) { recorded.events.append("tap:" + o.id()); },
        [&](const SmartObject &o) { recorded.events.append("press:" + o.id()); },
        [&](const SmartObject &o) { recorded.events.append("release:" + o.id()); },
    };
}

// A panel that counts what reaches it while it is shown.
class CountingPanel final : public EquipmentPanel {
public:
    using EquipmentPanel::EquipmentPanel;
    // Each hook call is counted with no filtering, so the tests' exact counts show how often the
    // canvas and SystemValues invoke each hook.
    int objectChanges = 0;
    int valueChanges = 0;

protected:
    void panelObjectChanged() override { ++objectChanges; }
    void systemValuesChanged() override { ++valueChanges; }
};

} // namespace

class TestDashboardCanvas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placesObjectsOnTheScreen();
    void keepsPartsAcrossRebuildsById();
    void updatesChangedObjectsInPlace();
    void replacesPartsWhoseTypeChanged();
    void showsOnlyTheFullscreenPanel();
    void aShownPanelHearsOfItsObjectAndTheSystemValues();
    void routesTapsAndFallsThrough();
    void sendsPressAndReleaseForPressSwitches();
    void placesTheMissedCallStrip();
    void drawsLinesInTheirColour();
};

void TestDashboardCanvas::placesObjectsOnTheScreen()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(2000, 1080);
    canvas.setSystemPadding(QMargins(40, 0, 10, 0));
    canvas.setPage(pageOf(R"([{"id":"a","type":"shape","x":100,"y":50,"objectWidth":96,"objectHeight":64,"scale":2},
                              {"id":"b","type":"mystery","x":10,"y":10}])"),
        QStringLiteral("wide-16-9"));
    // 2000 - 2 x 40 = 1920 wide: 1.5 on both axes, shifted by the inset.
    QCOMPARE(canvas.layout().scaler, CanvasScaler(1.5, 1.5));
    // x is 40 + 100 x 1.5 = 190 and y is 50 x 1.5 = 75, and the size doubled to 192x128 by the
    // scale becomes 288x192.
    QCOMPARE(canvas.objectArea("a")->geometry(), QRect(190, 75, 288, 192));
    QVERIFY(canvas.objectPart("a"));
    // Unknown types draw nothing.
    QVERIFY(canvas.objectArea("b"));
    // b gets an input area even though no part draws it.
    QVERIFY(!canvas.objectPart("b"));

    // QTRY_COMPARE lets the event loop run until the relayout after resizing the shown canvas
    // matches. 40 + 100 x 0.71875 lands at 112 and 50 x 0.75 = 37.5 at 38, with 192 x 0.71875 =
    // 138 wide and 128 x 0.75 = 96 tall.
    canvas.show();
    canvas.resize(1000, 540);
    // 920 x 540 for 1280 x 720: 0.71875 across, 0.75 down.
    QTRY_COMPARE(canvas.objectArea("a")->geometry(), QRect(112, 38, 138, 96));
}

void TestDashboardCanvas::keepsPartsAcrossRebuildsById()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(1920, 1080);
    canvas.show();
    // With displayValue 5 the flow line animates, and its phase must advance once the event loop
    // runs.
    const NavigationPage page = pageOf(R"([{"id":"flow","type":"energy-flow-line","displayValue":5},
                                           {"id":"text","type":"static-text","label":"Hello"}])");
    canvas.setPage(page);
    auto *flow = qobject_cast<EnergyFlowLineWidget *>(canvas.objectPart("flow"));
    QVERIFY(flow);
    QVERIFY(flow->isAnimating());
    QTRY_VERIFY(flow->phase() > 0);

    // A live copy in another order: the same parts, the animation carries on.
    QList<SmartObject> objects = page.objects();
    // After the swap, index 1 holds the flow line, and it receives the negative live value -7.
    // reverse turning true shows the new object reached the existing widget.
    objects.swapItemsAt(0, 1);
    objects[1] = objects[1].withLiveValue(-7, std::nullopt);
    canvas.setPage(page.withObjects(objects));
    QCOMPARE(canvas.objectPart("flow"), flow);
    QVERIFY(flow->isAnimating());
    QVERIFY(flow->state().reverse);

    // Gone from the page: removed, and its animation with it.
    QPointer<EnergyFlowLineWidget> watched = flow;
    // Only the static text is kept; the QPointer turning null proves the flow widget was deleted,
    // not merely hidden.
    canvas.setPage(page.withObjects({objects.first()}));
    QVERIFY(!watched);
    QVERIFY(!canvas.objectArea("flow"));
}

void TestDashboardCanvas::updatesChangedObjectsInPlace()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(1920, 1080);
    const NavigationPage page = pageOf(R"([{"id":"t","type":"analog-value","x":0,"y":0,"objectWidth":100,"objectHeight":40},
                                           {"id":"s","type":"shape","x":100,"y":0,"objectWidth":50,"objectHeight":50}])");
    canvas.setPage(page);
    ObjectWidget *value = canvas.objectPart("t");
    ObjectWidget *shape = canvas.objectPart("s");

    // A live value: the changed object gets it, the other keeps its body.
    QList<SmartObject> objects = page.objects();
    // withLiveValue gives a changed copy, while objects[1] stays the very object the first page
    // held, which sharesDataWith confirms the canvas still holds.
    objects[0] = objects[0].withLiveValue(21.5, std::nullopt);
    canvas.setPage(page.withObjects(objects));
    QCOMPARE(canvas.objectPart("t"), value);
    QCOMPARE(value->object().displayValue(), std::optional<double>(21.5));
    QVERIFY(canvas.objectPart("s")->object().sharesDataWith(page.objects().at(1)));
    QCOMPARE(canvas.objectPart("s"), shape);

    // The same ids with new geometry still land where they now belong.
    canvas.setPage(pageOf(R"([{"id":"t","type":"analog-value","x":0,"y":0,"objectWidth":100,"objectHeight":40},
                              {"id":"s","type":"shape","x":600,"y":300,"objectWidth":50,"objectHeight":50}])"));
    QCOMPARE(canvas.objectPart("s"), shape);
    // With no profile the 1920x1080 design matches the canvas at scale 1, so design position
    // 600,300 is also the pixel position.
    QCOMPARE(canvas.objectArea("s")->geometry().topLeft(), QPoint(600, 300));
}

void TestDashboardCanvas::replacesPartsWhoseTypeChanged()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(1920, 1080);
    canvas.setPage(pageOf(R"([{"id":"x","type":"shape"}])"));
    QPointer<ObjectWidget> shape = canvas.objectPart("x");
    // Same id, different type: the old part is destroyed and a new one made, unlike the in-place
    // updates above.
    canvas.setPage(pageOf(R"([{"id":"x","type":"line"}])"));
    QVERIFY(!shape);
    QVERIFY(canvas.objectPart("x"));
}

void TestDashboardCanvas::showsOnlyTheFullscreenPanel()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    QString built;
    canvas.setPanelFactory([&](const SmartObject &panel, const CanvasServices &) {
        built = panel.id();
        return new QLabel(panel.type());
    });
    canvas.resize(960, 600);
    // Builds 5 shapes, the ac and ups panels, then 5 more shapes, with a comma after every entry
    // but the last.
    QByteArray objects = "[";
    for (int i = 0; i < 5; ++i)
        objects += R"({"id":"s)" + QByteArray::number(i) + R"(","type":"shape"},)";
    objects += R"({"id":"ac","type":"ac-panel"},{"id":"ups","type":"ups-panel"},)";
    for (int i = 5; i < 10; ++i)
        objects += R"({"id":"s)" + QByteArray::number(i) + R"(","type":"shape"})" + (i < 9 ? "," : "");
    objects += "]";
    canvas.setPage(pageOf(objects));
    // built holds the id from the last factory call, so reading ac shows the ups panel was not
    // built after it.
    QCOMPARE(built, QStringLiteral("ac"));
    QVERIFY(canvas.fullscreenPanel());
    // 0.5 is 960 / 1920, and the panel is laid out at 1920 by 600 / 0.5 = 1200.
    QCOMPARE(canvas.fullscreenPanel()->factor(), 0.5);
    QCOMPARE(canvas.fullscreenPanel()->panel()->size(), QSize(1920, 1200));
    // None of the ten shapes gets an input area while the panel is up.
    for (int i = 0; i < 10; ++i)
        QVERIFY(!canvas.objectArea("s" + QString::number(i)));

    // A page without a panel removes the full-screen view and brings ordinary areas back.
    canvas.setPage(pageOf(R"([{"id":"s1","type":"shape"}])"));
    QVERIFY(!canvas.fullscreenPanel());
    QVERIFY(canvas.objectArea("s1"));
}

void TestDashboardCanvas::aShownPanelHearsOfItsObjectAndTheSystemValues()
{
    Recorded recorded;
    CanvasServices services;
    // The panel must be handed this very SystemValues instance, which is what lets the set calls
    // below reach it.
    services.systemValues = std::make_shared<SystemValues>();
    DashboardCanvas canvas(services, recordingCallbacks(recorded));
    QPointer<CountingPanel> built;
    canvas.setPanelFactory([&](const SmartObject &panel, const CanvasServices &given) {
        built = new CountingPanel(panel, given);
        return built.data();
    });
    canvas.resize(960, 540);
    canvas.setPage(pageOf(R"([{"id":"ups","type":"ups-panel","label":"UPS"}])"));
    QVERIFY(built);
    QCOMPARE(built->services().systemValues, services.systemValues);

    // One set with a new map reaches the shown panel once through systemValuesChanged.
    services.systemValues->set({{QStringLiteral("solar-sunset"), QStringLiteral("17:02")}});
    QCOMPARE(built->valueChanges, 1);
    // The same map again is no change.
    services.systemValues->set({{QStringLiteral("solar-sunset"), QStringLiteral("17:02")}});
    QCOMPARE(built->valueChanges, 1);

    // A new live copy of the panel object reaches the same panel.
    const QPointer<CountingPanel> first = built;
    // Same id and type with a new label: the panel instance is kept and gets panelObjectChanged
    // once, carrying the new object.
    canvas.setPage(pageOf(R"([{"id":"ups","type":"ups-panel","label":"UPS 2"}])"));
    QCOMPARE(built, first);
    QCOMPARE(built->objectChanges, 1);
    QCOMPARE(built->panelObject().label(), QStringLiteral("UPS 2"));
}

void TestDashboardCanvas::routesTapsAndFallsThrough()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(1920, 1080);
    // below is static text with a command, so it takes taps. above is a shape drawn over it with
    // no command. unknown is an unknown type that still takes taps.
    canvas.setPage(pageOf(R"([
        {"id":"below","type":"static-text","x":0,"y":0,"objectWidth":200,"objectHeight":200,"systemCommandId":"navigate-back-previous-page"},
        {"id":"above","type":"shape","x":0,"y":0,"objectWidth":200,"objectHeight":200},
        {"id":"unknown","type":"mystery","x":400,"y":0,"objectWidth":100,"objectHeight":100,"systemCommandId":"navigate-back-previous-page"}])"));
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QCOMPARE(canvas.objectArea("below")->input(), ObjectInputArea::Input::Tap);
    QCOMPARE(canvas.objectArea("above")->input(), ObjectInputArea::Input::None);
    // A tappable area shows a pointing-hand cursor.
    QCOMPARE(canvas.objectArea("below")->cursor().shape(), Qt::PointingHandCursor);

    // The shape on top takes no input, so the tap reaches the text below it.
    // Through the window, so the click lands on whatever lies at the point.
    QWindow *window = canvas.windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
    // 450,50 falls inside unknown's area, which spans 400 to 500 across and 0 to 100 down.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(450, 50));
    QCOMPARE(recorded.events, QStringList({"tap:below", "tap:unknown"}));

    // A press that wanders off is a pan, not a tap.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(window, QPoint(180, 100));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(180, 100));
    // Moving 80 pixels between press and release cancels the tap, so the list still holds only the
    // two earlier events.
    QCOMPARE(recorded.events.size(), 2);
}

void TestDashboardCanvas::sendsPressAndReleaseForPressSwitches()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(1920, 1080);
    // on-press-off-release switching makes the area report press and release separately instead of
    // a single tap.
    const NavigationPage page = pageOf(R"([{"id":"bell","type":"switch","protocol":"KNX","groupAddress":"1/1/1","switchingType":"on-press-off-release","x":0,"y":0,"objectWidth":100,"objectHeight":100}])");
    canvas.setPage(page);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QCOMPARE(canvas.objectArea("bell")->input(), ObjectInputArea::Input::PressRelease);
    QWindow *window = canvas.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 50));
    // The press is reported at once, before any release arrives.
    QCOMPARE(recorded.events, QStringList({"press:bell"}));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(recorded.events, QStringList({"press:bell", "release:bell"}));

    // A press cut short by the page going away still releases the switch.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(50, 50));
    canvas.setPage(page.withObjects({}));
    QCOMPARE(recorded.events, QStringList({"press:bell", "release:bell", "press:bell", "release:bell"}));
}

void TestDashboardCanvas::placesTheMissedCallStrip()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    QStringList gateways;
    // The factory receives the gateway ids in page order and returns the widget the canvas then
    // places.
    canvas.setMissedCallStripFactory([&](const QStringList &ids, const CanvasServices &) {
        gateways = ids;
        auto *strip = new QLabel(QStringLiteral("missed calls"));
        return strip;
    });
    canvas.resize(960, 540);
    canvas.setPage(pageOf(R"([{"id":"i1","type":"intercom","intercomDeviceSipGatewayId":"door"},
                              {"id":"i2","type":"intercom","intercomDeviceSipGatewayId":"gate"}])"));
    QVERIFY(canvas.missedCallStrip());
    QCOMPARE(canvas.missedCallStrip()->pos(), QPoint(12, 10));
    QCOMPARE(gateways, QStringList({"door", "gate"}));
    // A page with no intercom removes the strip again.
    canvas.setPage(pageOf(R"([{"id":"s","type":"shape"}])"));
    QVERIFY(!canvas.missedCallStrip());
}

void TestDashboardCanvas::drawsLinesInTheirColour()
{
    Recorded recorded;
    DashboardCanvas canvas({}, recordingCallbacks(recorded));
    canvas.resize(960, 540);
    canvas.setPage(pageOf(R"([{"id":"l","type":"line","x":100,"y":100,"objectWidth":400,"objectHeight":10,"lineColor":"#ffcc00"},
                              {"id":"s","type":"shape","x":1000,"y":500,"objectWidth":200,"objectHeight":200,"shapeFillColor":"#0000ff","shapeFillOpacity":50}])"));
    const QImage image = renderWidget(canvas);
    // Half of the design size: the line's box is (50, 50) 200 x 5.
    QVERIFY(colorsClose(image.pixelColor(150, 52), QColor(0xff, 0xcc, 0x00)));
    // y 52 lies inside the 5-pixel band from 50 to 55; y 60 is below it, where only the black
    // background shows.
    QVERIFY(colorsClose(image.pixelColor(150, 60), Qt::black));
    // The shape at 1000,500 200x200 halves to 500,250 100x100, and 50% blue over black reads about
    // 0,0,128.
    QVERIFY(colorsClose(image.pixelColor(550, 300), QColor(0, 0, 128)));
}

QTEST_MAIN(TestDashboardCanvas)
#include "tst_dashboard_canvas.moc"
