/*
 * Tests DashboardScreen on the bundled demo gateway client. It covers applying the project and
 * choosing the start page, header tabs and the panel list, start-page requests, history, swipes,
 * popup pages, the connection-lost banner, device popups, remote UI and navigation commands, and
 * the demo doorbell. openDashboard builds each screen from a freshly opened demo client,
 * optionally with a replacement project and a start request, and with a short project-update
 * settle time. Tests that need a navigator release the screen from its unique_ptr and push it into
 * a RootNavigator. m_test supplies the context and a clock that the tests advance to trigger
 * staleness and the demo's ring. isShown reports which page of the screen's stacked layout is
 * current, by its object name.
 */
#include "gateway_test_context.h"
#include "task_runner.h"

#include "app_resources.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/popup_page_overlay.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/popups/dashboard_device_popups.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/switch_timer_editor_dialog.h"
#include "screens/root_navigator.h"
#include "screens/widgets/call_status_icon.h"
#include "screens/widgets/connection_lost_banner.h"
#include "screens/widgets/dashboard_header.h"
#include "screens/widgets/header_buttons.h"
#include "screens/widgets/page_slide_switcher.h"
#include "screens/widgets/zoomable_canvas_area.h"
#include "services/demo/demo_gateway_client.h"
#include "services/demo/demo_intercom_ring.h"
#include "services/intercom/gateway_call_manager.h"
#include "services/live/live_value_feed.h"
#include "services/live/live_value_store.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace tamsorel;
using namespace tamsorel::testing;

// Lets std::optional<QString> travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

// The dashboard on the bundled demo, the way the demo start opens it.
class TestDashboardScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initAppResources(); }

    void appliesTheProjectAndShowsTheStartPage();
    void tabsAndThePanelListSwitchPages();
    void honoursTheStartPageRequest_data();
    void honoursTheStartPageRequest();
    void honoursTheStartPageRequestOnce();
    void navigatesAndGoesBackThroughTheHistory();
    void aMouseSwipeChangesTheSubPage();
    void keepsThirtyPagesOfHistory();
    void opensAndClosesAPopupPage();
    void showsTheBannerWhileTheConnectionIsLost();
    void saysSoForAProjectWithoutPages();
    void opensACameraFullScreen();
    void opensAControlPopupAndClosesItWhenItGoes();
    void integrationLightsAndTimersOnTheDemo();
    void aTappedPageButtonChangesThePage();
    void followsRemoteUiCommands();
    void followsRemoteNavigationOfOtherPanels();
    void theDemoDoorbellRingsAndShowsItsPage();

private:
    // With the default arguments, the screen gets no start request and uses the demo client's own
    // project.
    std::unique_ptr<DashboardScreen> openDashboard(const std::optional<QString> &request = std::nullopt,
                                                   const std::optional<ProjectConfig> &project = std::nullopt);
    // Returns false when the screen's layout is not a QStackedLayout or the layout has no current
    // widget; otherwise it compares the widget's object name with pageName.
    static bool isShown(const DashboardScreen &screen, const char *pageName);

    GatewayTestContext m_test;
};

std::unique_ptr<DashboardScreen> TestDashboardScreen::openDashboard(const std::optional<QString> &request,
                                                                    const std::optional<ProjectConfig> &project)
{
    // The demo's own ticks would end a lost connection; the tests decide.
    std::unique_ptr<DemoGatewayClient> client =
        run(DemoGatewayClient::open(m_test.context(), DemoGatewayTiming{std::chrono::hours(1)}));
    // An explicit project, even an empty ProjectConfig, replaces the demo's. It is read here,
    // before the client is moved into the screen.
    const ProjectConfig initial = project.value_or(client->project());
    DashboardEnvironment environment;
    // A 10 ms settle time keeps a re-apply after projectUpdated short enough to wait for in
    // honoursTheStartPageRequestOnce.
    environment.timings.projectUpdateSettle = std::chrono::milliseconds(10);
    auto screen = std::make_unique<DashboardScreen>(std::move(client), initial, request, environment);
    screen->resize(1280, 800);
    return screen;
}

bool TestDashboardScreen::isShown(const DashboardScreen &screen, const char *pageName)
{
    const auto *stack = qobject_cast<QStackedLayout *>(screen.layout());
    return stack && stack->currentWidget() && stack->currentWidget()->objectName() == QLatin1String(pageName);
}

void TestDashboardScreen::appliesTheProjectAndShowsTheStartPage()
{
    const auto screen = openDashboard();
    QVERIFY(screen->hasProject());
    QVERIFY(!screen->isLoading());
    // "dashboard-content" is the stacked-layout page used when the project has pages; compare
    // "dashboard-no-pages" below.
    QVERIFY(isShown(*screen, "dashboard-content"));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    QVERIFY(screen->canvas());
    QCOMPARE(screen->canvas()->page().id(), QStringLiteral("home-overview"));
    QVERIFY(!screen->canvas()->page().objects().isEmpty());

    // The header lists Home's sub-pages, popup pages left out, the first one selected.
    const QList<PageTab *> tabs = screen->header()->findChildren<PageTab *>();
    // Six tabs come from the demo's Home panel.
    QCOMPARE(tabs.size(), 6);
    QCOMPARE(tabs.first()->text(), QStringLiteral("Overview"));
    QVERIFY(tabs.first()->isChecked());
    QVERIFY(!tabs.at(1)->isChecked());
    // The panel selector shows the name of the current panel.
    QCOMPARE(screen->header()->findChild<PanelSelector *>()->text(), QStringLiteral("Home"));
    // The demo user has no return-after-inactivity.
    QVERIFY(!screen->isInactivityTimerActive());

    // The live feed is running once the first snapshot is in.
    QTRY_VERIFY(screen->client().lastStreamActivity().has_value());
}

void TestDashboardScreen::tabsAndThePanelListSwitchPages()
{
    const auto screen = openDashboard();
    screen->show();
    // The header widgets take real clicks only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

    PageTab *living = nullptr;
    // The tab is found by its page id rather than its position among the header's children.
    for (PageTab *tab : screen->header()->findChildren<PageTab *>())
        if (tab->pageId() == QLatin1String("home-living"))
            living = tab;
    QVERIFY(living);
    QTest::mouseClick(living, Qt::LeftButton);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-living"));
    // "home-living" comes after "home-overview" in the tab order, so the slide direction is 1.
    QCOMPARE(screen->navigation().slideDirection(), 1);
    QCOMPARE(screen->canvas()->page().id(), QStringLiteral("home-living"));
    // The new page slides in over a fresh area; the old one goes once the new is in place.
    auto *switcher = screen->findChild<PageSlideSwitcher *>();
    // Right after the click the slide is under way, and the switcher already reports the new
    // canvas area as its current page.
    QVERIFY(switcher->isSliding());
    QCOMPARE(switcher->currentPage(), screen->canvasArea());
    QTRY_VERIFY(!switcher->isSliding());
    // Once the slide ends, only one canvas area is left as a direct child, so the old one has been
    // removed.
    QTRY_COMPARE(switcher->findChildren<ZoomableCanvasArea *>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(screen->canvasArea()->geometry(), switcher->rect());
    // Tabs do not write history.
    QVERIFY(screen->navigation().pageHistory().isEmpty());

    QTest::mouseClick(screen->header()->findChild<PanelSelector *>(), Qt::LeftButton);
    // Clicking the panel selector opens the panel list.
    QVERIFY(screen->header()->isPanelListOpen());
    PanelRow *energy = nullptr;
    for (PanelRow *row : screen->findChildren<PanelRow *>())
        if (row->pageId() == QLatin1String("energy"))
            energy = row;
    QVERIFY(energy);
    QTest::mouseClick(energy, Qt::LeftButton);
    // Choosing the Energy panel shows its first sub-page, "energy-flow".
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-flow"));
    // QTRY polls because the list may close after the click returns.
    QTRY_VERIFY(!screen->header()->isPanelListOpen());
    QCOMPARE(screen->header()->findChild<PanelSelector *>()->text(), QStringLiteral("Energy"));
    QCOMPARE(screen->header()->findChildren<PageTab *>().size(), 6);

    // Swipes step through the sub-pages and stop at either end.
    const QStringList energyPages{QStringLiteral("energy-flow"), QStringLiteral("energy-history")};
    // "energy-flow" is index 0 of the list passed in, so -1 has no page to go to and the page
    // stays. The ends are those of this list, not of the header's tabs.
    screen->swipeToAdjacentPage(energyPages, screen->currentPageId(), -1);
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-flow"));
    // Index 0 plus 1 reaches "energy-history", with a forward slide.
    screen->swipeToAdjacentPage(energyPages, screen->currentPageId(), 1);
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-history"));
    QCOMPARE(screen->navigation().slideDirection(), 1);
}

void TestDashboardScreen::honoursTheStartPageRequest_data()
{
    QTest::addColumn<std::optional<QString>>("request");
    QTest::addColumn<QString>("expected");
    // "Panel/Sub-page" is split at the slash and both names are looked up.
    QTest::newRow("panel and sub-page") << std::optional<QString>(QStringLiteral("Energy/History"))
                                        << QStringLiteral("energy-history");
    // Case, surrounding spaces and "|" characters do not stop the match: the panel resolves to
    // Energy, and "solar |array" resolves to the page "energy-array".
    QTest::newRow("any case, bars ignored") << std::optional<QString>(QStringLiteral(" eNeR|gY / solar |array "))
                                            << QStringLiteral("energy-array");
    QTest::newRow("panel alone") << std::optional<QString>(QStringLiteral("Climate"))
                                 << QStringLiteral("climate-rooms");
    // An unknown sub-page still opens the named panel, on its first sub-page.
    QTest::newRow("unknown sub-page") << std::optional<QString>(QStringLiteral("Climate/Attic"))
                                      << QStringLiteral("climate-rooms");
    // An unknown panel, a blank request and no request all lead to the default start page.
    QTest::newRow("unknown panel") << std::optional<QString>(QStringLiteral("Attic/Roof"))
                                   << QStringLiteral("home-overview");
    QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  ")) << QStringLiteral("home-overview");
    QTest::newRow("none") << std::optional<QString>() << QStringLiteral("home-overview");
}

void TestDashboardScreen::honoursTheStartPageRequest()
{
    QFETCH(std::optional<QString>, request);
    QFETCH(QString, expected);
    const auto screen = openDashboard(request);
    QCOMPARE(screen->currentPageId(), expected);
    // The canvas must show the same page that navigation reports.
    QCOMPARE(screen->canvas()->page().id(), expected);
}

void TestDashboardScreen::honoursTheStartPageRequestOnce()
{
    const auto screen = openDashboard(QStringLiteral("Energy/History"));
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-history"));
    // "climate" is a panel, so the shown page is one of its sub-pages, captured next rather than
    // spelled out.
    screen->navigateToPage(QStringLiteral("climate"));
    const QString shown = screen->currentPageId();
    int applies = 0;
    // The counter is connected only after the first apply, so it counts just the re-apply.
    connect(screen.get(), &DashboardScreen::projectApplied, this, [&applies] { ++applies; });
    // A later apply neither honours the request again nor falls back to the
    // default page: the resident stays where they were.
    Q_EMIT screen->liveValueFeed().projectUpdated();
    QTRY_COMPARE(applies, 1);
    QCOMPARE(screen->currentPageId(), shown);
}

void TestDashboardScreen::navigatesAndGoesBackThroughTheHistory()
{
    const auto screen = openDashboard();

    // A top-level page shows its first sub-page.
    screen->navigateToPage(QStringLiteral("energy"));
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-flow"));
    // Navigating records the page that was left, not the page reached.
    QCOMPARE(screen->navigation().pageHistory(), QStringList{QStringLiteral("home-overview")});

    // The page already shown adds nothing; an unknown page does nothing.
    screen->navigateToPage(QStringLiteral("energy-flow"));
    screen->navigateToPage(QStringLiteral("no-such-page"));
    QCOMPARE(screen->navigation().pageHistory(), QStringList{QStringLiteral("home-overview")});

    screen->navigateToPage(QStringLiteral("climate-vrf"));
    QCOMPARE(screen->currentPageId(), QStringLiteral("climate-vrf"));
    QCOMPARE(screen->canvas()->page().id(), QStringLiteral("climate-vrf"));

    // Each back step pops the newest entry and shows that page on the canvas.
    screen->goBackToPreviousPage();
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-flow"));
    QCOMPARE(screen->canvas()->page().id(), QStringLiteral("energy-flow"));
    screen->goBackToPreviousPage();
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    QVERIFY(screen->navigation().pageHistory().isEmpty());

    // With the history empty, going back leaves the page as it is.
    screen->goBackToPreviousPage();
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
}

void TestDashboardScreen::aMouseSwipeChangesTheSubPage()
{
    const auto screen = openDashboard();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QWidget *canvas = screen->canvas();
    // The strip above the first row of the page is empty, so no object takes the press.
    const QPoint start(canvas->width() / 2, 8);
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    // A 200 pixel drag to the left, released 20 ms after the press, moves to the next tab,
    // "home-living".
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start - QPoint(200, 0), 20);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-living"));

    // A short drag is no swipe.
    QTest::mousePress(screen->canvas(), Qt::LeftButton, {}, start);
    // At these timings a 100 pixel drag does not count as a swipe but 200 pixels does, so the
    // threshold lies between them.
    QTest::mouseRelease(screen->canvas(), Qt::LeftButton, {}, start + QPoint(100, 0), 20);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-living"));

    QTest::mousePress(screen->canvas(), Qt::LeftButton, {}, start);
    // A drag to the right goes back to the previous tab.
    QTest::mouseRelease(screen->canvas(), Qt::LeftButton, {}, start + QPoint(200, 0), 20);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
}

void TestDashboardScreen::keepsThirtyPagesOfHistory()
{
    const auto screen = openDashboard();
    const QStringList pages{QStringLiteral("energy-flow"), QStringLiteral("climate-rooms")};
    // Each of the 31 navigations changes the page, so each one records the page it left: first
    // "home-overview", then "energy-flow" and "climate-rooms" in turn. The last pass, i = 30, goes
    // to "energy-flow" and records "climate-rooms".
    for (int i = 0; i < 31; ++i)
        screen->navigateToPage(pages.at(i % 2));
    const QStringList history = screen->navigation().pageHistory();
    // The history is capped at kHistoryLimit, dropping the oldest entries first.
    QCOMPARE(history.size(), DashboardNavigation::kHistoryLimit);
    // The oldest entry, the start page, was dropped.
    QVERIFY(!history.contains(QStringLiteral("home-overview")));
    QCOMPARE(history.last(), QStringLiteral("climate-rooms"));
}

void TestDashboardScreen::opensAndClosesAPopupPage()
{
    const auto screen = openDashboard();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));

    screen->navigateToPage(QStringLiteral("home-scenes"));
    // A popup page leaves the current page as it is and is shown in an overlay with its own
    // canvas.
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    QCOMPARE(screen->navigation().openPopupPageId(), std::optional<QString>(QStringLiteral("home-scenes")));
    QVERIFY(screen->popupOverlay());
    QVERIFY(screen->popupOverlay()->isVisible());
    const auto *popupCanvas = screen->popupOverlay()->findChild<DashboardCanvas *>();
    QVERIFY(popupCanvas);
    QCOMPARE(popupCanvas->page().id(), QStringLiteral("home-scenes"));

    // The overlay's close button is the first tool button found in it.
    auto *close = screen->popupOverlay()->findChild<QToolButton *>();
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(screen->navigation().openPopupPageId(), std::nullopt);
    // The overlay goes away after the click returns, so QTRY polls until popupOverlay() returns
    // null.
    QTRY_VERIFY(!screen->popupOverlay());

    // The system's back action closes it too.
    screen->navigateToPage(QStringLiteral("home-scenes"));
    QVERIFY(screen->popupOverlay());
    // Key_Back closes the popup page without moving away from "home-overview".
    QTest::keyClick(screen.get(), Qt::Key_Back);
    QCOMPARE(screen->navigation().openPopupPageId(), std::nullopt);
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    QTRY_VERIFY(!screen->popupOverlay());

    // Navigating on closes an open popup page.
    screen->navigateToPage(QStringLiteral("home-scenes"));
    QVERIFY(screen->popupOverlay());
    // Navigating to another page closes a popup page that is open.
    screen->navigateToPage(QStringLiteral("energy"));
    QTRY_VERIFY(!screen->popupOverlay());
}

void TestDashboardScreen::showsTheBannerWhileTheConnectionIsLost()
{
    const auto screen = openDashboard();
    auto *banner = screen->findChild<ConnectionLostBanner *>();
    QVERIFY(banner);
    QVERIFY(banner->isHidden());
    // The test waits for real stream activity first, so there is a time from which silence is
    // measured.
    QTRY_VERIFY(screen->client().lastStreamActivity().has_value());

    // A stream silent for longer than the feed tolerates is reported lost.
    m_test.clock->advance(std::chrono::minutes(2));
    screen->liveValueFeed().checkStaleness();
    QVERIFY(screen->liveValueFeed().connectionLost());
    QVERIFY(!banner->isHidden());
    QCOMPARE(banner->findChild<QLabel *>()->text(),
             QStringLiteral("Lost connection with server. Reconnecting..."));
}

void TestDashboardScreen::saysSoForAProjectWithoutPages()
{
    // An empty project still counts as a project, but the screen shows its no-pages page instead
    // of the content page.
    const auto screen = openDashboard(std::nullopt, ProjectConfig());
    QVERIFY(screen->hasProject());
    QVERIFY(isShown(*screen, "dashboard-no-pages"));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("dashboard-no-pages-text"))->text(),
             QStringLiteral("This project has no pages yet."));
}

void TestDashboardScreen::opensACameraFullScreen()
{
    RootNavigator navigator;
    auto owned = openDashboard();
    // The screen is released from the unique_ptr because push hands it to the navigator.
    DashboardScreen *screen = owned.release();
    navigator.push(screen);
    navigator.resize(1280, 800);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    PopupRequest request;
    request.kind = PopupKind::Camera;
    request.object = SmartObject::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("cam")},
                                                       {QStringLiteral("type"), QStringLiteral("camera")},
                                                       {QStringLiteral("label"), QStringLiteral("Gate camera")}});
    // A camera request is not a dialog on the screen. It pushes a full-screen page, so the
    // navigator's depth goes from 1 to 2.
    screen->openPopup(request);
    // Every device kind has its control now: a camera opens full screen over
    // the dashboard, and its close button brings the dashboard back.
    QCOMPARE(navigator.depth(), 2);
    QCOMPARE(navigator.top()->objectName(), QStringLiteral("camera-fullscreen"));
    // An empty currentMessage means the navigator shows no message for the request.
    QVERIFY(navigator.currentMessage().isEmpty());
    auto *close = navigator.top()->findChild<QAbstractButton *>(QStringLiteral("camera-close"));
    QVERIFY(close);
    close->click();
    // Clicking close pops the camera page, which QTRY waits for.
    QTRY_COMPARE(navigator.depth(), 1);
}

void TestDashboardScreen::opensAControlPopupAndClosesItWhenItGoes()
{
    RootNavigator navigator;
    auto owned = openDashboard();
    DashboardScreen *screen = owned.release();
    navigator.push(screen);
    navigator.resize(1280, 800);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    PopupRequest request;
    request.kind = PopupKind::Dimmer;
    request.object = SmartObject::fromJson(QJsonObject{{QStringLiteral("id"), QStringLiteral("lamp")},
                                                       {QStringLiteral("type"), QStringLiteral("dimmer-light")},
                                                       {QStringLiteral("label"), QStringLiteral("Kitchen light")}});
    screen->openPopup(request);
    // The dimmer popup is a QDialog child of the screen, found by its object name.
    QPointer<QDialog> popup = screen->findChild<QDialog *>(QStringLiteral("dimmer-popup"));
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("popup-title"))->text(), QStringLiteral("Kitchen light"));
    QVERIFY(navigator.currentMessage().isEmpty());
    // replaceAll swaps the dashboard out of the navigator, and the popup goes with it. The
    // QPointer turns null once the dialog is deleted.
    navigator.replaceAll(new QWidget);
    QTRY_VERIFY(!popup);
}

void TestDashboardScreen::integrationLightsAndTimersOnTheDemo()
{
    RootNavigator navigator;
    // The request opens the Home panel on its "Smart lights" sub-page.
    DashboardScreen *screen = openDashboard(QStringLiteral("Home/Smart lights")).release();
    navigator.push(screen);
    navigator.resize(800, 480);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-lights"));
    // tap clicks the centre of the widget the canvas uses for the given object id.
    const auto tap = [screen](const char *id) {
        QWidget *area = screen->canvas()->objectArea(QString::fromLatin1(id));
        QVERIFY2(area, id);
        QTest::mouseClick(area, Qt::LeftButton, {}, area->rect().center());
    };
    // Each pair maps an object on the lights page to the object name of the popup its tap must
    // open.
    const std::pair<const char *, const char *> popups[] = {
        {"home-lights-hue-lounge", "hue-light-popup"},
        {"home-lights-hue-desk", "hue-level-popup"},
        {"home-lights-lutron-washer", "lutron-level-popup"},
        {"home-lights-lutron-bay", "lutron-shutter-popup"},
        {"home-lights-zigbee-reading", "zigbee-light-popup"},
    };
    for (const auto &[objectId, popupName] : popups) {
        tap(objectId);
        QPointer<QDialog> popup = screen->findChild<QDialog *>(QString::fromLatin1(popupName));
        QVERIFY2(popup && popup->isVisible(), popupName);
        QVERIFY(navigator.currentMessage().isEmpty());
        // Each popup is rejected and must be deleted before the next object is tapped.
        popup->reject();
        QTRY_VERIFY(!popup);
    }

    // A saved timer list is on the page's object at once.
    tap("home-lights-porch-lantern");
    auto *popup = screen->findChild<QDialog *>(QStringLiteral("switch-popup"));
    QVERIFY(popup);
    // "configure-time" in the switch popup opens the timer editor as a child of that popup.
    QTest::mouseClick(popup->findChild<PopupButton *>(QStringLiteral("configure-time")), Qt::LeftButton);
    auto *editor = popup->findChild<SwitchTimerEditorDialog *>();
    QVERIFY(editor);
    // One timer is added and the list is saved.
    QTest::mouseClick(editor->findChild<PopupButton *>(QStringLiteral("timer-add")), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<PopupButton *>(QStringLiteral("timer-save")), Qt::LeftButton);
    // QTRY polls the live value store until the porch lantern's object holds three switch schedule
    // timers.
    QTRY_COMPARE(screen->liveValues().object(QStringLiteral("home-lights-porch-lantern"))->switchScheduleTimers().size(),
                 3);
    // After saving, the editor closes and is deleted.
    QTRY_VERIFY(!popup->findChild<SwitchTimerEditorDialog *>());
}

void TestDashboardScreen::aTappedPageButtonChangesThePage()
{
    const auto screen = openDashboard();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // The button's own page goes while the button is still handling the tap.
    QPointer<QWidget> button = screen->canvas()->objectArea(QStringLiteral("home-overview-to-entrance"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(screen->currentPageId(), QStringLiteral("security-entrance"));
    QCOMPARE(screen->canvas()->page().id(), QStringLiteral("security-entrance"));
    QTRY_VERIFY(!button);
    // The tap counts as a navigation, so the page that was left is recorded in the history.
    QCOMPARE(screen->navigation().pageHistory(), QStringList{QStringLiteral("home-overview")});
}

void TestDashboardScreen::followsRemoteUiCommands()
{
    const auto screen = openDashboard();
    // Commands are addressed with the screen's own device id as clientId.
    const QString me = screen->client().deviceId();
    int id = 0;
    // send numbers each command with a fresh id and emits it as though the live feed had received
    // it.
    const auto send = [&](const QString &command, const QJsonObject &parameters) {
        Q_EMIT screen->liveValueFeed().uiCommandReceived(QJsonObject{{"id", QString::number(++id)},
                                                                     {"command", command},
                                                                     {"clientId", me},
                                                                     {"parameters", parameters}});
    };
    // drawn checks whether the object is among those the canvas's page currently holds.
    const auto drawn = [&](const QString &objectId) {
        const QList<SmartObject> objects = screen->canvas()->page().objects();
        return std::any_of(objects.begin(), objects.end(), [&](const SmartObject &o) { return o.id() == objectId; });
    };

    QVERIFY(drawn(QStringLiteral("home-overview-clock")));
    // toggle-object-visibility-all takes the clock off the drawn page.
    send(QStringLiteral("toggle-object-visibility-all"), {{"objectId", "home-overview-clock"}});
    QVERIFY(!drawn(QStringLiteral("home-overview-clock")));

    // toggle-page-visibility-client hides the "home-kitchen" tab and marks the page hidden.
    send(QStringLiteral("toggle-page-visibility-client"), {{"pageId", "home-kitchen"}});
    QVERIFY(!DashboardNavigation::idsOf(screen->navigation().currentSubPages()).contains(QStringLiteral("home-kitchen")));
    QVERIFY(screen->isPageHidden(QStringLiteral("home-kitchen")));

    // A popup command naming a normal page navigates to it.
    send(QStringLiteral("show-popup-client"), {{"popupId", "energy-history"}});
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-history"));
    send(QStringLiteral("show-popup-client"), {{"popupId", "home-scenes"}});
    // The same command naming a popup page opens it over the current page.
    QCOMPARE(screen->navigation().openPopupPageId(), std::optional<QString>(QStringLiteral("home-scenes")));
    // A close command only closes the popup it names, so another id leaves "home-scenes" open.
    send(QStringLiteral("close-popup-client"), {{"popupId", "some-other-popup"}});
    QVERIFY(screen->navigation().openPopupPageId());
    send(QStringLiteral("close-popup-client"), {{"popupId", "home-scenes"}});
    QVERIFY(!screen->navigation().openPopupPageId());

    // disable-sip-ring-all mutes the ring on the call manager.
    send(QStringLiteral("disable-sip-ring-all"), {});
    QVERIFY(screen->callManager().ringMuted());
    // The demo's doorbell is polled, so the header offers the phone.
    QCOMPARE(screen->header()->findChild<CallStatusIcon *>()->symbol(), CallStatusIcon::Symbol::Phone);
    // The "255, 0, 0" string becomes 0xFFFF0000, which is opaque red with the alpha byte set.
    send(QStringLiteral("set-header-warning-color-all"), {{"color", "255, 0, 0"}});
    QCOMPARE(screen->uiCommands().headerWarningColor(), std::optional<ProjectColor>(0xFFFF0000u));
}

void TestDashboardScreen::followsRemoteNavigationOfOtherPanels()
{
    const auto screen = openDashboard();
    const QString me = screen->client().deviceId();
    // A request whose source is this device is ignored, so the page stays on "home-overview".
    Q_EMIT screen->liveValueFeed().navigationRequested(
        QJsonObject{{"pageId", "climate-rooms"}, {"sourceDeviceId", me}});
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    Q_EMIT screen->liveValueFeed().navigationRequested(
        QJsonObject{{"pageId", "climate-rooms"}, {"sourceDeviceId", "panel-elsewhere"}});
    QCOMPARE(screen->currentPageId(), QStringLiteral("climate-rooms"));
    // A request with no source device is followed too.
    Q_EMIT screen->liveValueFeed().navigationRequested(QJsonObject{{"pageId", "energy-flow"}});
    QCOMPARE(screen->currentPageId(), QStringLiteral("energy-flow"));
}

void TestDashboardScreen::theDemoDoorbellRingsAndShowsItsPage()
{
    const auto screen = openDashboard();
    QCOMPARE(screen->currentPageId(), QStringLiteral("home-overview"));
    auto *icon = screen->header()->findChild<CallStatusIcon *>();
    // The test waits until the ring service is reported online before moving the clock.
    QTRY_COMPARE(screen->callManager().ringServiceOnline(), std::optional<bool>(true));
    // The spy counts the user messages emitted during the call.
    QSignalSpy messages(&screen->callManager(), &CallManager::userMessage);

    // The front door rings a few seconds into the demo; the dashboard goes to
    // its ring page and the header shakes its incoming-call symbol.
    m_test.clock->advance(demo::DemoIntercomRing::kFirstRingAfter);
    QTRY_VERIFY_WITH_TIMEOUT(screen->callManager().isRinging(), 5000);
    // A ring switches the dashboard to the Entrance page.
    QCOMPARE(screen->currentPageId(), QStringLiteral("security-entrance"));
    QCOMPARE(icon->symbol(), CallStatusIcon::Symbol::IncomingCall);
    QVERIFY(icon->isShaking());

    // Answering the demo call turns the icon into the call symbol and emits exactly one user
    // message, kDemoCallWithoutAudio.
    run(screen->callManager().answer());
    QCOMPARE(icon->symbol(), CallStatusIcon::Symbol::Call);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(), GatewayCallManager::kDemoCallWithoutAudio);
    // Hanging up brings back the phone symbol and stops the shaking.
    run(screen->callManager().hangup());
    QCOMPARE(icon->symbol(), CallStatusIcon::Symbol::Phone);
    QVERIFY(!icon->isShaking());
}

// QTEST_MAIN creates the application object that the screen's widgets need.
QTEST_MAIN(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
