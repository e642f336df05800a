#include "screens/widgets/zoomable_canvas_area.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

#include <memory>

using namespace tamsorel;

namespace {

// Stands in for the page canvas and counts the presses that reach it.
class RecordingCanvas final : public QWidget {
public:
    int presses = 0;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        ++doubleClicks;
        event->accept();
    }
};

} // namespace

class TestZoomableCanvasArea : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void canvasFillsTheAreaAtScaleOne();
    void scaleIsClamped_data();
    void scaleIsClamped();
    void zoomKeepsTheFocusInPlace();
    void zoomedInOnlyBeyondOnePercent_data();
    void zoomedInOnlyBeyondOnePercent();
    void doubleClickResetsTheZoom();
    void doubleClickOnAnUnzoomedPageGoesThrough();
    void dragPansOnlyWhenZoomed();
    void twoFingersPinch();

private:
    QWindow *window() const { return m_area->windowHandle(); }

    std::unique_ptr<ZoomableCanvasArea> m_area;
    RecordingCanvas *m_canvas = nullptr;
};

void TestZoomableCanvasArea::init()
{
    m_canvas = new RecordingCanvas;
    m_area = std::make_unique<ZoomableCanvasArea>(m_canvas);
    m_area->resize(400, 300);
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

void TestZoomableCanvasArea::cleanup()
{
    m_area.reset();
}

void TestZoomableCanvasArea::canvasFillsTheAreaAtScaleOne()
{
    QCOMPARE(m_area->canvas(), m_canvas);
    QCOMPARE(m_canvas->parentWidget(), m_area.get());
    QCOMPARE(m_area->scale(), 1.0);
    QCOMPARE(m_canvas->geometry(), QRect(0, 0, 400, 300));
    m_area->resize(500, 320);
    QCOMPARE(m_canvas->geometry(), QRect(0, 0, 500, 320));
}

void TestZoomableCanvasArea::scaleIsClamped_data()
{
    QTest::addColumn<qreal>("requested");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("below 1") << 0.5 << 1.0;
    QTest::newRow("within") << 2.5 << 2.5;
    QTest::newRow("above 4") << 9.0 << 4.0;
}

void TestZoomableCanvasArea::scaleIsClamped()
{
    QFETCH(qreal, requested);
    QFETCH(qreal, expected);
    m_area->setScale(requested, QPointF(0, 0));
    QCOMPARE(m_area->scale(), expected);
    // The canvas is laid out at the zoomed size, so it stays sharp and tappable.
    QCOMPARE(m_canvas->size(), QSize(qRound(400 * expected), qRound(300 * expected)));
}

void TestZoomableCanvasArea::zoomKeepsTheFocusInPlace()
{
    m_area->setScale(2, QPointF(100, 50));
    QCOMPARE(m_area->panOffset(), QPointF(100, 50));
    QCOMPARE(m_canvas->pos(), QPoint(-100, -50));

    // Page point (100, 50) is under the area's origin; at 4 it stays there.
    m_area->setScale(4, QPointF(0, 0));
    QCOMPARE(m_area->panOffset(), QPointF(200, 100));

    // Zooming out about the far corner would pull the page past its left
    // and top edges; it stops at them.
    m_area->setScale(2, QPointF(400, 300));
    QCOMPARE(m_area->panOffset(), QPointF(0, 0));

    // A smaller area keeps the zoomed page within its edges.
    m_area->resetZoom();
    m_area->setScale(2, QPointF(400, 300));
    QCOMPARE(m_area->panOffset(), QPointF(400, 300));
    m_area->resize(400, 200);
    QCOMPARE(m_area->panOffset(), QPointF(400, 200));

    m_area->resetZoom();
    QCOMPARE(m_area->scale(), 1.0);
    QCOMPARE(m_area->panOffset(), QPointF(0, 0));
    QCOMPARE(m_canvas->geometry(), QRect(0, 0, 400, 200));
}

void TestZoomableCanvasArea::zoomedInOnlyBeyondOnePercent_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("1") << 1.0 << false;
    QTest::newRow("1.01") << 1.01 << false;
    QTest::newRow("1.02") << 1.02 << true;
    QTest::newRow("4") << 4.0 << true;
}

void TestZoomableCanvasArea::zoomedInOnlyBeyondOnePercent()
{
    QFETCH(qreal, scale);
    QFETCH(bool, zoomed);
    m_area->setScale(scale, QPointF(200, 150));
    QCOMPARE(m_area->isZoomedIn(), zoomed);
}

void TestZoomableCanvasArea::doubleClickResetsTheZoom()
{
    m_area->setScale(3, QPointF(200, 150));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(120, 80));
    QCOMPARE(m_area->scale(), 1.0);
    QCOMPARE(m_canvas->geometry(), QRect(0, 0, 400, 300));
    // The double click served the zoom; the page below does not see it.
    QCOMPARE(m_canvas->doubleClicks, 0);
}

void TestZoomableCanvasArea::doubleClickOnAnUnzoomedPageGoesThrough()
{
    QTest::mouseDClick(window(), Qt::LeftButton, {}, QPoint(120, 80));
    QCOMPARE(m_area->scale(), 1.0);
    QVERIFY(m_canvas->presses >= 1);
    QCOMPARE(m_canvas->doubleClicks, 1);
}

void TestZoomableCanvasArea::dragPansOnlyWhenZoomed()
{
    // Unzoomed, a drag is left to the page and to the dashboard's swipe.
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(window(), QPoint(100, 140));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(100, 140));
    QCOMPARE(m_area->panOffset(), QPointF(0, 0));
    QCOMPARE(m_canvas->presses, 1);

    m_area->setScale(2, QPointF(0, 0));
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(window(), QPoint(150, 120));
    QTest::mouseMove(window(), QPoint(140, 110));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(140, 110));
    QCOMPARE(m_area->panOffset(), QPointF(60, 40));
    QCOMPARE(m_canvas->pos(), QPoint(-60, -40));
    // The press still reached the page: a tap on an object works when zoomed.
    QCOMPARE(m_canvas->presses, 2);

    // Dragging past the edge stops there.
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(window(), QPoint(390, 290));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(390, 290));
    QCOMPARE(m_area->panOffset(), QPointF(0, 0));
}

void TestZoomableCanvasArea::twoFingersPinch()
{
    QPointingDevice *touch = QTest::createTouchDevice();
    // One finger is left to the page: it arrives there as a press.
    QTest::touchEvent(window(), touch).press(0, QPoint(50, 50));
    QTest::touchEvent(window(), touch).release(0, QPoint(50, 50));
    QCOMPARE(m_canvas->presses, 1);
    QCOMPARE(m_area->scale(), 1.0);

    QTest::touchEvent(window(), touch).press(0, QPoint(150, 150));
    QTest::touchEvent(window(), touch).move(0, QPoint(150, 150)).press(1, QPoint(250, 150));
    QTest::touchEvent(window(), touch).move(0, QPoint(100, 150)).move(1, QPoint(300, 150));
    // Fingers twice as far apart, about the same midpoint.
    QVERIFY(std::abs(m_area->scale() - 2) < 1e-9);
    QCOMPARE(m_area->panOffset(), QPointF(200, 150));
    QTest::touchEvent(window(), touch).release(0, QPoint(100, 150)).release(1, QPoint(300, 150));
    QVERIFY(m_area->isZoomedIn());

    // Pinching in goes back no further than 1.
    QTest::touchEvent(window(), touch).press(0, QPoint(100, 150));
    QTest::touchEvent(window(), touch).move(0, QPoint(100, 150)).press(1, QPoint(300, 150));
    QTest::touchEvent(window(), touch).move(0, QPoint(195, 150)).move(1, QPoint(205, 150));
    QTest::touchEvent(window(), touch).release(0, QPoint(195, 150)).release(1, QPoint(205, 150));
    QCOMPARE(m_area->scale(), 1.0);
}

QTEST_MAIN(TestZoomableCanvasArea)
#include "tst_zoomable_canvas_area.moc"
