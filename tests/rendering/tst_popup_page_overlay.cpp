/*
 * Checks the popup page overlay on a dashboard: a dimming backdrop over the whole parent, a
 * centred window sized by a percentage, a 44 px title bar and the content below it. The overlay
 * follows the parent's size. The close callback runs on a backdrop tap or the close button, both
 * found by object name.
 */
#include "render_helpers.h"
#include "rendering/popup_page_overlay.h"

#include <QTest>
#include <QToolButton>

using namespace tamsorel;

class TestPopupPageOverlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void turnsPercentsIntoFractions_data();
    void turnsPercentsIntoFractions();
    void sizesTheWindow_data();
    void sizesTheWindow();
    void dimsTheBackdrop();
    void closesFromTheBackdropAndTheButton();
};

void TestPopupPageOverlay::turnsPercentsIntoFractions_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("fraction");
    // Percentages are limited to 30 through 100 and divided by 100.
    QTest::newRow("below 30") << 10 << 0.3;
    QTest::newRow("30") << 30 << 0.3;
    QTest::newRow("70") << 70 << 0.7;
    QTest::newRow("100") << 100 << 1.0;
    QTest::newRow("above 100") << 250 << 1.0;
}

void TestPopupPageOverlay::turnsPercentsIntoFractions()
{
    QFETCH(int, percent);
    QTEST(PopupPageOverlay::fractionFor(percent), "fraction");
}

void TestPopupPageOverlay::sizesTheWindow_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("window");
    QTest::newRow("whole area") << 100 << QRect(0, 0, 1000, 600);
    // 30 % of 1000 by 600 is 300 by 180, centred at (1000 - 300) / 2 = 350 and (600 - 180) / 2 =
    // 210.
    QTest::newRow("smallest") << 30 << QRect(350, 210, 300, 180);
}

void TestPopupPageOverlay::sizesTheWindow()
{
    QFETCH(int, percent);
    QWidget dashboard;
    dashboard.resize(1000, 600);
    auto *content = new QWidget;
    auto *overlay = new PopupPageOverlay(QStringLiteral("Lights"), percent, [] { }, content, &dashboard);
    QCOMPARE(overlay->geometry(), dashboard.rect());
    auto *window = dashboard.findChild<QWidget *>(QStringLiteral("popup-page-window"));
    QVERIFY(window);
    QTEST(window->geometry(), "window");
    // The content sits under the 44 px title bar and fills the rest of the window.
    QCOMPARE(content->geometry(), QRect(0, 44, window->width(), window->height() - 44));
    // It follows the dashboard's size.
    dashboard.show();
    dashboard.resize(500, 300);
    // The resize happens after show, so QTRY waits for the overlay to catch up.
    QTRY_COMPARE(overlay->geometry(), dashboard.rect());
}

void TestPopupPageOverlay::dimsTheBackdrop()
{
    QWidget dashboard;
    dashboard.resize(400, 300);
    new PopupPageOverlay(QStringLiteral("Lights"), 50, [] { }, new QWidget, &dashboard);
    const QImage image = renderWidget(dashboard, Qt::white);
    // Black at 54 % over white.
    QVERIFY(colorsClose(image.pixelColor(5, 5), QColor(117, 117, 117), 2));
    // The title bar and the window below it.
    QVERIFY(colorsClose(image.pixelColor(200, 75 + 20), QColor::fromRgb(0x1F1F1F), 2));
    QVERIFY(colorsClose(image.pixelColor(200, 75 + 100), QColor::fromRgb(0x2B2B2B), 2));
}

void TestPopupPageOverlay::closesFromTheBackdropAndTheButton()
{
    QWidget dashboard;
    dashboard.resize(800, 600);
    int closed = 0;
    new PopupPageOverlay(QStringLiteral("A title long enough to need cutting off at the end of the bar"), 50,
        [&] { ++closed; }, new QWidget, &dashboard);
    dashboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
    auto *backdrop = dashboard.findChild<QWidget *>(QStringLiteral("popup-page-backdrop"));
    auto *close = dashboard.findChild<QToolButton *>(QStringLiteral("popup-page-close"));
    QVERIFY(backdrop && close);
    // The point 10,10 lies on the backdrop, outside the centred window.
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(closed, 1);
    // A tap inside the window does not close it.
    QTest::mouseClick(&dashboard, Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(closed, 1);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closed, 2);
}

QTEST_MAIN(TestPopupPageOverlay)
#include "tst_popup_page_overlay.moc"
