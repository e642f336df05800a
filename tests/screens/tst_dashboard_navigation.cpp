/*
 * Tests DashboardNavigation's rules for start pages, hiding, popups, slide direction, inactivity
 * targets and adjacent pages, on projects built from JSON and with no widgets at all. pageEntry
 * and projectOf build the navigationPages array that ProjectConfig::fromJson reads. villa gives
 * one panel, "home", whose first sub-page is a popup, followed by two normal sub-pages, plus a
 * top-level "roof" with no sub-pages. Static helpers are called directly. The stateful tests first
 * call show() with a project and a page, then change things through setHiddenPageIds,
 * navigateToPage or selectSubPage, and read back the current page, history, open popup and slide
 * direction.
 */
#include "screens/dashboard/dashboard_navigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tamsorel;

// Registering std::optional<QString> as a metatype lets QTest data columns and QFETCH carry it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Optional keys are left out rather than written empty. parentPageId appears only for a non-empty
// parent and isPopup only when true, so a top-level page is just an id and a name.
QJsonObject pageEntry(const QString &id, const QString &name, const QString &parent = {}, bool popup = false)
{
    QJsonObject entry{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    if (!parent.isEmpty())
        entry.insert(QStringLiteral("parentPageId"), parent);
    if (popup)
        entry.insert(QStringLiteral("isPopup"), true);
    return entry;
}

// The pages are nested under "project" and then "navigationPages" before fromJson reads them.
ProjectConfig projectOf(const QJsonArray &pages)
{
    const QJsonObject project{{QStringLiteral("navigationPages"), pages}};
    return ProjectConfig::fromJson(QJsonObject{{QStringLiteral("project"), project}});
}

// A panel with two sub-pages and a popup, and a panel without sub-pages.
ProjectConfig villa()
{
    // The order matters: the popup "scenes" comes before "lounge", so the start-page rule has to
    // skip a popup to reach "lounge".
    return projectOf({pageEntry(QStringLiteral("home"), QStringLiteral("Home")),
                      pageEntry(QStringLiteral("scenes"), QStringLiteral("Scenes"), QStringLiteral("home"), true),
                      pageEntry(QStringLiteral("lounge"), QStringLiteral("Lounge"), QStringLiteral("home")),
                      pageEntry(QStringLiteral("kitchen"), QStringLiteral("Kitchen"), QStringLiteral("home")),
                      pageEntry(QStringLiteral("roof"), QStringLiteral("Roof"))});
}

} // namespace

// The dashboard's rules of where to go, without a screen.
class TestDashboardNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnTheFirstSubPageThatIsNoPopup();
    void startsOnTheFirstPageWithoutSubPages();
    void hasNoStartPageWithoutPages();
    void startPageRequestNamesOnlyTopLevelPages();
    void hidingTheShownSubPageMovesToAVisibleSibling();
    void showsATopLevelPageWithoutSubPagesItself();
    void opensPopupPagesOverTheCurrentPage();
    void slidesInTheDirectionOfTheTabs();
    void choosesTheInactivityPage_data();
    void choosesTheInactivityPage();
    void findsAdjacentPages_data();
    void findsAdjacentPages();
};

void TestDashboardNavigation::startsOnTheFirstSubPageThatIsNoPopup()
{
    // "scenes" is home's first sub-page but a popup, so the start falls to "lounge".
    QCOMPARE(DashboardNavigation::defaultStartPageId(villa()), std::optional<QString>(QStringLiteral("lounge")));
}

void TestDashboardNavigation::startsOnTheFirstPageWithoutSubPages()
{
    // With no parent entries, every page is a panel without sub-pages, and the first one, "a", is
    // shown itself.
    const ProjectConfig flat = projectOf({pageEntry(QStringLiteral("a"), QStringLiteral("A")),
                                          pageEntry(QStringLiteral("b"), QStringLiteral("B"))});
    QCOMPARE(DashboardNavigation::defaultStartPageId(flat), std::optional<QString>(QStringLiteral("a")));
}

void TestDashboardNavigation::hasNoStartPageWithoutPages()
{
    // An empty project gives no start page. show() with nullopt leaves no current page, and
    // navigateToPage reports failure by returning false.
    QCOMPARE(DashboardNavigation::defaultStartPageId(ProjectConfig()), std::nullopt);
    DashboardNavigation navigation;
    navigation.show(ProjectConfig(), std::nullopt);
    QCOMPARE(navigation.currentPage(), nullptr);
    QVERIFY(!navigation.navigateToPage(QStringLiteral("home")));
}

void TestDashboardNavigation::startPageRequestNamesOnlyTopLevelPages()
{
    // A sub-page and a popup share the panel's name and come first.
    const ProjectConfig project = projectOf({pageEntry(QStringLiteral("home"), QStringLiteral("Home")),
                                             pageEntry(QStringLiteral("home-garden"), QStringLiteral("Garden"), QStringLiteral("home")),
                                             pageEntry(QStringLiteral("pop"), QStringLiteral("Garden"), {}, true),
                                             pageEntry(QStringLiteral("garden"), QStringLiteral("Garden")),
                                             pageEntry(QStringLiteral("lawn"), QStringLiteral("Lawn"), QStringLiteral("garden"))});
    // The answer "lawn" shows that the request resolved to the top-level page "garden" and then to
    // its first sub-page. The earlier sub-page and the popup that are also named "Garden" are
    // passed over.
    QCOMPARE(DashboardNavigation::requestedStartPageId(project, QStringLiteral("garden")),
             std::optional<QString>(QStringLiteral("lawn")));
}

void TestDashboardNavigation::hidingTheShownSubPageMovesToAVisibleSibling()
{
    DashboardNavigation navigation;
    navigation.show(villa(), QStringLiteral("lounge"));
    // setHiddenPageIds returns whether the shown page had to change. Hiding "kitchen" while
    // "lounge" is shown changes nothing, so it returns false.
    QVERIFY(!navigation.setHiddenPageIds({QStringLiteral("kitchen")}));
    QCOMPARE(navigation.currentPageId(), QStringLiteral("lounge"));

    // Hiding the shown "lounge" moves to its visible sibling and returns true.
    QVERIFY(navigation.setHiddenPageIds({QStringLiteral("lounge")}));
    QCOMPARE(navigation.currentPageId(), QStringLiteral("kitchen"));
    // Only "kitchen" is listed. Hidden sub-pages are left out, and so is the popup "scenes".
    QCOMPARE(DashboardNavigation::idsOf(navigation.currentSubPages()), QStringList({QStringLiteral("kitchen")}));

    // With every sibling hidden there is nowhere to go: the page stays.
    QVERIFY(!navigation.setHiddenPageIds({QStringLiteral("lounge"), QStringLiteral("kitchen")}));
    QCOMPARE(navigation.currentPageId(), QStringLiteral("kitchen"));
}

void TestDashboardNavigation::showsATopLevelPageWithoutSubPagesItself()
{
    DashboardNavigation navigation;
    navigation.show(villa(), QStringLiteral("lounge"));
    // "roof" has no sub-pages, so navigating there shows the panel itself as both the current page
    // and the top-level page.
    QVERIFY(navigation.navigateToPage(QStringLiteral("roof")));
    QCOMPARE(navigation.currentPageId(), QStringLiteral("roof"));
    QCOMPARE(navigation.currentTopLevelPage()->id(), QStringLiteral("roof"));
    QVERIFY(navigation.currentSubPages().isEmpty());
    // Only the two top-level pages, "home" and "roof", count as panels. Sub-pages and the popup do
    // not.
    QCOMPARE(navigation.panels().size(), 2);
}

void TestDashboardNavigation::opensPopupPagesOverTheCurrentPage()
{
    DashboardNavigation navigation;
    navigation.show(villa(), QStringLiteral("kitchen"));
    // A popup page opens over "kitchen" and navigateToPage still returns true. The current page
    // stays put, and no history entry is written.
    QVERIFY(navigation.navigateToPage(QStringLiteral("scenes")));
    QCOMPARE(navigation.currentPageId(), QStringLiteral("kitchen"));
    QCOMPARE(navigation.openPopupPageId(), std::optional<QString>(QStringLiteral("scenes")));
    QVERIFY(navigation.pageHistory().isEmpty());

    // A tab keeps the popup open; a navigation closes it.
    const QStringList tabs{QStringLiteral("lounge"), QStringLiteral("kitchen")};
    // selectSubPage takes the visible tab list together with the chosen id.
    navigation.selectSubPage(tabs, QStringLiteral("lounge"));
    QVERIFY(navigation.openPopupPageId().has_value());
    navigation.navigateToPage(QStringLiteral("kitchen"));
    QCOMPARE(navigation.openPopupPageId(), std::nullopt);
}

void TestDashboardNavigation::slidesInTheDirectionOfTheTabs()
{
    DashboardNavigation navigation;
    navigation.show(villa(), QStringLiteral("lounge"));
    // Right after show() there is no slide. Going from index 0 to index 1 in the tab list gives 1,
    // going back gives -1, and an id outside the list gives 0.
    QCOMPARE(navigation.slideDirection(), 0);
    const QStringList tabs{QStringLiteral("lounge"), QStringLiteral("kitchen")};
    navigation.selectSubPage(tabs, QStringLiteral("kitchen"));
    QCOMPARE(navigation.slideDirection(), 1);
    navigation.selectSubPage(tabs, QStringLiteral("lounge"));
    QCOMPARE(navigation.slideDirection(), -1);
    navigation.selectSubPage(tabs, QStringLiteral("roof"));
    QCOMPARE(navigation.slideDirection(), 0);
}

void TestDashboardNavigation::choosesTheInactivityPage_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("pageId");
    QTest::addColumn<std::optional<QString>>("expected");
    // When return-after-inactivity is disabled there is no target, whatever page is set.
    QTest::newRow("disabled") << false << QStringLiteral("kitchen") << std::optional<QString>();
    // A plain sub-page is kept as the target. Every other row, whether a panel, a panel without
    // sub-pages, a popup, an unknown id or an empty id, falls back to "lounge", the default start
    // page.
    QTest::newRow("a sub-page") << true << QStringLiteral("kitchen") << std::optional<QString>(QStringLiteral("kitchen"));
    QTest::newRow("a panel") << true << QStringLiteral("home") << std::optional<QString>(QStringLiteral("lounge"));
    QTest::newRow("a panel without sub-pages")
        << true << QStringLiteral("roof") << std::optional<QString>(QStringLiteral("lounge"));
    QTest::newRow("a popup page") << true << QStringLiteral("scenes") << std::optional<QString>(QStringLiteral("lounge"));
    QTest::newRow("unknown") << true << QStringLiteral("attic") << std::optional<QString>(QStringLiteral("lounge"));
    QTest::newRow("none chosen") << true << QString() << std::optional<QString>(QStringLiteral("lounge"));
}

void TestDashboardNavigation::choosesTheInactivityPage()
{
    QFETCH(bool, enabled);
    QFETCH(QString, pageId);
    QFETCH(std::optional<QString>, expected);
    AppUser user;
    user.inactivityEnabled = enabled;
    user.inactivityPageId = pageId;
    QCOMPARE(DashboardNavigation::inactivityTargetPageId(villa(), user), expected);
    // Without a user there is never a target, whatever the row says.
    QCOMPARE(DashboardNavigation::inactivityTargetPageId(villa(), std::nullopt), std::nullopt);
}

void TestDashboardNavigation::findsAdjacentPages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("delta");
    QTest::addColumn<std::optional<QString>>("expected");
    // adjacentPageId moves delta places in the list. "a" at index 0 plus 1 gives "b"; "c" at index
    // 2 plus 1 would be index 3, past the end, so the result is nullopt. An id not in the list
    // also gives nullopt.
    QTest::newRow("next") << QStringLiteral("a") << 1 << std::optional<QString>(QStringLiteral("b"));
    QTest::newRow("previous") << QStringLiteral("c") << -1 << std::optional<QString>(QStringLiteral("b"));
    QTest::newRow("past the end") << QStringLiteral("c") << 1 << std::optional<QString>();
    QTest::newRow("before the start") << QStringLiteral("a") << -1 << std::optional<QString>();
    QTest::newRow("not in the list") << QStringLiteral("x") << 1 << std::optional<QString>();
}

void TestDashboardNavigation::findsAdjacentPages()
{
    QFETCH(QString, id);
    QFETCH(int, delta);
    QFETCH(std::optional<QString>, expected);
    const QStringList pages{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QCOMPARE(DashboardNavigation::adjacentPageId(pages, id, delta), expected);
}

// QTEST_GUILESS_MAIN is enough here because no widget is created.
QTEST_GUILESS_MAIN(TestDashboardNavigation)
#include "tst_dashboard_navigation.moc"
