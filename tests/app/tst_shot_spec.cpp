/*
 * Table-driven checks of ShotSpec::parse, which turns "path|WIDTHxHEIGHT@SCALE|DELAY" into an
 * optional spec, and of fromEnvironment, which reads TAMSOREL_SHOT. A missing, empty or
 * non-numeric delay falls back to 8 s, fields after the delay are ignored, and the size field is
 * trimmed. Once the size field has the right shape, parse returns a spec even when the scale is
 * NaN or 0, leaving the refusal to whoever uses the spec.
 */
#include "screenshot.h"

#include <QTest>

#include <limits>

using tamsorel::ShotSpec;

class TestShotSpec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void readsTheEnvironmentVariable();
};

void TestShotSpec::parse_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("delaySeconds");

    // Rows with active false expect no spec, and their remaining columns are zeros that parse()
    // never reads.
    QTest::newRow("path and size: default delay") << "/tmp/a.png|800x480@2" << true << "/tmp/a.png" << 800.0 << 480.0 << 2.0 << 8;
    QTest::newRow("third field 3") << "/tmp/a.png|800x480@2|3" << true << "/tmp/a.png" << 800.0 << 480.0 << 2.0 << 3;
    QTest::newRow("third field not a number") << "/tmp/a.png|800x480@2|soon" << true << "/tmp/a.png" << 800.0 << 480.0 << 2.0 << 8;
    QTest::newRow("empty third field") << "/tmp/a.png|800x480@2|" << true << "/tmp/a.png" << 800.0 << 480.0 << 2.0 << 8;
    QTest::newRow("size field trimmed") << "shot.png| 1920x1080@1.5 |0" << true << "shot.png" << 1920.0 << 1080.0 << 1.5 << 0;
    QTest::newRow("further fields ignored") << "s.png|10x20@1|2|extra" << true << "s.png" << 10.0 << 20.0 << 1.0 << 2;
    // Without an @scale part the size field does not match, so there is no spec at all.
    QTest::newRow("size without scale") << "/tmp/a.png|800x480" << false << "" << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("path alone") << "/tmp/a.png" << false << "" << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("empty") << "" << false << "" << 0.0 << 0.0 << 0.0 << 0;
    QTest::newRow("size and path swapped") << "800x480@2|/tmp/a.png" << false << "" << 0.0 << 0.0 << 0.0 << 0;
    // A minus sign in the width stops the size field from matching.
    QTest::newRow("negative size") << "a.png|-800x480@2" << false << "" << 0.0 << 0.0 << 0.0 << 0;
    // The size field has the form of a request: a request it is, one that fails.
    QTest::newRow("scale that is no number") << "a.png|800x480@1.2.3" << true << "a.png" << 800.0 << 480.0
                                             << std::numeric_limits<double>::quiet_NaN() << 8;
    QTest::newRow("zero scale") << "a.png|800x480@0|1" << true << "a.png" << 800.0 << 480.0 << 0.0 << 1;
}

void TestShotSpec::parse()
{
    QFETCH(QString, value);
    QFETCH(bool, active);
    const auto spec = ShotSpec::parse(value);
    QCOMPARE(spec.has_value(), active);
    if (!active)
        return;
    QTEST(spec->path, "path");
    QTEST(spec->width, "width");
    QTEST(spec->height, "height");
    QTEST(spec->scale, "scale");
    // delay is a std::chrono duration in seconds; its count is narrowed to int to match the
    // column.
    QTEST(int(spec->delay.count()), "delaySeconds");
}

void TestShotSpec::readsTheEnvironmentVariable()
{
    QProcessEnvironment environment;
    // An empty QProcessEnvironment has no TAMSOREL_SHOT, so the result does not depend on the test
    // process's own environment.
    QVERIFY(!ShotSpec::fromEnvironment(environment));
    environment.insert(QStringLiteral("TAMSOREL_SHOT"), QStringLiteral("/tmp/x.png|100x50@1|1"));
    const auto spec = ShotSpec::fromEnvironment(environment);
    QVERIFY(spec);
    QCOMPARE(spec->path, QStringLiteral("/tmp/x.png"));
    QCOMPARE(spec->delay, std::chrono::seconds(1));
}

QTEST_GUILESS_MAIN(TestShotSpec)
#include "tst_shot_spec.moc"
