/*
 * Renders object widgets off screen and checks their pixels, timers and captions. Shapes, lines
 * and text are painted through renderWidget and sampled with colorsClose tolerances. The blinking
 * helper, state-action widgets, the energy flow line and the clock are checked for when their
 * timers run, which depends on whether the widget is shown. Images come from a ClipartResolver
 * over one inline SVG, so only the id passed to resolverWith can be found. Captions move to an
 * ancestor marked as the caption layer, outside the widget's box.
 */
#include "render_helpers.h"
#include "rendering/clipart_resolver.h"
#include "rendering/panel_theme.h"
#include "rendering/widgets/blinking_opacity.h"
#include "rendering/widgets/clock_object_widget.h"
#include "rendering/widgets/energy_flow_line_widget.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/image_object_widget.h"
#include "rendering/widgets/object_text_widget.h"
#include "rendering/widgets/shape_widget.h"
#include "rendering/widgets/state_action_widget.h"
#include "test_objects.h"

#include <QSignalSpy>
#include <QTest>

using namespace tamsorel;

namespace {

std::shared_ptr<ClipartResolver> resolverWith(const QString &id)
{
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
    return std::make_shared<ClipartResolver>(QList<ClipartImage>{ClipartImage::fromJson(
        QJsonObject{{"id", id}, {"dataUrl", QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toBase64())}})});
}

QColor darkestPixel(const QImage &image)
{
    QColor darkest(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    }
    return darkest;
}

} // namespace

class TestObjectWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillsShapesWithTheirOpacity_data();
    void fillsShapesWithTheirOpacity();
    void drawsShapeBordersInside();
    void fillsLinesInTheirColour();
    void drawsDefaultTextInTheThemeColour_data();
    void drawsDefaultTextInTheThemeColour();
    void flashesAtHalfThePeriod_data();
    void flashesAtHalfThePeriod();
    void restartsFlashingFromFullOpacity();
    void stateActionFlashesWithItsState();
    void showsCurtainsFromTheLibrary();
    void hangsCaptionsOutsideTheBox();
    void animatesFlowOnlyWhileShownAndActive();
    void restartsFlowWhenTheLoopChanges();
    void ticksTheClockOnlyWhileShown();
};

void TestObjectWidgets::fillsShapesWithTheirOpacity_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("opaque red") << QByteArray(R"({"type":"shape","shapeFillColor":"#ff0000"})") << QColor(255, 0, 0);
    // Opacity replaces the colour's own alpha. #20ff0000 at 50 draws red at half strength, and the
    // expected 128,0,0 is that half over black, as the negative-opacity row also shows.
    QTest::newRow("half opacity replaces alpha")
        << QByteArray(R"({"type":"shape","shapeFillColor":"#20ff0000","shapeFillOpacity":50})") << QColor(128, 0, 0);
    QTest::newRow("default colour") << QByteArray(R"({"type":"shape"})") << QColor::fromRgb(0x3A7BD5);
    // Opacity is limited to 0 through 100: 300 gives full blue, and -5 draws nothing, leaving
    // black.
    QTest::newRow("opacity above 100 is full")
        << QByteArray(R"({"type":"shape","shapeFillColor":"0,0,255","shapeFillOpacity":300})") << QColor(0, 0, 255);
    QTest::newRow("negative opacity is invisible")
        << QByteArray(R"({"type":"shape","shapeFillColor":"0,0,255","shapeFillOpacity":-5})") << QColor(0, 0, 0);
}

void TestObjectWidgets::fillsShapesWithTheirOpacity()
{
    QFETCH(QByteArray, object);
    QFETCH(QColor, expected);
    ShapeWidget shape(objectFromJson(object.constData()));
    shape.resize(40, 30);
    const QImage image = renderWidget(shape);
    // The centre pixel is sampled so edges and anti-aliasing do not affect the check.
    QVERIFY2(colorsClose(image.pixelColor(20, 15), expected),
        qPrintable(image.pixelColor(20, 15).name() + " vs " + expected.name()));
}

void TestObjectWidgets::drawsShapeBordersInside()
{
    ShapeWidget shape(objectFromJson(R"({"type":"shape","shapeFillColor":"#ff0000","shapeBorderWidth":4,"shapeBorderColor":"#0000ff"})"));
    shape.resize(40, 30);
    const QImage image = renderWidget(shape);
    // The 4 px border is drawn inside the bounds: pixels 1 and 3 are border blue, pixel 5 is fill
    // red, and 38,28 near the bottom-right corner is still border.
    QVERIFY(colorsClose(image.pixelColor(1, 15), Qt::blue));
    QVERIFY(colorsClose(image.pixelColor(3, 15), Qt::blue));
    QVERIFY(colorsClose(image.pixelColor(5, 15), Qt::red));
    QVERIFY(colorsClose(image.pixelColor(38, 28), Qt::blue));

    ShapeWidget thick(objectFromJson(R"({"type":"shape","shapeBorderWidth":400})"));
    // A border width of 400 is limited to 40, and with no colour the border takes 0xFF1C3F66.
    QCOMPARE(thick.borderWidth(), 40.0);
    QCOMPARE(thick.borderColor().rgba(), 0xFF1C3F66u);
}

void TestObjectWidgets::fillsLinesInTheirColour()
{
    LineWidget line(objectFromJson(R"({"type":"line","lineColor":"0,200,0","lineOpacity":100})"));
    line.resize(100, 3);
    QVERIFY(colorsClose(renderWidget(line).pixelColor(50, 1), QColor(0, 200, 0)));
    LineWidget faint(objectFromJson(R"({"type":"line","lineOpacity":25})"));
    faint.resize(100, 3);
    // With lineOpacity 25 and no colour the line is expected at the much darker 0x0f1f35.
    QVERIFY(colorsClose(renderWidget(faint).pixelColor(50, 1), QColor(0x0f, 0x1f, 0x35)));
}

void TestObjectWidgets::drawsDefaultTextInTheThemeColour_data()
{
    QTest::addColumn<QString>("textColor"); // empty: unset
    QTest::addColumn<QColor>("expected");
    QTest::newRow("unset") << "" << QColor::fromRgb(0x1E1E22);
    QTest::newRow("white") << "255,255,255" << QColor::fromRgb(0x1E1E22);
    QTest::newRow("explicit red stays red") << "#ff0000" << QColor(255, 0, 0);
}

void TestObjectWidgets::drawsDefaultTextInTheThemeColour()
{
    QFETCH(QString, textColor);
    QFETCH(QColor, expected);
    // The label is three full block characters at size 30, so the glyphs cover enough pixels for
    // darkestPixel to find the text colour.
    QJsonObject json{{"type", "static-text"}, {"label", QStringLiteral("\u2588\u2588\u2588")}, {"fontSize", 30}};
    if (!textColor.isEmpty())
        json.insert("textColor", textColor);
    QWidget page;
    page.resize(120, 60);
    // The white theme is set on the page, so the text widget created as its child finds it as its
    // nearest theme scope.
    PanelThemeScope::set(&page, PanelTheme::forTheme(QStringLiteral("white"), {}, {}, {}));
    auto *text = new StaticTextWidget(SmartObject::fromJson(json), 1.0, &page);
    text->setGeometry(page.rect());
    const QImage image = renderWidget(page, Qt::white);
    const QColor darkest = darkestPixel(image);
    if (expected == QColor(255, 0, 0)) {
        // Red is never darker than the white background's text would be; look for it.
        bool found = false;
        for (int x = 0; x < image.width() && !found; ++x)
            found = colorsClose(image.pixelColor(x, 30), expected, 10);
        QVERIFY(found);
    } else {
        QVERIFY2(colorsClose(darkest, expected, 6), qPrintable(darkest.name()));
    }
}

void TestObjectWidgets::flashesAtHalfThePeriod_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("interval");
    QTest::newRow("500 ms") << 500 << 250;
    // The interval is half the period in whole milliseconds: 500 gives 250, 333 gives 166, and 50
    // is first raised to 100, giving 50.
    QTest::newRow("50 ms is raised to 100") << 50 << 50;
    QTest::newRow("odd period rounds down") << 333 << 166;
}

void TestObjectWidgets::flashesAtHalfThePeriod()
{
    QFETCH(int, period);
    BlinkingOpacity blinking;
    blinking.setFlashing(true, period);
    QTEST(blinking.intervalMs(), "interval");
    // Flashing starts at full opacity.
    QCOMPARE(blinking.opacity(), 1.0);
}

void TestObjectWidgets::restartsFlashingFromFullOpacity()
{
    BlinkingOpacity blinking;
    QSignalSpy toggles(&blinking, &BlinkingOpacity::opacityChanged);
    blinking.setFlashing(true, 100);
    // Each QTRY waits for the next toggle, showing that the timer alternates between dimmed and
    // full.
    QTRY_COMPARE(blinking.opacity(), BlinkingOpacity::kDimmedOpacity);
    QTRY_COMPARE(blinking.opacity(), 1.0);
    QTRY_COMPARE(blinking.opacity(), BlinkingOpacity::kDimmedOpacity);
    // Calling setFlashing again with a new period restarts at full opacity, even though the state
    // was dimmed.
    blinking.setFlashing(true, 200);
    QCOMPARE(blinking.opacity(), 1.0);
    blinking.setFlashing(false, 200);
    QCOMPARE(blinking.opacity(), 1.0);
    // Once flashing is off, no opacityChanged signal arrives within 150 ms, which is longer than
    // the last 100 ms half period.
    const auto count = toggles.count();
    QTest::qWait(150);
    QCOMPARE(toggles.count(), count);
}

void TestObjectWidgets::stateActionFlashesWithItsState()
{
    const auto resolver = resolverWith(QStringLiteral("img"));
    // displayValue 10 reaches threshold 5, the highest reached, whose state flashes with period
    // 300 and so interval 150. Value 1 falls back to threshold 0, which does not flash.
    StateActionWidget widget(objectFromJson(R"({"type":"state-action","displayValue":10,
        "feedbackStates":[{"threshold":0,"imageId":"img"},{"threshold":5,"imageId":"img","flashingState":true,"flashingTiming":300}]})"),
        resolver, 1.0);
    QVERIFY(widget.isGraphicMode());
    QVERIFY(widget.blinking().isFlashing());
    QCOMPARE(widget.blinking().intervalMs(), 150);
    widget.setObject(widget.object().withLiveValue(1, std::nullopt), 1.0);
    QVERIFY(!widget.blinking().isFlashing());

    // In Text mode the state's text replaces the image: 60 reaches threshold 50, so Open.
    StateActionWidget text(objectFromJson(R"({"type":"state-action","stateActionType":"Text","displayValue":60,
        "feedbackStates":[{"threshold":0,"text":"Closed"},{"threshold":50,"text":"Open"}]})"),
        resolver, 1.0);
    QVERIFY(!text.isGraphicMode());
    QCOMPARE(text.text(), QStringLiteral("Open"));

    // A system source in label-value mode shows the label, a space and the live text value.
    StateActionWidget system(objectFromJson(R"({"type":"state-action","systemObjectSourceId":"solar-sunset","label":"Sunset","systemObjectDisplayMode":"label-value"})"),
        resolver, 1.0);
    system.setObject(system.object().withLiveValue(std::nullopt, QStringLiteral("18:42")), 1.0);
    QCOMPARE(system.text(), QStringLiteral("Sunset 18:42"));
}

void TestObjectWidgets::showsCurtainsFromTheLibrary()
{
    // Curtains are looked up under default:curtain; without that entry the widget has no picture
    // and draws the unavailable symbol.
    const SmartObject curtain = objectFromJson(R"({"type":"roller-shutter","shutterVisualType":"curtain","displayValue":50})");
    ImageObjectWidget withClipart(curtain, resolverWith(QStringLiteral("default:curtain")), 1.0);
    QVERIFY(withClipart.hasPicture());
    ImageObjectWidget withoutClipart(curtain, resolverWith(QStringLiteral("other")), 1.0);
    QVERIFY(!withoutClipart.hasPicture());
    // The image-not-available symbol is drawn dimmed: white at 38 % over black.
    withoutClipart.resize(48, 48);
    const QImage image = renderWidget(withoutClipart);
    int brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).red());
    // White at 38 % over black gives 0.38 × 255 ≈ 97 in the red channel; the tolerance of 3 allows
    // for rounding and anti-aliasing.
    QVERIFY2(qAbs(brightest - 97) <= 3, qPrintable(QString::number(brightest)));
}

void TestObjectWidgets::hangsCaptionsOutsideTheBox()
{
    QWidget canvas;
    // The canvas is marked as the caption layer, so captions move onto it and can extend beyond
    // their widget's box.
    canvas.setProperty(HangingCaption::kLayerProperty, true);
    canvas.resize(800, 600);
    auto *box = new QWidget(&canvas);
    box->setGeometry(300, 200, 100, 50);
    auto *image = new ImageObjectWidget(objectFromJson(R"({"type":"switch","label":"Kitchen","labelOffsetY":10})"),
        resolverWith(QStringLiteral("x")), 2.0, box);
    image->setGeometry(box->rect());
    canvas.show();
    QVERIFY(image->caption());
    QCOMPARE(image->caption()->parentWidget(), &canvas);
    // Below the box, moved down by the offset times the text factor.
    QCOMPARE(image->caption()->y(), 200 + 50 + 20);
    QCOMPARE(image->caption()->x(), 300 - 600);
    // Moving the box moves the caption with it, keeping the same 20 px gap.
    box->move(310, 100);
    QCOMPARE(image->caption()->y(), 100 + 50 + 20);

    auto *top = new StateActionWidget(objectFromJson(R"({"type":"state-action","label":"Door","labelPosition":"Top","labelOffsetY":-4})"),
        resolverWith(QStringLiteral("x")), 1.0, box);
    top->setGeometry(box->rect());
    QVERIFY(top->caption());
    // With labelPosition Top the caption sits above the box: its bottom edge plus one reaches the
    // box top 100 shifted by the offset -4 at factor 1.0.
    QCOMPARE(top->caption()->geometry().bottom() + 1, 100 - 4);

    // The caption lives on the canvas, so deleting its widget must remove it too. The QPointer
    // turns null once it is gone, which QTRY allows to happen deferred.
    QPointer<HangingCaption> caption = image->caption();
    delete image;
    QTRY_VERIFY(!caption);

    // A Disabled label position creates no caption.
    StateActionWidget disabled(objectFromJson(R"({"type":"state-action","label":"Door","labelPosition":"Disabled"})"),
        resolverWith(QStringLiteral("x")), 1.0);
    QVERIFY(!disabled.caption());
}

void TestObjectWidgets::animatesFlowOnlyWhileShownAndActive()
{
    QWidget page;
    page.resize(300, 100);
    auto *line = new EnergyFlowLineWidget(objectFromJson(R"({"type":"energy-flow-line","displayValue":5})"), &page);
    line->setGeometry(0, 0, 300, 100);
    // Animation runs only while the widget is shown and its flow value is active.
    QVERIFY(!line->isAnimating());
    page.show();
    QVERIFY(line->isAnimating());
    QTRY_VERIFY(line->phase() > 0);
    // 0.5 is treated as no flow and stops the animation; -5 restarts it with the direction
    // reversed.
    line->setObject(line->object().withLiveValue(0.5, std::nullopt), 1.0);
    QVERIFY(!line->isAnimating());
    line->setObject(line->object().withLiveValue(-5, std::nullopt), 1.0);
    QVERIFY(line->isAnimating());
    QVERIFY(line->state().reverse);
    page.hide();
    QVERIFY(!line->isAnimating());
}

void TestObjectWidgets::restartsFlowWhenTheLoopChanges()
{
    QWidget page;
    auto *line = new EnergyFlowLineWidget(objectFromJson(R"({"type":"energy-flow-line","displayValue":5,"energyFlowSpeed":1})"), &page);
    page.show();
    // Speed 1 gives a 1000 ms loop; switching the style to dots gives 2000 ms, and the animation
    // keeps running.
    QCOMPARE(line->loopDurationMs(), 1000);
    QJsonObject json = line->object().rawJson();
    json.insert("energyFlowStyle", "dots");
    // The rebuilt object gets the live value 5 so its flow stays active.
    line->setObject(SmartObject::fromJson(json).withLiveValue(5, std::nullopt), 1.0);
    QCOMPARE(line->loopDurationMs(), 2000);
    QVERIFY(line->isAnimating());
}

void TestObjectWidgets::ticksTheClockOnlyWhileShown()
{
    QTime now(3, 30, 15);
    int asked = 0;
    QWidget page;
    // The clock reads time through the supplied function, so the test controls the shown time;
    // asked counts the reads.
    auto *clock = new ClockObjectWidget(objectFromJson(R"({"type":"clock"})"),
        [&] {
            ++asked;
            return now;
        },
        &page);
    // The time is read at construction, but the tick timer starts only once the widget is shown.
    QCOMPARE(clock->shownTime(), QTime(3, 30, 15));
    QVERIFY(!clock->isTicking());
    page.show();
    QVERIFY(clock->isTicking());
    now = QTime(3, 30, 16);
    // The 2500 ms timeout leaves room for at least one tick to pick up the new second.
    QTRY_COMPARE_WITH_TIMEOUT(clock->shownTime(), QTime(3, 30, 16), 2500);
    page.hide();
    QVERIFY(!clock->isTicking());
}

QTEST_MAIN(TestObjectWidgets)
#include "tst_object_widgets.moc"
