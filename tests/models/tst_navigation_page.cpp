/*
 * Tests how a navigation page entry is read. It covers the popup flag and size, the tab label font
 * size, the font family and weight, and the page's share of the project's objects. Number keys are
 * truncated toward zero and then clamped, and font choices come from words found in fontType.
 * fromJson takes the page's objects from the list it is given, and withObjects returns a copy with
 * another list.
 */
#include "models/navigation_page.h"

#include "models/json_literal.h"

#include <QTest>

using namespace tamsorel;

class TestNavigationPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void popupSizeAndFlag_data();
    void popupSizeAndFlag();
    void tabLabelSize_data();
    void tabLabelSize();
    void tabLabelStyle_data();
    void tabLabelStyle();
    void takesItsObjectsFromTheProject();
};

void TestNavigationPage::popupSizeAndFlag_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<int>("size");
    // With no keys a page is not a popup, and its size defaults to 70 percent.
    QTest::newRow("defaults") << QByteArray("{}") << false << 70;
    // Popup sizes are clamped to 30..100, so 10 becomes 30 and 250 becomes 100.
    QTest::newRow("too small") << QByteArray(R"({"isPopup": true, "popupSizePercent": 10})") << true << 30;
    QTest::newRow("too large") << QByteArray(R"({"isPopup": true, "popupSizePercent": 250})") << true << 100;
    // 55.9 becomes 55 by truncation, and that value already lies inside the range.
    QTest::newRow("real truncated") << QByteArray(R"({"popupSizePercent": 55.9})") << false << 55;
    // Only the JSON boolean true makes a popup. Text "true" and the number 1 do not.
    QTest::newRow("text true is no popup") << QByteArray(R"({"isPopup": "true"})") << false << 70;
    QTest::newRow("one is no popup") << QByteArray(R"({"isPopup": 1})") << false << 70;
}

void TestNavigationPage::popupSizeAndFlag()
{
    QFETCH(QByteArray, entry);
    const NavigationPage page = NavigationPage::fromJson(jsonObject(entry.constData()), {});
    QTEST(page.isPopup(), "popup");
    QTEST(page.popupSizePercent(), "size");
}

void TestNavigationPage::tabLabelSize_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<std::optional<int>>("fontSize");
    QTest::addColumn<int>("labelSize");
    // fontSize keeps the value as read, truncated but not clamped. navigationFontSize clamps it to
    // 10..32 and uses 16 when it is missing, so 40 gives 32 and 4 gives 10.
    QTest::newRow("none") << QByteArray("{}") << std::optional<int>() << 16;
    QTest::newRow("real truncated") << QByteArray(R"({"fontSize": 14.7})") << std::optional<int>(14) << 14;
    QTest::newRow("too large") << QByteArray(R"({"fontSize": 40})") << std::optional<int>(40) << 32;
    QTest::newRow("too small") << QByteArray(R"({"fontSize": 4})") << std::optional<int>(4) << 10;
}

void TestNavigationPage::tabLabelSize()
{
    QFETCH(QByteArray, entry);
    const NavigationPage page = NavigationPage::fromJson(jsonObject(entry.constData()), {});
    QTEST(page.fontSize(), "fontSize");
    QTEST(page.navigationFontSize(), "labelSize");
}

void TestNavigationPage::tabLabelStyle_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::newRow("none") << QByteArray("{}") << "Arial" << 600;
    // fontType is searched without regard to case. "bold" gives weight 800, otherwise the weight
    // is 600. The family is Verdana, else Georgia, else Arial.
    QTest::newRow("verdana bold") << QByteArray(R"({"fontType": "Verdana-Bold"})") << "Verdana" << 800;
    QTest::newRow("georgia") << QByteArray(R"({"fontType": "GEORGIA regular"})") << "Georgia" << 600;
    // Verdana is checked before Georgia, so a name containing both words gives Verdana.
    QTest::newRow("verdana wins over georgia") << QByteArray(R"({"fontType": "georgia verdana"})") << "Verdana" << 600;
    QTest::newRow("unknown bold") << QByteArray(R"({"fontType": "Helvetica BOLD"})") << "Arial" << 800;
}

void TestNavigationPage::tabLabelStyle()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, family);
    QFETCH(int, weight);
    const NavigationPage page = NavigationPage::fromJson(jsonObject(entry.constData()), {});
    QCOMPARE(page.navigationFontStyle(), (NavigationFontStyle{family, weight}));
}

void TestNavigationPage::takesItsObjectsFromTheProject()
{
    const QList<SmartObject> objects = {
        SmartObject::fromJson(jsonObject(R"({"id": "a", "pageId": "p1"})")),
        SmartObject::fromJson(jsonObject(R"({"id": "b", "pageId": "p2"})")),
        SmartObject::fromJson(jsonObject(R"({"id": "c", "pageId": "p1"})")),
    };
    // Objects are picked when their pageId matches the page id, in list order, so a and c are kept
    // and b is not.
    const NavigationPage page = NavigationPage::fromJson(jsonObject(R"({"id": "p1", "parentPageId": ""})"), objects);
    QCOMPARE(page.objects().size(), 2);
    QCOMPARE(page.objects().at(0).id(), QStringLiteral("a"));
    QCOMPARE(page.objects().at(1).id(), QStringLiteral("c"));
    // An empty parent id makes a top-level page.
    QVERIFY(!page.isSubPage());

    // withObjects leaves the source page unchanged, as the last check shows.
    const NavigationPage filtered = page.withObjects({objects.at(2)});
    QCOMPARE(filtered.objects().size(), 1);
    QCOMPARE(filtered.id(), QStringLiteral("p1"));
    QCOMPARE(page.objects().size(), 2);
}

QTEST_GUILESS_MAIN(TestNavigationPage)
#include "tst_navigation_page.moc"
