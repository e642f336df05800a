/*
 * Data-driven Qt tests for the colour helpers: HSV in percent to RGB in percent and in bytes, byte
 * RGB back to hue and saturation, and a point on a colour wheel to hue and saturation. Each *_data
 * slot builds a table of named rows, and QtTest runs the matching slot once per row, fetching
 * columns by name, so names and types must agree between the two slots.
 */
#include "services/actions/color_conversions.h"

#include <QTest>

using namespace tamsorel;

class TestColorConversions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hsvToPercent_data();
    void hsvToPercent();
    void hsvToBytes_data();
    void hsvToBytes();
    void bytesToHsv_data();
    void bytesToHsv();
    void wheelPoint_data();
    void wheelPoint();
};

void TestColorConversions::hsvToPercent_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<double>>("rgb");
    QTest::newRow("red") << 0.0 << 100.0 << 100.0 << QList<double>{100, 0, 0};
    QTest::newRow("pale green") << 120.0 << 50.0 << 100.0 << QList<double>{50, 100, 50};
    QTest::newRow("orange") << 30.0 << 100.0 << 100.0 << QList<double>{100, 50, 0};
    QTest::newRow("hue 360 is red again") << 360.0 << 100.0 << 100.0 << QList<double>{100, 0, 0};
    // Hue wraps modulo 360: −120 becomes 240, the blue sector, and in the next row 780 − 720 = 60
    // gives yellow, full red and green.
    QTest::newRow("negative hue wraps") << -120.0 << 100.0 << 100.0 << QList<double>{0, 0, 100};
    QTest::newRow("several turns wrap") << 780.0 << 100.0 << 100.0 << QList<double>{100, 100, 0};
    QTest::newRow("no saturation is grey") << 200.0 << 0.0 << 50.0 << QList<double>{50, 50, 50};
    QTest::newRow("black") << 77.0 << 80.0 << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("white") << 0.0 << 0.0 << 100.0 << QList<double>{100, 100, 100};
    // Worked case: blue is the value, 63; red is 63 × (1 − 0.37) = 39.69 → 40; at 200° green sits
    // two thirds of the chroma 0.2331 above red, 39.69 + 15.54 = 55.23 → 55.
    QTest::newRow("rounds each channel") << 200.0 << 37.0 << 63.0 << QList<double>{40, 55, 63};
    QTest::newRow("clamps saturation and value") << 0.0 << 150.0 << 130.0 << QList<double>{100, 0, 0};
    QTest::newRow("negative value is black") << 0.0 << 100.0 << -5.0 << QList<double>{0, 0, 0};
    QTest::newRow("not a number is black") << qQNaN() << 100.0 << qQNaN() << QList<double>{0, 0, 0};
}

void TestColorConversions::hsvToPercent()
{
    QFETCH(double, hue);
    QFETCH(double, saturation);
    QFETCH(double, value);
    QFETCH(QList<double>, rgb);
    // Whole Rgb100 values are compared, so that type needs equality; the extra parentheses keep
    // the braced initializer's commas out of the macro arguments.
    QCOMPARE(hsvToRgb100(hue, saturation, value), (Rgb100{rgb[0], rgb[1], rgb[2]}));
}

void TestColorConversions::hsvToBytes_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::addColumn<double>("value");
    QTest::addColumn<QList<int>>("rgb");
    QTest::newRow("red") << 0.0 << 100.0 << 100.0 << QList<int>{255, 0, 0};
    QTest::newRow("white") << 0.0 << 0.0 << 100.0 << QList<int>{255, 255, 255};
    // 50 × 2.55 is a hair below 127.5 in binary floating point.
    QTest::newRow("half grey rounds down") << 0.0 << 0.0 << 50.0 << QList<int>{127, 127, 127};
    QTest::newRow("pale green") << 120.0 << 50.0 << 100.0 << QList<int>{127, 255, 127};
}

void TestColorConversions::hsvToBytes()
{
    QFETCH(double, hue);
    QFETCH(double, saturation);
    QFETCH(double, value);
    QFETCH(QList<int>, rgb);
    QCOMPARE(hsvToRgb255(hue, saturation, value), (Rgb255{rgb[0], rgb[1], rgb[2]}));
}

void TestColorConversions::bytesToHsv_data()
{
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    QTest::newRow("black") << QList<int>{0, 0, 0} << 0.0 << 0.0;
    QTest::newRow("white") << QList<int>{255, 255, 255} << 0.0 << 0.0;
    QTest::newRow("grey") << QList<int>{128, 128, 128} << 0.0 << 0.0;
    QTest::newRow("red") << QList<int>{255, 0, 0} << 0.0 << 100.0;
    QTest::newRow("green") << QList<int>{0, 255, 0} << 120.0 << 100.0;
    QTest::newRow("blue") << QList<int>{0, 0, 255} << 240.0 << 100.0;
    // Red is the maximum and green is below blue, so the raw hue 60 × (0 − 128) / 255 ≈ −30.1 is
    // negative and must come back as about 329.9.
    QTest::newRow("pink wraps below zero") << QList<int>{255, 0, 128} << 360.0 - 60.0 * 128 / 255 << 100.0;
    // Saturation is (max − min) / max: (255 − 128) / 255 = 127/255, about 49.8 percent.
    QTest::newRow("half saturated") << QList<int>{255, 128, 128} << 0.0 << 100.0 * 127 / 255;
    // Channels clamp to 0..255 first, so 300, −5, 0 reads as pure red.
    QTest::newRow("out of range is clamped") << QList<int>{300, -5, 0} << 0.0 << 100.0;
}

void TestColorConversions::bytesToHsv()
{
    QFETCH(QList<int>, rgb);
    QFETCH(double, hue);
    QFETCH(double, saturation);
    const HsvColor color = rgbToHsv255(rgb[0], rgb[1], rgb[2]);
    // Hue goes through floating-point division, so it is compared within 1e-9 and the actual value
    // is printed on failure.
    QVERIFY2(qAbs(color.hue - hue) < 1e-9, qPrintable(QString::number(color.hue)));
    QVERIFY2(qAbs(color.saturation - saturation) < 1e-9, qPrintable(QString::number(color.saturation)));
}

void TestColorConversions::wheelPoint_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("saturation");
    // With a 200-pixel wheel the centre is (100, 100) and the radius 100; saturation is distance
    // over radius in percent, and hue is the angle from the positive x axis with y growing
    // downwards.
    QTest::newRow("centre") << QPointF(100, 100) << 0.0 << 0.0;
    QTest::newRow("right rim") << QPointF(200, 100) << 0.0 << 100.0;
    QTest::newRow("bottom is a quarter turn clockwise") << QPointF(100, 200) << 90.0 << 100.0;
    QTest::newRow("left") << QPointF(0, 100) << 180.0 << 100.0;
    QTest::newRow("top") << QPointF(100, 0) << 270.0 << 100.0;
    QTest::newRow("half way out") << QPointF(150, 100) << 0.0 << 50.0;
    // Here dx = dy = 300, so the angle is 45° and the distance, about 424, is capped at the
    // radius, giving 100.
    QTest::newRow("outside the circle is full saturation") << QPointF(400, 400) << 45.0 << 100.0;
}

void TestColorConversions::wheelPoint()
{
    QFETCH(QPointF, point);
    QFETCH(double, hue);
    QFETCH(double, saturation);
    const HsvColor color = wheelColorAt(point.x(), point.y(), 200);
    QVERIFY2(qAbs(color.hue - hue) < 1e-9, qPrintable(QString::number(color.hue)));
    QCOMPARE(color.saturation, saturation);
}

QTEST_GUILESS_MAIN(TestColorConversions)
#include "tst_color_conversions.moc"
