/*
 * Checks the layout functions that turn page objects into screen boxes. It covers the design size
 * picked from layout profile, orientation and page profile, the scaling of each object's design
 * rectangle into the available area, and the choice and scaling of the first full-screen panel. It
 * also covers the gateway list for the missed-call strip and text-button measuring. Data-driven
 * slots pair a _data table with a body that fetches the row and compares one call's result against
 * it, so most new cases are rows, not code. Only placesObjects passes its own fixed text measure;
 * the last slot calls measureTextButton directly.
 */
#include "rendering/canvas_layout.h"
#include "rendering/object_parts.h"
#include "test_objects.h"

#include <QTest>

using namespace tamsorel;

class TestCanvasLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designSizes_data();
    void designSizes();
    void placesObjects_data();
    void placesObjects();
    void keepsUnknownTypesAsEmptyTappableBoxes();
    void picksTheFirstFullscreenPanel();
    void scalesFullscreenPanels_data();
    void scalesFullscreenPanels();
    void listsMissedCallGateways();
    void measuresTextButtonsWithTheRealFont();
};

// Profiles missing from the table fall back to 1920x1080, as does no profile at all. Portrait
// swaps width and height of whatever size was picked (balanced 1280x800 becomes 800x1280), while
// landscape leaves it. The layout page's profile is used before the page's own, which only counts
// when the first is absent.
void TestCanvasLayout::designSizes_data()
{
    QTest::addColumn<QString>("layoutProfile");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QString>("pageProfile");
    QTest::addColumn<QSizeF>("expected");
    // Empty strings here stand for "none".
    QTest::newRow("standard-4-3") << "standard-4-3" << "" << "" << QSizeF(1024, 768);
    QTest::newRow("wide-16-9") << "wide-16-9" << "" << "" << QSizeF(1280, 720);
    QTest::newRow("balanced") << "balanced" << "" << "" << QSizeF(1280, 800);
    QTest::newRow("unknown profile") << "ultra" << "" << "" << QSizeF(1920, 1080);
    QTest::newRow("no profile") << "" << "" << "" << QSizeF(1920, 1080);
    QTest::newRow("portrait without profile") << "" << "portrait" << "" << QSizeF(1080, 1920);
    QTest::newRow("portrait balanced") << "balanced" << "portrait" << "" << QSizeF(800, 1280);
    QTest::newRow("landscape is as designed") << "balanced" << "landscape" << "" << QSizeF(1280, 800);
    QTest::newRow("page's own profile when the layout page has none")
        << "" << "" << "standard-4-3" << QSizeF(1024, 768);
    QTest::newRow("layout page's profile wins") << "wide-16-9" << "" << "standard-4-3" << QSizeF(1280, 720);
}

void TestCanvasLayout::designSizes()
{
    QFETCH(QString, layoutProfile);
    QFETCH(QString, orientation);
    QFETCH(QString, pageProfile);
    // Turns an empty cell into std::nullopt so each row can say absent in a plain QString column;
    // as a result no row can pass a present but empty string.
    const auto optional = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    QTEST(canvasDesignSize(optional(layoutProfile), optional(orientation), optional(pageProfile)), "expected");
}

void TestCanvasLayout::placesObjects_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QSizeF>("available");
    QTest::addColumn<double>("sideInset");
    QTest::addColumn<QSizeF>("designSize");
    QTest::addColumn<QRectF>("expected");

    // 1280x720 shown in 1920x1080 scales by 1.5 on both axes: x 100 gives 150 and y 50 gives 75.
    // The 96x64 size is first doubled by the object's scale to 192x128, then becomes 288x192.
    QTest::newRow("wide-16-9 on 1920x1080, object scale 2")
        << QByteArray(R"({"type":"shape","x":100,"y":50,"objectWidth":96,"objectHeight":64,"scale":2})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1280, 720) << QRectF(150, 75, 288, 192);
    // Axes scale on their own, 1024/1024 = 1 across and 1080/540 = 2 down, so a square becomes
    // 100x200 with y doubled to 200 instead of being letterboxed.
    QTest::newRow("stretched when aspect ratios differ")
        << QByteArray(R"({"type":"shape","x":100,"y":100,"objectWidth":100,"objectHeight":100})")
        << QSizeF(1024, 1080) << 0.0 << QSizeF(1024, 540) << QRectF(100, 200, 100, 200);
    // A 1080x1920 design shown at 540x960 halves everything, so the point 540,960 lands at
    // 270,480.
    QTest::newRow("portrait design") << QByteArray(R"({"type":"shape","x":540,"y":960,"objectWidth":108,"objectHeight":192})")
                                     << QSizeF(540, 960) << 0.0 << QSizeF(1080, 1920) << QRectF(270, 480, 54, 96);
    // The inset comes off both sides: 2000 - 2 x 40 leaves 1920, a scale of 1, and the box only
    // moves right by 40.
    QTest::newRow("side inset shifts and narrows")
        << QByteArray(R"({"type":"shape","x":0,"y":0,"objectWidth":1920,"objectHeight":1080})")
        << QSizeF(2000, 1080) << 40.0 << QSizeF(1920, 1080) << QRectF(40, 0, 1920, 1080);
    // Here the hvac box is cut to two fifths and stays centred: 300x200 becomes 120x80, offset by
    // (300-120)/2 = 90 and (200-80)/2 = 60.
    QTest::newRow("hvac box is centred and reduced")
        << QByteArray(R"({"type":"hvac","x":0,"y":0,"objectWidth":300,"objectHeight":200})") << QSizeF(1920, 1080)
        << 0.0 << QSizeF(1920, 1080) << QRectF(90, 60, 120, 80);
    // Two fifths would be 40x40, yet the box comes out 88x60, still centred in the 100x100 area:
    // 10 + (100-88)/2 = 16 and 10 + (100-60)/2 = 30.
    QTest::newRow("small hvac takes its minimum size")
        << QByteArray(R"({"type":"hvac","x":10,"y":10,"objectWidth":100,"objectHeight":100})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(16, 30, 88, 60);
    // The measured 84 plus padding needs 100, more than the 80 given. The box therefore grows to
    // 100 about its centre at x 240, starting at 240 - 50 = 190, while y and height stay.
    QTest::newRow("text button widened about its centre")
        << QByteArray(R"({"type":"action-button","displayType":"Text","label":"Open","x":200,"y":20,"objectWidth":80,"objectHeight":40})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(190, 20, 100, 40);
    QTest::newRow("generic command text button widened too")
        << QByteArray(R"({"type":"generic-command","displayType":"Text","extraText":"Go","x":200,"y":20,"objectWidth":80,"objectHeight":40})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(190, 20, 100, 40);
    // At 150 the box already exceeds the 100 needed, and it is not shrunk to fit the text.
    QTest::newRow("wide text button keeps its box")
        << QByteArray(R"({"type":"action-button","displayType":"Text","label":"Open","x":200,"y":20,"objectWidth":150,"objectHeight":40})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(200, 20, 150, 40);
    // A Text button with no label, and below a labelled button without the Text display type, both
    // keep their 80 width even though the stub would report 84.
    QTest::newRow("text button without text is not measured")
        << QByteArray(R"({"type":"action-button","displayType":"Text","x":200,"y":20,"objectWidth":80,"objectHeight":40})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(200, 20, 80, 40);
    QTest::newRow("image button is not measured")
        << QByteArray(R"({"type":"action-button","label":"Open","x":200,"y":20,"objectWidth":80,"objectHeight":40})")
        << QSizeF(1920, 1080) << 0.0 << QSizeF(1920, 1080) << QRectF(200, 20, 80, 40);
    // Missing position and size default to 0,0 and 96x64; at half the design size that gives
    // 48x32.
    QTest::newRow("defaults: 96x64 at the origin") << QByteArray(R"({"type":"switch"})") << QSizeF(960, 540) << 0.0
                                                   << QSizeF(1920, 1080) << QRectF(0, 0, 48, 32);
}

void TestCanvasLayout::placesObjects()
{
    QFETCH(QByteArray, object);
    QFETCH(QSizeF, available);
    QFETCH(double, sideInset);
    QFETCH(QSizeF, designSize);
    QFETCH(QRectF, expected);
    // A text that measures 84 becomes a 100-pixel button with the padding.
    const TextButtonMeasure measure = [](const SmartObject &) { return 84.0; };
    // Arguments are the objects, available size, side inset, design size and text measure; one
    // object in gives exactly one box out.
    const CanvasLayout layout = CanvasLayout::compute({objectFromJson(object.constData())}, available, sideInset,
        designSize, measure);
    QCOMPARE(layout.boxes.size(), 1);
    QCOMPARE(layout.boxes.first(), expected);
}

void TestCanvasLayout::keepsUnknownTypesAsEmptyTappableBoxes()
{
    // The mystery type has no drawing part, yet its systemCommandId still makes it tappable. It
    // keeps its unscaled box, so the tap area exists.
    const SmartObject object = objectFromJson(
        R"({"type":"mystery","x":10,"y":20,"objectWidth":30,"objectHeight":40,"systemCommandId":"navigate-back-previous-page"})");
    QVERIFY(!objectPartFor(object.type()));
    QVERIFY(object.isTappable());
    const CanvasLayout layout = CanvasLayout::compute({object}, QSizeF(1920, 1080), 0, QSizeF(1920, 1080));
    QCOMPARE(layout.boxes.first(), QRectF(10, 20, 30, 40));
    // Types drawn alike share their part.
    QVERIFY(objectPartFor(QStringLiteral("graph")));
    QVERIFY(objectPartFor(QStringLiteral("action-button")) == objectPartFor(QStringLiteral("generic-command")));
    QVERIFY(objectPartFor(QStringLiteral("web-browser")) != objectPartFor(QStringLiteral("gate")));
    QVERIFY(objectPartFor(QStringLiteral("dimmer-light")) == objectPartFor(QStringLiteral("switch")));
    QVERIFY(objectPartFor(QStringLiteral("dimmer-light")) != objectPartFor(QStringLiteral("graph")));
}

void TestCanvasLayout::picksTheFirstFullscreenPanel()
{
    // Five non-panels come before the ac-panel, so its index is 5. The later solar-panel does not
    // change the answer, and the first five alone give -1.
    QList<SmartObject> objects;
    for (int i = 0; i < 5; ++i)
        objects.append(objectFromJson(R"({"type":"static-text"})"));
    objects.append(objectFromJson(R"({"type":"ac-panel","id":"ac"})"));
    for (int i = 0; i < 5; ++i)
        objects.append(objectFromJson(R"({"type":"shape"})"));
    objects.append(objectFromJson(R"({"type":"solar-panel","id":"solar"})"));
    QCOMPARE(firstFullscreenPanelIndex(objects), 5);
    QCOMPARE(firstFullscreenPanelIndex(objects.mid(0, 5)), -1);
}

void TestCanvasLayout::scalesFullscreenPanels_data()
{
    QTest::addColumn<QSizeF>("available");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSizeF>("layoutSize");
    // The factor is available width over 1920, and the layout stays 1920 wide with the height
    // divided by the factor. So 960x600 gives 0.5 and 1920x1200, and 1080 wide gives 0.5625 and
    // about 3413 tall.
    QTest::newRow("full hd") << QSizeF(1920, 1000) << 1.0 << QSizeF(1920, 1000);
    QTest::newRow("half width") << QSizeF(960, 600) << 0.5 << QSizeF(1920, 1200);
    QTest::newRow("portrait") << QSizeF(1080, 1920) << 0.5625 << QSizeF(1920, 1920 / 0.5625);
    // A zero width gives factor 0, and the height is left at 500 instead of being divided by zero.
    QTest::newRow("no width") << QSizeF(0, 500) << 0.0 << QSizeF(1920, 500);
}

void TestCanvasLayout::scalesFullscreenPanels()
{
    QFETCH(QSizeF, available);
    const auto geometry = ScaledFullscreenGeometry::of(available);
    QTEST(geometry.factor, "factor");
    QTEST(geometry.layoutSize, "layoutSize");
}

void TestCanvasLayout::listsMissedCallGateways()
{
    // A lone intercom with snapshots turned off yields no list at all, not an empty one.
    QVERIFY(!missedCallStripGateways({objectFromJson(R"({"type":"intercom","intercomMissedCallSnapshotsEnabled":false})")}));
    // Gateways come out in first-seen order. The empty id, the repeated b and the intercom with
    // snapshots off are all left out, leaving b then a.
    const auto gateways = missedCallStripGateways({
        objectFromJson(R"({"type":"intercom","intercomDeviceSipGatewayId":"b"})"),
        objectFromJson(R"({"type":"intercom","intercomDeviceSipGatewayId":""})"),
        objectFromJson(R"({"type":"intercom","intercomDeviceSipGatewayId":"a"})"),
        objectFromJson(R"({"type":"intercom","intercomDeviceSipGatewayId":"b"})"),
        objectFromJson(R"({"type":"intercom","intercomDeviceSipGatewayId":"c","intercomMissedCallSnapshotsEnabled":false})"),
    });
    QVERIFY(gateways);
    QCOMPARE(*gateways, QStringList({"b", "a"}));
}

void TestCanvasLayout::measuresTextButtonsWithTheRealFont()
{
    // Only relations between widths are checked, since absolute pixel widths vary with the fonts
    // present.
    const SmartObject shortText = objectFromJson(R"({"type":"action-button","displayType":"Text","label":"Hi"})");
    const SmartObject longText = objectFromJson(
        R"({"type":"action-button","displayType":"Text","label":"Open the garage door now","fontSize":20})");
    QVERIFY(measureTextButton(shortText) > 0);
    QVERIFY(measureTextButton(longText) > 4 * measureTextButton(shortText));
    // Extra text wins over the label.
    const SmartObject extra = objectFromJson(
        R"({"type":"action-button","displayType":"Text","label":"Open the garage door now","extraText":"Hi"})");
    QCOMPARE(measureTextButton(extra), measureTextButton(shortText));
}

QTEST_MAIN(TestCanvasLayout)
#include "tst_canvas_layout.moc"
