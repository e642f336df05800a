/*
 * Tests the intercom parts that the dashboard canvas places on the demo's Entrance page: the
 * intercom object widget, the missed-call strip and the capture preview. The test opens the demo
 * client with run(), builds a screen for the "Security/Entrance" request and pushes it into a
 * RootNavigator. It waits for the window to be exposed before touching any widget, then drives the
 * strip with synthetic mouse events.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/intercom/capture_preview_dialog.h"
#include "rendering/intercom/intercom_capture_strip.h"
#include "rendering/intercom/intercom_object_widget.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "services/demo/demo_gateway_client.h"

#include <QPointer>
#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;

// The intercom's parts on the demo's Entrance page, inside the dashboard.
class TestDashboardIntercom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }
    void theEntranceShowsTheCallBarAndTheMissedCalls();

private:
    GatewayTestContext m_test;
};

void TestDashboardIntercom::theEntranceShowsTheCallBarAndTheMissedCalls()
{
    RootNavigator navigator;
    navigator.resize(1280, 800);
    std::unique_ptr<DemoGatewayClient> client =
        run(DemoGatewayClient::open(m_test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
    // The project is copied out first because the client is moved into the screen on the next
    // line.
    const ProjectConfig project = client->project();
    QPointer<DashboardScreen> screen =
        new DashboardScreen(std::move(client), project, QStringLiteral("Security/Entrance"));
    navigator.push(screen);
    navigator.show();
    // Geometry and synthetic mouse events only mean something once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QCOMPARE(screen->currentPageId(), QStringLiteral("security-entrance"));

    DashboardCanvas *canvas = screen->canvas();
    QVERIFY(qobject_cast<IntercomObjectWidget *>(canvas->objectPart(QStringLiteral("security-entrance-intercom"))));
    auto *strip = qobject_cast<IntercomCaptureStrip *>(canvas->missedCallStrip());
    QVERIFY(strip);
    // QTRY_COMPARE polls, so the three captures may arrive after the page is first shown.
    QTRY_COMPARE(strip->shownCaptures().size(), 3);
    QCOMPARE(strip->pos(), DashboardCanvas::kMissedCallStripPosition);

    // A sideways drag on the strip scrolls it; it does not swipe to the next
    // sub-page.
    const QPoint start = strip->thumbnailRect(2).center().toPoint();
    // The drag starts on the third thumbnail and moves left in two steps, 60 then 200 pixels, so
    // the strip sees a moving drag rather than a jump; the release comes 20 ms later.
    QTest::mousePress(strip, Qt::LeftButton, {}, start);
    QTest::mouseMove(strip, start - QPoint(60, 0));
    QTest::mouseMove(strip, start - QPoint(200, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, start - QPoint(200, 0), 20);
    // The page id is unchanged, which shows the strip consumed the drag instead of the canvas's
    // swipe.
    QCOMPARE(screen->currentPageId(), QStringLiteral("security-entrance"));

    // A tap opens the preview over the dashboard.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->thumbnailRect(0).center().toPoint());
    // The dialog may be created after the click returns, so the test polls for it.
    QTRY_VERIFY(navigator.findChild<CapturePreviewDialog *>());
    auto *preview = navigator.findChild<CapturePreviewDialog *>();
    QTRY_VERIFY(preview->isVisible());
    QCOMPARE(preview->title(), QStringLiteral("Front door"));
    // The preview covers exactly the screen's area.
    QCOMPARE(preview->size(), screen->size());
    // The QPointer turns null once the dialog is deleted, which QTRY_VERIFY waits for after the
    // close click.
    QPointer<CapturePreviewDialog> open(preview);
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!open);
}

QTEST_MAIN(TestDashboardIntercom)
#include "tst_dashboard_intercom.moc"
