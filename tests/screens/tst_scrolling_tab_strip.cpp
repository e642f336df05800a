/*
 * Checks ScrollingTabStrip, a row of tabs that scrolls sideways under arrow buttons, the mouse
 * wheel and drags. Each test gets a fresh 300 by 62 strip with six 100-pixel tabs from init(),
 * which checks that the furthest offset is 316. Arrow clicks and tab selection scroll through a
 * named QVariantAnimation; finishAnimation() jumps it to its end so the final offset can be
 * checked at once. Wheel turns and drags set the offset directly with no animation. Mouse events
 * are built by hand so that press, move and release carry chosen global positions.
 */
#include "screens/widgets/scrolling_tab_strip.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <memory>

using namespace tamsorel;

// Six 100-pixel tabs in a 300-pixel strip: 616 pixels of content with the
// padding, so the strip scrolls from 0 to 316.
class TestScrollingTabStrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void arrowsShowWhereMoreTabsLie_data();
    void arrowsShowWhereMoreTabsLie();
    void arrowsStepBy240AndStopAtTheEnds();
    void wheelScrollsAtOnce_data();
    void wheelScrollsAtOnce();
    void wheelIsLeftAloneWhenNothingScrolls();
    void selectedTabIsCentred();
    void firstDisplayCentresTheSelectedTab();
    void newTabCountRecentres();
    void dragScrollsInsteadOfClicking();
    void tapStillClicksATab();

private:
    static QList<QWidget *> makeTabs(int count);
    QAbstractButton *arrow(const char *name) const;
    QVariantAnimation *animation() const;
    void finishAnimation() const;
    static void sendMouse(QWidget *receiver, QEvent::Type type, QPointF global, Qt::MouseButtons buttons);

    // Rebuilt by init() and destroyed by cleanup(), so no test sees another test's offset or
    // selection.
    std::unique_ptr<ScrollingTabStrip> m_strip;
};

void TestScrollingTabStrip::init()
{
    // The strip is shown and exposed before the check, so that its geometry is laid out for the
    // tests.
    m_strip = std::make_unique<ScrollingTabStrip>();
    m_strip->resize(300, 62);
    m_strip->setTabs(makeTabs(6));
    m_strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
    QCOMPARE(m_strip->maxScrollOffset(), 316.0);
}

void TestScrollingTabStrip::cleanup()
{
    m_strip.reset();
}

// The buttons have no parent here; the strip receives them through setTabs.
QList<QWidget *> TestScrollingTabStrip::makeTabs(int count)
{
    QList<QWidget *> tabs;
    for (int i = 0; i < count; ++i) {
        auto *tab = new QPushButton(QStringLiteral("Tab %1").arg(i));
        tab->setFixedWidth(100);
        tabs.append(tab);
    }
    return tabs;
}

QAbstractButton *TestScrollingTabStrip::arrow(const char *name) const
{
    return m_strip->findChild<QAbstractButton *>(QLatin1String(name));
}

QVariantAnimation *TestScrollingTabStrip::animation() const
{
    return m_strip->findChild<QVariantAnimation *>(QStringLiteral("tab-strip-scroll-animation"));
}

// It fails unless an animated scroll is running with the OutCubic curve. Setting the time to the
// duration puts the offset at the animation's end value.
void TestScrollingTabStrip::finishAnimation() const
{
    QVariantAnimation *scroll = animation();
    QVERIFY(scroll);
    QCOMPARE(scroll->state(), QAbstractAnimation::Running);
    QCOMPARE(scroll->easingCurve().type(), QEasingCurve::OutCubic);
    scroll->setCurrentTime(scroll->duration());
}

// For moves the event's own button is NoButton; buttons holds what is still pressed, so the
// release passes NoButton there.
void TestScrollingTabStrip::sendMouse(QWidget *receiver, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, receiver->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

void TestScrollingTabStrip::arrowsShowWhereMoreTabsLie_data()
{
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::newRow("at the start") << 0.0 << false << true;
    // Offsets within half a pixel of either end count as that end, so 0.4 shows no left arrow and
    // 315.6 shows no right arrow.
    QTest::newRow("within half a pixel of the start") << 0.4 << false << true;
    QTest::newRow("in the middle") << 150.0 << true << true;
    QTest::newRow("within half a pixel of the end") << 315.6 << true << false;
    QTest::newRow("at the end") << 316.0 << true << false;
}

void TestScrollingTabStrip::arrowsShowWhereMoreTabsLie()
{
    QFETCH(qreal, offset);
    QFETCH(bool, left);
    QFETCH(bool, right);
    m_strip->setScrollOffset(offset);
    QAbstractButton *leftArrow = arrow("tab-strip-scroll-left");
    QAbstractButton *rightArrow = arrow("tab-strip-scroll-right");
    QVERIFY(leftArrow && rightArrow);
    QCOMPARE(leftArrow->isVisible(), left);
    QCOMPARE(rightArrow->isVisible(), right);
    // Over the edges, the full height, 30 wide.
    QCOMPARE(leftArrow->geometry(), QRect(0, 0, 30, 62));
    // The right arrow starts 30 pixels from the right edge, at 300 - 30 = 270.
    QCOMPARE(rightArrow->geometry(), QRect(270, 0, 30, 62));
}

void TestScrollingTabStrip::arrowsStepBy240AndStopAtTheEnds()
{
    // The right arrow steps 240 with a 180 ms animation, so 0 goes to 240 and the next step is
    // clamped from 480 to 316.
    QTest::mouseClick(arrow("tab-strip-scroll-right"), Qt::LeftButton);
    QCOMPARE(animation()->duration(), 180);
    finishAnimation();
    QCOMPARE(m_strip->scrollOffset(), 240.0);

    QTest::mouseClick(arrow("tab-strip-scroll-right"), Qt::LeftButton);
    finishAnimation();
    QCOMPARE(m_strip->scrollOffset(), 316.0);
    QVERIFY(!arrow("tab-strip-scroll-right")->isVisible());

    // Going back, 316 - 240 = 76, and the next step is clamped from -164 to 0, which hides the
    // left arrow again.
    QTest::mouseClick(arrow("tab-strip-scroll-left"), Qt::LeftButton);
    finishAnimation();
    QCOMPARE(m_strip->scrollOffset(), 76.0);
    QTest::mouseClick(arrow("tab-strip-scroll-left"), Qt::LeftButton);
    finishAnimation();
    QCOMPARE(m_strip->scrollOffset(), 0.0);
    QVERIFY(!arrow("tab-strip-scroll-left")->isVisible());
}

void TestScrollingTabStrip::wheelScrollsAtOnce_data()
{
    QTest::addColumn<qreal>("start");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<qreal>("expected");
    // Turning down by one notch (-120) scrolls 120 to the right. A non-zero horizontal delta is
    // used instead of the vertical one, so (-60, -120) moves 60. Results are clamped: 50 + 240 up
    // gives 0, and 300 + 120 gives 316.
    QTest::newRow("vertical wheel turned down") << 0.0 << QPoint(0, -120) << 120.0;
    QTest::newRow("vertical wheel turned up") << 200.0 << QPoint(0, 120) << 80.0;
    QTest::newRow("horizontal delta wins") << 0.0 << QPoint(-60, -120) << 60.0;
    QTest::newRow("clamped at the start") << 50.0 << QPoint(0, 240) << 0.0;
    QTest::newRow("clamped at the end") << 300.0 << QPoint(0, -120) << 316.0;
}

void TestScrollingTabStrip::wheelScrollsAtOnce()
{
    QFETCH(qreal, start);
    QFETCH(QPoint, angleDelta);
    QFETCH(qreal, expected);
    m_strip->setScrollOffset(start);
    const QPointF at(150, 30);
    QWheelEvent wheel(at, m_strip->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_strip.get(), &wheel);
    // A wheel turn that the strip handles is accepted, so it does not pass on to the parent.
    QVERIFY(wheel.isAccepted());
    // No animation: the wheel moves the strip at once.
    QCOMPARE(m_strip->scrollOffset(), expected);
}

void TestScrollingTabStrip::wheelIsLeftAloneWhenNothingScrolls()
{
    // Two tabs take 216 pixels, less than the 300-pixel strip, so there is nothing to scroll.
    m_strip->setTabs(makeTabs(2));
    QVERIFY(!m_strip->canScroll());
    const QPointF at(150, 30);
    QWheelEvent wheel(at, m_strip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_strip.get(), &wheel);
    // The unused wheel event stays unaccepted and can pass on to whatever holds the strip.
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(m_strip->scrollOffset(), 0.0);
    QVERIFY(!arrow("tab-strip-scroll-left")->isVisible());
    QVERIFY(!arrow("tab-strip-scroll-right")->isVisible());
}

void TestScrollingTabStrip::selectedTabIsCentred()
{
    // Tab 3 spans 308..408 of the content; its middle, 358, goes to 150.
    m_strip->setSelectedIndex(3);
    // Selection scrolls with a 200 ms animation, not the 180 ms of the arrows.
    QCOMPARE(animation()->duration(), 200);
    finishAnimation();
    QCOMPARE(m_strip->scrollOffset(), 208.0);
    const QWidget *tab = m_strip->tabs().at(3);
    // The tab widgets move with the offset: tab 3 sits at x 308 - 208 = 100, and its middle at
    // 150.
    QCOMPARE(tab->x() + tab->width() / 2, 150);

    // A tab near the end is brought as far as the strip goes.
    m_strip->setSelectedIndex(5);
    finishAnimation();
    // Tab 5's middle is at 558, which would need an offset of 408, so it is clamped to 316.
    QCOMPARE(m_strip->scrollOffset(), 316.0);

    // Selecting the same tab again leaves a hand-scrolled strip alone.
    m_strip->setScrollOffset(20);
    // The index is unchanged, so no animation starts and the hand-set offset of 20 stays.
    m_strip->setSelectedIndex(5);
    QCOMPARE(animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(m_strip->scrollOffset(), 20.0);
}

void TestScrollingTabStrip::firstDisplayCentresTheSelectedTab()
{
    ScrollingTabStrip strip;
    strip.resize(300, 62);
    strip.setTabs(makeTabs(6));
    strip.setSelectedIndex(2);
    auto *scroll = strip.findChild<QVariantAnimation *>(QStringLiteral("tab-strip-scroll-animation"));
    // A strip that is not shown yet does not start the scroll when its selection is set.
    QCOMPARE(scroll->state(), QAbstractAnimation::Stopped);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // Showing the strip starts the deferred centring of the selected tab.
    QCOMPARE(scroll->state(), QAbstractAnimation::Running);
    scroll->setCurrentTime(scroll->duration());
    // Tab 2 spans 208..308 with its middle at 258, and 258 - 150 = 108.
    QCOMPARE(strip.scrollOffset(), 108.0);
}

void TestScrollingTabStrip::newTabCountRecentres()
{
    m_strip->setSelectedIndex(3);
    finishAnimation();
    m_strip->setScrollOffset(0);

    // The same number of new tabs keeps the position.
    m_strip->setTabs(makeTabs(6));
    // Same count, no animation: the hand-set offset of 0 survives.
    QCOMPARE(animation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(m_strip->scrollOffset(), 0.0);
    QCOMPARE(m_strip->tabs().size(), 6);
    // Only six push buttons remain, so the old tabs are no longer children of the strip.
    QCOMPARE(m_strip->findChildren<QPushButton *>().size(), 6);

    m_strip->setTabs(makeTabs(8));
    finishAnimation();
    // With eight tabs the selected index, still 3, is centred again at 208.
    QCOMPARE(m_strip->scrollOffset(), 208.0);
}

void TestScrollingTabStrip::dragScrollsInsteadOfClicking()
{
    auto *tab = qobject_cast<QPushButton *>(m_strip->tabs().at(1));
    QSignalSpy clicked(tab, &QAbstractButton::clicked);
    const QPointF start = tab->mapToGlobal(QPointF(50, 30));
    sendMouse(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        sendMouse(tab, QEvent::MouseMove, start - QPointF(step * 24, 0), Qt::LeftButton);
    // The offset equals the whole 120-pixel drag from the press point, so no pixels are lost
    // before the drag takes over.
    QCOMPARE(m_strip->scrollOffset(), 120.0);
    // Once dragging, the tab is no longer pressed, so the release cannot click it.
    QVERIFY(!tab->isDown());
    sendMouse(tab, QEvent::MouseButtonRelease, start - QPointF(120, 0), Qt::NoButton);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(m_strip->scrollOffset(), 120.0);

    // Dragging on the strip's own padding works too, and stops at the end.
    m_strip->setScrollOffset(0);
    const QPointF free = m_strip->mapToGlobal(QPointF(4, 30));
    sendMouse(m_strip.get(), QEvent::MouseButtonPress, free, Qt::LeftButton);
    sendMouse(m_strip.get(), QEvent::MouseMove, free - QPointF(400, 0), Qt::LeftButton);
    sendMouse(m_strip.get(), QEvent::MouseButtonRelease, free - QPointF(400, 0), Qt::NoButton);
    // A 400-pixel drag would reach 400, but it is clamped to 316.
    QCOMPARE(m_strip->scrollOffset(), 316.0);
}

void TestScrollingTabStrip::tapStillClicksATab()
{
    auto *tab = qobject_cast<QPushButton *>(m_strip->tabs().at(1));
    QSignalSpy clicked(tab, &QAbstractButton::clicked);
    // A small wobble is still a tap.
    const QPointF start = tab->mapToGlobal(QPointF(50, 30));
    sendMouse(tab, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(tab, QEvent::MouseMove, start - QPointF(3, 0), Qt::LeftButton);
    sendMouse(tab, QEvent::MouseButtonRelease, start - QPointF(3, 0), Qt::NoButton);
    // A 3-pixel wobble stays under the drag threshold, so the release still clicks and the offset
    // does not move.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(m_strip->scrollOffset(), 0.0);
}

QTEST_MAIN(TestScrollingTabStrip)
#include "tst_scrolling_tab_strip.moc"
