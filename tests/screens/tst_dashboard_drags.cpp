/*
 * Checks which leftward drags on the Energy/History page of a DashboardScreen move to the next
 * sub-page. Each data row drags either the canvas background or a named child of the
 * energy-history-power graph part. The row's expected page is checked once the drag settles and
 * again after a pause, so a late swipe also fails.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/widgets/object_widget.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "services/demo/demo_gateway_client.h"

#include <QPointer>
#include <QTest>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;

// Which sideways drags on a page are swipes to the next sub-page.
class TestDashboardDrags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }
    void aDragSwipesUnlessThePartOwnsIt_data();
    void aDragSwipesUnlessThePartOwnsIt();

private:
    GatewayTestContext m_test;
};

void TestDashboardDrags::aDragSwipesUnlessThePartOwnsIt_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("pageAfter");

    // The page's own background: the drag is a swipe.
    QTest::newRow("page") << QString() << QStringLiteral("energy-solar");
    // A finger sliding along the graph reads its values.
    QTest::newRow("graph plot") << QStringLiteral("graph-plot") << QStringLiteral("energy-history");
}

void TestDashboardDrags::aDragSwipesUnlessThePartOwnsIt()
{
    QFETCH(QString, target);
    QFETCH(QString, pageAfter);

    RootNavigator navigator;
    navigator.resize(1280, 800);
    std::unique_ptr<DemoGatewayClient> client =
        run(DemoGatewayClient::open(m_test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
    const ProjectConfig project = client->project();
    QPointer<DashboardScreen> screen = new DashboardScreen(std::move(client), project, QStringLiteral("Energy/History"));
    navigator.push(screen);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    // The drag starts from energy-history, so a swipe shows up as a change to energy-solar.
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-history"));

    QWidget *widget = screen->canvas();
    if (!target.isEmpty()) {
        ObjectWidget *graph = screen->canvas()->objectPart(QStringLiteral("energy-history-power"));
        QVERIFY(graph);
        // In the graph row the target is found by object name among the graph part's descendants.
        // The page row skips this and drags the canvas itself.
        widget = graph->findChild<QWidget *>(target);
    }
    QVERIFY(widget);
    // Starting 150 px right of centre makes the 300 px leftward drag end 150 px left of it. A 60
    // px step comes first, and the release follows after a 20 ms delay.
    const QPoint start = widget->rect().center() + QPoint(150, 0);
    QTest::mousePress(widget, Qt::LeftButton, {}, start);
    QTest::mouseMove(widget, start - QPoint(60, 0));
    QTest::mouseMove(widget, start - QPoint(300, 0));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, start - QPoint(300, 0), 20);
    QTRY_COMPARE(screen->currentPageId(), pageAfter);
    // A swipe that did not happen must not happen late either.
    QTest::qWait(300);
    QCOMPARE(screen->currentPageId(), pageAfter);
}

QTEST_MAIN(TestDashboardDrags)
#include "tst_dashboard_drags.moc"
