/*
 * Checks how clipart is decoded from data URLs, how an object's fields pick the image id to show,
 * and how fit, alignment, rotation and mirroring are read and applied. A ClipartResolver is built
 * from a list of id and data-URL entries. Its resolveWidget looks an id up, decodes it on first
 * use and returns an optional ClipartDrawing, which the tests paint into small transparent images
 * and sample pixel by pixel. resolveObjectImageId and ObjectImageStyle::of work on a SmartObject
 * alone, and ObjectImageStyle::apply wraps a drawing before it is painted.
 */
#include "rendering/clipart_resolver.h"
#include "rendering/object_image_choice.h"
#include "rendering/object_image_style.h"
#include "test_objects.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tamsorel;

namespace {

// A 10x10 solid red SVG; painted with Stretch into any box, its centre pixel is pure red, which
// the decoding rows look for.
const QByteArray kRedSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)";

// Builds a clipart entry through the same fromJson path as real data, with only id and dataUrl
// set.
ClipartImage clipart(const QString &id, const QString &dataUrl)
{
    return ClipartImage::fromJson(QJsonObject{{"id", id}, {"dataUrl", dataUrl}});
}

// Encodes a 4x4 opaque green image as PNG in memory and wraps the bytes as a base64 data URL,
// giving a raster case beside the SVG ones.
QString pngDataUrl()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(QColor(0, 200, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Paints into a 20x20 transparent image and reads the middle pixel. Anything the drawing leaves
// unpainted reads back as transparent, not as the expected colour.
QColor centreColorOf(const ClipartDrawing &drawing)
{
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    drawing.paint(painter, QRectF(0, 0, 20, 20));
    painter.end();
    return target.pixelColor(10, 10);
}

} // namespace

class TestClipartResolver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesDataUrls_data();
    void decodesDataUrls();
    void decodesEachIdOnce();
    void choosesObjectImages_data();
    void choosesObjectImages();
    void readsImageStyles_data();
    void readsImageStyles();
    void mirrorsAboutTheCentre();
    void fitsPictures_data();
    void fitsPictures();
};

void TestClipartResolver::decodesDataUrls_data()
{
    QTest::addColumn<QString>("dataUrl");
    QTest::addColumn<QColor>("centre"); // invalid: draws nothing
    // The same SVG arrives three ways: base64, fully percent-encoded, and raw text with only #
    // escaped as %23.
    QTest::newRow("svg in base64") << QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(kRedSquare.toBase64())
                                   << QColor(Qt::red);
    QTest::newRow("svg percent-encoded")
        << QStringLiteral("data:image/svg+xml,") + QString::fromLatin1(kRedSquare.toPercentEncoding()) << QColor(Qt::red);
    QTest::newRow("svg plain text with a few escapes")
        << QStringLiteral("data:image/svg+xml;utf8,") + QString::fromLatin1(kRedSquare).replace("#", "%23")
        << QColor(Qt::red);
    QTest::newRow("png in base64") << pngDataUrl() << QColor(0, 200, 0);
    // Every row from here fails to resolve. The causes are a media type that is not an image,
    // base64 that will not decode or decodes to no image, an SVG cut short, no comma before the
    // payload, and an address that is not a data URL.
    QTest::newRow("unknown media type without base64") << QStringLiteral("data:text/plain,hello") << QColor();
    QTest::newRow("broken base64") << QStringLiteral("data:image/png;base64,@@@@") << QColor();
    QTest::newRow("base64 that is no image") << QStringLiteral("data:image/png;base64,aGVsbG8=") << QColor();
    QTest::newRow("svg that does not parse") << QStringLiteral("data:image/svg+xml,<svg") << QColor();
    QTest::newRow("no comma") << QStringLiteral("data:image/svg+xml;base64") << QColor();
    QTest::newRow("not inline") << QStringLiteral("https://example.com/a.svg") << QColor();
}

void TestClipartResolver::decodesDataUrls()
{
    QFETCH(QString, dataUrl);
    QFETCH(QColor, centre);
    // Each row gets its own resolver with the single entry c1. Stretch makes the picture fill the
    // whole 20x20 target, so the sampled centre is the picture's centre.
    const ClipartResolver resolver({clipart(QStringLiteral("c1"), dataUrl)});
    const auto drawing = resolver.resolveWidget(QStringLiteral("c1"), ImageFit::Stretch);
    // A valid expected colour means a drawing must exist and an invalid one means none; the colour
    // is only compared when there is something to paint.
    QCOMPARE(drawing.has_value(), centre.isValid());
    if (drawing)
        QCOMPARE(centreColorOf(*drawing), centre);
}

void TestClipartResolver::decodesEachIdOnce()
{
    const ClipartResolver resolver({
        clipart(QStringLiteral("svg"), QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(kRedSquare.toBase64())),
        clipart(QStringLiteral("bad"), QStringLiteral("data:image/png;base64,aGVsbG8=")),
    });
    // A null id, an empty id and an id not in the list are all refused before any decoding, so the
    // counter is still 0.
    QVERIFY(!resolver.resolveWidget(std::nullopt, ImageFit::Contain));
    QVERIFY(!resolver.resolveWidget(QString(), ImageFit::Contain));
    QVERIFY(!resolver.resolveWidget(QStringLiteral("missing"), ImageFit::Contain));
    QCOMPARE(resolver.decodeCount(), 0);
    // Three rounds ask for each id again, yet the good entry and the failing one are each decoded
    // once, for a count of 2. A failed decode is remembered as well as a good one.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(resolver.resolveWidget(QStringLiteral("svg"), ImageFit::Contain));
        QVERIFY(!resolver.resolveWidget(QStringLiteral("bad"), ImageFit::Contain));
    }
    QCOMPARE(resolver.decodeCount(), 2);
    // Drawing the same size twice rasterises once: the same pixels come back.
    const auto picture = resolver.picture(QStringLiteral("svg"));
    QCOMPARE(picture->imageAt(QSize(8, 8)).constBits(), picture->imageAt(QSize(8, 8)).constBits());
}

void TestClipartResolver::choosesObjectImages_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QString>("expected"); // "<none>" for none
    // Every row built by the lambda carries all three of on, off and dim, so only type and value
    // decide between them.
    const QByteArray images = R"("onImageId":"on","offImageId":"off","dimImageId":"dim")";
    const auto object = [&](const char *fields) { return "{" + QByteArray(fields) + "," + images + "}"; };

    // For dimmers, 100 and above is on (250 is clamped first), and 0 or no value is off. A value
    // in between is dim, or on when there is no dim image.
    QTest::newRow("dimmer at 100") << object(R"("type":"dimmer-light","displayValue":100)") << "on";
    QTest::newRow("dimmer at 40") << object(R"("type":"dimmer-light","displayValue":40)") << "dim";
    QTest::newRow("dimmer at 0") << object(R"("type":"dimmer-light","displayValue":0)") << "off";
    QTest::newRow("dimmer without value") << object(R"("type":"dimmer-light")") << "off";
    QTest::newRow("dimmer above 100 is clamped") << object(R"("type":"dimmer-light","displayValue":250)") << "on";
    QTest::newRow("dimmer at 40 without dim image")
        << QByteArray(R"({"type":"dimmer-light","displayValue":40,"onImageId":"on","offImageId":"off"})") << "on";
    // The split differs by type: a fan is dim at 30 but on at 60, and a shutter is dim at 50 and
    // on at 100.
    QTest::newRow("fan at 30") << object(R"("type":"ceiling-fan","displayValue":30)") << "dim";
    QTest::newRow("fan at 60") << object(R"("type":"ceiling-fan","displayValue":60)") << "on";
    QTest::newRow("shutter at 50") << object(R"("type":"roller-shutter","displayValue":50)") << "dim";
    QTest::newRow("shutter at 100") << object(R"("type":"roller-shutter","displayValue":100)") << "on";
    // A switch that is on walks down on, dim, off and takes the first image it has; with no images
    // at all there is no id.
    QTest::newRow("switch on") << object(R"("type":"switch","displayValue":1)") << "on";
    QTest::newRow("switch on without on image falls to dim")
        << QByteArray(R"({"type":"switch","displayValue":1,"offImageId":"off","dimImageId":"dim"})") << "dim";
    QTest::newRow("switch on with only an off image")
        << QByteArray(R"({"type":"switch","displayValue":1,"offImageId":"off"})") << "off";
    QTest::newRow("switch off without images") << QByteArray(R"({"type":"switch"})") << "<none>";
    // A non-empty customImageId beats every state image; an empty one is treated as absent.
    QTest::newRow("custom image wins") << object(R"("type":"switch","customImageId":"custom","displayValue":1)")
                                       << "custom";
    QTest::newRow("empty custom image does not win") << object(R"("type":"switch","customImageId":"","displayValue":1)")
                                                     << "on";
    // A picture ignores the value and returns the first id field present even when it is empty, so
    // the empty customImageId wins over on here.
    QTest::newRow("picture takes the first present id, even empty")
        << QByteArray(R"({"type":"picture","customImageId":"","onImageId":"on"})") << "";
    QTest::newRow("picture falls through to the dim image") << QByteArray(R"({"type":"picture","dimImageId":"dim"})")
                                                            << "dim";
    // A curtain-style shutter with no dim image gets the built-in default:curtain id rather than
    // on; once a dim image exists it is used.
    QTest::newRow("curtain without dim image")
        << QByteArray(R"({"type":"roller-shutter","shutterVisualType":"curtain","onImageId":"on","displayValue":50})")
        << "default:curtain";
    QTest::newRow("curtain with dim image") << object(R"("type":"roller-shutter","shutterVisualType":"curtain","displayValue":50)")
                                            << "dim";
    // At value 60 the state with threshold 50 is the active one, not the one at 0, so its s50
    // image is used ahead of the value-based choice.
    QTest::newRow("state action takes the active state's image")
        << QByteArray(R"({"type":"state-action","displayValue":60,"offImageId":"off","feedbackStates":[{"threshold":0,"imageId":"s0"},{"threshold":50,"imageId":"s50"}]})")
        << "s50";
    // This row and the next two fall back to the value-based pick: an active state with an empty
    // image, Text state-action mode, and a value sourced from a system object.
    QTest::newRow("state action state without image falls back to the value")
        << QByteArray(R"({"type":"state-action","displayValue":60,"onImageId":"on","feedbackStates":[{"threshold":0,"imageId":""}]})")
        << "on";
    QTest::newRow("state action in text mode ignores state images")
        << QByteArray(R"({"type":"state-action","stateActionType":"Text","displayValue":60,"onImageId":"on","feedbackStates":[{"threshold":0,"imageId":"s0"}]})")
        << "on";
    QTest::newRow("system value state action ignores state images")
        << QByteArray(R"({"type":"state-action","systemObjectSourceId":"solar-sunset","displayValue":60,"onImageId":"on","feedbackStates":[{"threshold":0,"imageId":"s0"}]})")
        << "on";
}

void TestClipartResolver::choosesObjectImages()
{
    QFETCH(QByteArray, object);
    QFETCH(QString, expected);
    const auto id = resolveObjectImageId(objectFromJson(object.constData()));
    QCOMPARE(id.value_or(QStringLiteral("<none>")), expected);
}

void TestClipartResolver::readsImageStyles_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    const int centre = int(Qt::AlignCenter);
    QTest::newRow("defaults") << QByteArray(R"({"type":"switch"})") << int(ImageFit::Contain) << centre << 0.0 << false
                              << false;
    QTest::newRow("stretch") << QByteArray(R"({"imageFitting":"Stretch"})") << int(ImageFit::Stretch) << centre << 0.0
                             << false << false;
    QTest::newRow("cover") << QByteArray(R"({"imageFitting":"Cover"})") << int(ImageFit::Cover) << centre << 0.0 << false
                           << false;
    // Native keeps the picture's own size and pins it top-left; Center gives the same Native fit
    // but with centred alignment.
    QTest::newRow("native is top-left") << QByteArray(R"({"imageFitting":"Native"})") << int(ImageFit::Native)
                                        << int(Qt::AlignLeft | Qt::AlignTop) << 0.0 << false << false;
    QTest::newRow("center is natural size, centred") << QByteArray(R"({"imageFitting":"Center"})")
                                                     << int(ImageFit::Native) << centre << 0.0 << false << false;
    // Rotation is read from a number, or from text with surrounding spaces trimmed; text that is
    // no number leaves 0.
    QTest::newRow("rotation as number") << QByteArray(R"({"rotation":90})") << int(ImageFit::Contain) << centre << 90.0
                                        << false << false;
    QTest::newRow("rotation as text") << QByteArray(R"({"rotation":" 45.5 "})") << int(ImageFit::Contain) << centre
                                      << 45.5 << false << false;
    QTest::newRow("rotation unreadable") << QByteArray(R"({"rotation":"quarter"})") << int(ImageFit::Contain) << centre
                                         << 0.0 << false << false;
    // Mirror is read only from text. Both sets both flags, Vertical sets only mirrorY, and a JSON
    // true counts as unset.
    QTest::newRow("mirror both") << QByteArray(R"({"mirror":"Both"})") << int(ImageFit::Contain) << centre << 0.0
                                 << true << true;
    QTest::newRow("mirror vertical") << QByteArray(R"({"mirror":"Vertical"})") << int(ImageFit::Contain) << centre
                                     << 0.0 << false << true;
    QTest::newRow("mirror not text") << QByteArray(R"({"mirror":true})") << int(ImageFit::Contain) << centre << 0.0
                                     << false << false;
}

void TestClipartResolver::readsImageStyles()
{
    QFETCH(QByteArray, object);
    const ObjectImageStyle style = ObjectImageStyle::of(objectFromJson(object.constData()));
    QTEST(int(style.fit), "fit");
    QTEST(int(style.alignment), "alignment");
    QTEST(style.rotation, "rotation");
    QTEST(style.mirrorX, "mirrorX");
    QTEST(style.mirrorY, "mirrorY");
}

void TestClipartResolver::mirrorsAboutTheCentre()
{
    // Left half red, right half blue; mirrored horizontally they swap.
    const QByteArray halves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="10" height="20" fill="#ff0000"/><rect x="10" width="10" height="20" fill="#0000ff"/></svg>)";
    // Stretch fills the 20x20 target exactly, so each colour covers ten columns and samples at x 3
    // and 16 sit well inside one half.
    const ClipartResolver resolver({clipart(QStringLiteral("h"), QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(halves.toBase64()))});
    ObjectImageStyle style;
    style.mirrorX = true;
    // apply wraps the resolved drawing with the style's transform; the style is a plain value that
    // is changed and reused for the second case.
    const ClipartDrawing drawing = style.apply(*resolver.resolveWidget(QStringLiteral("h"), ImageFit::Stretch));
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    drawing.paint(painter, QRectF(0, 0, 20, 20));
    painter.end();
    QCOMPARE(target.pixelColor(3, 10), QColor(Qt::blue));
    QCOMPARE(target.pixelColor(16, 10), QColor(Qt::red));

    // A quarter turn clockwise puts the left (red) half at the top.
    style.mirrorX = false;
    style.rotation = 90;
    const ClipartDrawing turned = style.apply(*resolver.resolveWidget(QStringLiteral("h"), ImageFit::Stretch));
    // The same target is cleared and painted by a second painter, since the first one has been
    // ended.
    target.fill(Qt::transparent);
    QPainter turnedPainter(&target);
    turned.paint(turnedPainter, QRectF(0, 0, 20, 20));
    turnedPainter.end();
    // Samples at y 3 and 16 test the top and bottom halves, both on the vertical centre line.
    QCOMPARE(target.pixelColor(10, 3), QColor(Qt::red));
    QCOMPARE(target.pixelColor(10, 16), QColor(Qt::blue));
}

void TestClipartResolver::fitsPictures_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRectF>("expected");
    // A 10x10 picture in a 40x20 box.
    QTest::newRow("contain") << int(ImageFit::Contain) << int(Qt::AlignCenter) << QRectF(10, 0, 20, 20);
    QTest::newRow("cover") << int(ImageFit::Cover) << int(Qt::AlignCenter) << QRectF(0, -10, 40, 40);
    QTest::newRow("stretch") << int(ImageFit::Stretch) << int(Qt::AlignCenter) << QRectF(0, 0, 40, 20);
    // Native keeps 10x10: centred it sits at (40-10)/2 = 15 and (20-10)/2 = 5, and top-left it
    // sits at the origin.
    QTest::newRow("native centred") << int(ImageFit::Native) << int(Qt::AlignCenter) << QRectF(15, 5, 10, 10);
    QTest::newRow("native top-left") << int(ImageFit::Native) << int(Qt::AlignLeft | Qt::AlignTop)
                                     << QRectF(0, 0, 10, 10);
}

void TestClipartResolver::fitsPictures()
{
    QFETCH(int, fit);
    QFETCH(int, alignment);
    // Only targetRect is checked, the rectangle the picture would fill inside the 40x20 box, so
    // nothing is painted here.
    const ClipartResolver resolver({clipart(QStringLiteral("s"), QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(kRedSquare.toBase64()))});
    const auto drawing = resolver.resolveWidget(QStringLiteral("s"), ImageFit(fit), Qt::Alignment(alignment));
    QTEST(drawing->targetRect(QRectF(0, 0, 40, 20)), "expected");
}

QTEST_MAIN(TestClipartResolver)
#include "tst_clipart_resolver.moc"
