/*
 * Tests parseProjectColor, which reads a project colour text into a 32-bit ARGB value or returns
 * the fallback it is given. A hash followed by hex digits is accepted, and so are three or four
 * comma-separated numbers. Anything else gives the fallback.
 */
#include "models/project_color.h"

#include <QTest>

using namespace tamsorel;

class TestProjectColor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void TestProjectColor::parse_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<quint32>("color");
    // The fallback is passed back unchanged, so every refused text must return exactly this value.
    const quint32 fallback = 0x12345678;
    auto text = [](const char *value) { return std::optional<QString>(QString::fromUtf8(value)); };

    QTest::newRow("none") << std::optional<QString>() << fallback;
    QTest::newRow("empty") << text("") << fallback;
    // Six hex digits get an ff alpha in front, so #36c5ff gives 0xff36c5ff.
    QTest::newRow("six digits are opaque") << text("#36c5ff") << 0xff36c5ffu;
    QTest::newRow("same with alpha ff") << text("#FF36C5FF") << 0xff36c5ffu;
    QTest::newRow("explicit alpha") << text("#8000ff00") << 0x8000ff00u;
    // Other digit counts are read as one hex number without expansion. #fff gives 0x00000fff, and
    // #abff00ff00 keeps only its low 32 bits, 0xff00ff00.
    QTest::newRow("three digits as they stand") << text("#fff") << 0x00000fffu;
    QTest::newRow("seven digits as they stand") << text("#1234567") << 0x01234567u;
    QTest::newRow("ten digits keep the low 32 bits") << text("#abff00ff00") << 0xff00ff00u;
    QTest::newRow("hash alone") << text("#") << fallback;
    QTest::newRow("not hex") << text("#ff00zz") << fallback;
    QTest::newRow("blank inside") << text("# ff0000") << fallback;
    QTest::newRow("three numbers") << text("255,128,0") << 0xffff8000u;
    // Each part is trimmed. 10, 20 and 30 give 0a, 14 and 1e, and the fourth part 0.5 leaves the
    // alpha at ff.
    QTest::newRow("four numbers with blanks") << text(" 10 , 20 ,30 , 0.5 ") << 0xff0a141eu;
    // Each channel keeps its low eight bits: 256 gives 00, and -1 and 511 both give ff.
    QTest::newRow("low eight bits") << text("256,-1,511") << 0xff00ffffu;
    QTest::newRow("two numbers") << text("255,0") << fallback;
    QTest::newRow("empty part") << text("255,,0") << fallback;
    // The three colour parts must be whole numbers. A part of 0.5 or an empty part gives the
    // fallback.
    QTest::newRow("real part") << text("255,0.5,0") << fallback;
    QTest::newRow("a colour name") << text("red") << fallback;
}

void TestProjectColor::parse()
{
    QFETCH(std::optional<QString>, text);
    QTEST(parseProjectColor(text, 0x12345678), "color");
}

QTEST_GUILESS_MAIN(TestProjectColor)
#include "tst_project_color.moc"
