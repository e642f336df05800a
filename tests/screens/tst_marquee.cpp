/*
 * Tests the Marquee widget through its looping QVariantAnimation, which cycle() finds by object
 * name. The expected cycle length is the text's width plus a 56-pixel gap, at 45 pixels a second,
 * in whole milliseconds. The tests drive the animation's current time directly to read the row's
 * offset partway through a cycle. They also show the marquee to check that a wider text or font
 * restarts the cycle and that hiding pauses it. testFont() gives each test the same 20-pixel font,
 * so widths measured here agree with what the widget measures.
 */
#include "screens/widgets/marquee.h"

#include <QFontMetricsF>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>

using namespace tamsorel;

class TestMarquee : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cycleLastsAsLongAsTheRowAt45PixelsASecond_data();
    void cycleLastsAsLongAsTheRowAt45PixelsASecond();
    void rowMovesLeftByTextAndGap();
    void aNewWidthRestartsTheCycle();
    void pausesWhileHidden();

private:
    // Looks the animation up by object name and returns null if no child has that name, so each
    // test that dereferences it relies on the marquee having created it.
    static QVariantAnimation *cycle(Marquee &marquee);
    static QFont testFont();
};

QVariantAnimation *TestMarquee::cycle(Marquee &marquee)
{
    return marquee.findChild<QVariantAnimation *>(QStringLiteral("marquee-cycle"));
}

QFont TestMarquee::testFont()
{
    QFont font;
    font.setPixelSize(20);
    return font;
}

void TestMarquee::cycleLastsAsLongAsTheRowAt45PixelsASecond_data()
{
    QTest::addColumn<QString>("text");
    // Empty text has width 0, so the cycle covers only the gap.
    QTest::newRow("no text: the gap alone") << QString();
    QTest::newRow("a status line") << QStringLiteral("Switch 2 is down (2 unreachable) · Internet OK");
}

void TestMarquee::cycleLastsAsLongAsTheRowAt45PixelsASecond()
{
    QFETCH(QString, text);
    Marquee marquee;
    marquee.setFont(testFont());
    marquee.setText(text);
    const qreal width = QFontMetricsF(testFont()).horizontalAdvance(text);
    // Duration in milliseconds is (width + 56) / 45 * 1000, rounded; with no text that is 56 / 45
    // * 1000 = 1244.44, which rounds to 1244.
    const int expected = int(std::lround((width + 56) / 45 * 1000));
    QCOMPARE(marquee.cycleDuration(), expected);
    // The running animation must use the same duration as the getter, not just report it.
    QCOMPARE(cycle(marquee)->duration(), expected);
    if (text.isEmpty())
        QCOMPARE(expected, 1244); // 56 px at 45 px/s, in whole milliseconds
}

void TestMarquee::rowMovesLeftByTextAndGap()
{
    Marquee marquee(QStringLiteral("Internet OK"));
    marquee.setFont(testFont());
    const qreal width = QFontMetricsF(testFont()).horizontalAdvance(marquee.text());
    QVariantAnimation *animation = cycle(marquee);
    // A loop count of -1 repeats the cycle without end.
    QCOMPARE(animation->loopCount(), -1);
    QCOMPARE(marquee.offset(), 0.0);
    animation->setCurrentTime(animation->duration() / 2);
    // Halfway through, the row has moved half of text plus gap to the left; 0.5 pixel of slack
    // allows for the duration being rounded to whole milliseconds.
    QVERIFY(std::abs(marquee.offset() + (width + 56) / 2) < 0.5);
    // The end of a cycle is where the second copy started: the row starts over.
    animation->setCurrentTime(animation->duration() - 1);
    // One millisecond short of the end is 0.045 pixel short at 45 pixels a second, well inside
    // 0.1.
    QVERIFY(std::abs(marquee.offset() + (width + 56)) < 0.1);
}

void TestMarquee::aNewWidthRestartsTheCycle()
{
    Marquee marquee(QStringLiteral("Internet OK"));
    marquee.setFont(testFont());
    // The animation only runs while the widget is shown, so the test needs a real, exposed window.
    marquee.resize(120, 30);
    marquee.show();
    QVERIFY(QTest::qWaitForWindowExposed(&marquee));
    QVariantAnimation *animation = cycle(marquee);
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    const int before = marquee.cycleDuration();
    // Moving halfway first makes the later near-zero offset prove a restart rather than an
    // untouched start.
    animation->setCurrentTime(before / 2);
    QVERIFY(marquee.offset() < 0);

    marquee.setText(QStringLiteral("Internet OK · Switch 2 is down"));
    QVERIFY(marquee.cycleDuration() > before);
    QCOMPARE(animation->duration(), marquee.cycleDuration());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The restart may have advanced a little; under 50 ms and within 2 pixels of 0 (about 44 ms at
    // 45 pixels a second) both mean it began again.
    QVERIFY(animation->currentTime() < 50);
    QVERIFY(marquee.offset() > -2);

    // A larger font is a new width as well.
    const int longer = marquee.cycleDuration();
    QFont bigger = testFont();
    bigger.setPixelSize(30);
    marquee.setFont(bigger);
    // Wider glyphs make a wider row, so the cycle must grow too.
    QVERIFY(marquee.cycleDuration() > longer);
}

void TestMarquee::pausesWhileHidden()
{
    Marquee marquee(QStringLiteral("Internet OK"));
    QVariantAnimation *animation = cycle(marquee);
    // Never shown yet, so the animation is Stopped rather than Paused.
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    marquee.show();
    QVERIFY(QTest::qWaitForWindowExposed(&marquee));
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    marquee.hide();
    // Hiding pauses instead of stopping, so showing again resumes from the same point.
    QCOMPARE(animation->state(), QAbstractAnimation::Paused);
    marquee.show();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
}

QTEST_MAIN(TestMarquee)
#include "tst_marquee.moc"
