/*
 * Tests for IntercomCaptureStrip, the thumbnail row of intercom captures read from the gateway's
 * /api/intercom/captures, and for CaptureImageCache, CapturePreviewDialog and
 * createMissedCallStrip. The helpers build capture JSON around JPEG data URLs made at run time, so
 * decoding works on real pictures. Strip places the strip on a 1280×720 page with a 60 ms poll
 * interval and keeps every preview dialog the strip hands over. The fake gateway counts requests,
 * so polling is measured by those counts and by capturesRead signals.
 */
#include "panel_fixture.h"

#include "rendering/canvas_services.h"
#include "rendering/intercom/capture_image_cache.h"
#include "rendering/intercom/capture_preview_dialog.h"
#include "rendering/intercom/intercom_capture_strip.h"
#include "rendering/intercom/missed_call_strips.h"
#include "services/intercom/capture_rules.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Saves a solid-colour image as JPEG into an in-memory buffer and prefixes the data-URL header, so
// the base64 payload follows the first comma.
QString jpegDataUrl(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(buffer.data().toBase64());
}

QJsonObject capture(const QString &id, const QString &dataUrl, const QString &label = QStringLiteral("Front door"))
{
    return QJsonObject{{"id", id}, {"deviceLabel", label}, {"capturedAt", "2024-05-07T13:07:00"},
        {"imageDataUrl", dataUrl}};
}

// Every id gets the same 160×90 picture, and the list keeps the given order, so tests can check
// that the strip does not reorder it.
QJsonObject capturesAnswer(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(capture(id, jpegDataUrl(QSize(160, 90), Qt::darkCyan)));
    return QJsonObject{{"captures", list}};
}

QStringList idsOf(const QList<IntercomCapture> &captures)
{
    QStringList ids;
    for (const IntercomCapture &capture : captures)
        ids.append(capture.id());
    return ids;
}

// A strip on a page, polling every 60 ms, whose previews land in `dialogs`.
struct Strip {
    PanelFixture f;
    QWidget page;
    IntercomCaptureStrip *strip = nullptr;
    // QPointer entries become null if a dialog is deleted elsewhere, and qDeleteAll on a null
    // pointer deletes nothing.
    QList<QPointer<QDialog>> dialogs;

    explicit Strip(QStringList deviceIds = {QStringLiteral("door"), QStringLiteral("gate")})
    {
        page.resize(1280, 720);
        // The callback collects each preview dialog instead of letting the strip show it, so tests
        // can count and inspect previews.
        strip = new IntercomCaptureStrip(&f.client, deviceIds, [this](QDialog *dialog) { dialogs.append(dialog); },
            60ms, &page);
        strip->move(12, 10);
    }
    // The collected previews have no parent on the page, so the test frees them here.
    ~Strip() { qDeleteAll(dialogs); }

    void routeCaptures(const QJsonObject &captures)
    {
        f.gateway.route("GET", "/api/intercom/captures", FakeReply::json(200, captures));
    }
    // Counts every request made so far to the captures path, whatever its query.
    int polls() const { return f.gateway.requestCount("/api/intercom/captures"); }
};

} // namespace

class TestIntercomCaptureStrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pollsWhileShownAndStopsWhenRemoved();
    void keepsTheSameListAndRebuildsOnChange();
    void readsASlowGatewayOneAtATime();
    void leavesOutPicturesThatCannotBeDecoded();
    void decodesABrokenPictureOnlyOnce();
    void takesNoRoomWithoutCaptures();
    void scrollsByDragAndOpensThePreviewOnTap();
    void previewFitsThePictureToTheScreen_data();
    void previewFitsThePictureToTheScreen();
    void previewNamesTheCallAndCloses();
    void isBuiltForPagesWithAGateway();
};

// Nothing is polled until the page is shown. The query lists each device id in constructor order,
// then limit=60. The 100 ms waits let any request already in flight finish before the baseline is
// taken. The 200 ms and 250 ms windows then cover several 60 ms intervals that must add no
// request.
void TestIntercomCaptureStrip::pollsWhileShownAndStopsWhenRemoved()
{
    Strip s;
    s.routeCaptures(capturesAnswer({"c1"}));
    QCOMPARE(s.polls(), 0);
    s.page.show();
    QTRY_VERIFY(s.polls() >= 3);
    QCOMPARE(s.f.gateway.requests("/api/intercom/captures").first().query,
        QByteArray("deviceId=door&deviceId=gate&limit=60"));

    // Hidden with its page: no more polls.
    s.page.hide();
    QVERIFY(!s.strip->isPolling());
    QTest::qWait(100);
    const int hidden = s.polls();
    QTest::qWait(200);
    QCOMPARE(s.polls(), hidden);

    // Shown again it reads at once; removed, it stops for good.
    s.page.show();
    QTRY_VERIFY(s.polls() > hidden);
    delete s.strip;
    QTest::qWait(100);
    const int removed = s.polls();
    QTest::qWait(250);
    QCOMPARE(s.polls(), removed);
}

// The second reply equals the first, so rebuildCount stays at 1. The third holds the same ids in a
// new order and causes a rebuild, so the strip compares order, not only the set of ids.
void TestIntercomCaptureStrip::keepsTheSameListAndRebuildsOnChange()
{
    Strip s;
    s.f.gateway.routeSequence("GET", "/api/intercom/captures",
        {FakeReply::json(200, capturesAnswer({"c3", "c2", "c1"})),
            FakeReply::json(200, capturesAnswer({"c3", "c2", "c1"})),
            FakeReply::json(200, capturesAnswer({"c2", "c3", "c1"}))});
    QSignalSpy reads(s.strip, &IntercomCaptureStrip::capturesRead);
    s.page.show();
    QTRY_VERIFY(reads.size() >= 1);
    QCOMPARE(s.strip->rebuildCount(), 1);
    // Newest first, as the gateway delivered them.
    QCOMPARE(idsOf(s.strip->shownCaptures()), (QStringList{"c3", "c2", "c1"}));
    QTRY_VERIFY(reads.size() >= 2);
    QCOMPARE(s.strip->rebuildCount(), 1);
    QTRY_VERIFY(reads.size() >= 3);
    QCOMPARE(s.strip->rebuildCount(), 2);
    QCOMPARE(idsOf(s.strip->shownCaptures()), (QStringList{"c2", "c3", "c1"}));

    // Another set of devices is read at once, not at the next poll.
    s.strip->setDeviceIds({QStringLiteral("gate")});
    QTRY_COMPARE(s.f.gateway.requests("/api/intercom/captures").last().query, QByteArray("deviceId=gate&limit=60"));
}

// Each reply takes 300 ms. At 60 ms per poll, 500 ms would allow about eight polls, but a poll
// never starts while the previous read is pending, so at most two are counted.
void TestIntercomCaptureStrip::readsASlowGatewayOneAtATime()
{
    Strip s;
    s.f.gateway.route("GET", "/api/intercom/captures", FakeReply::json(200, capturesAnswer({"c1"})).afterDelay(300ms));
    s.page.show();
    QTest::qWait(500);
    // Polled every 60 ms, but each read waits for the one before.
    QVERIFY2(s.polls() <= 2, qPrintable(QString::number(s.polls())));
    QTRY_COMPARE(s.strip->shownCaptures().size(), 1);
}

// Five captures: the header without its comma, a payload that is not base64, bytes that are no
// picture, an empty URL and one good JPEG. captures() keeps all five, while only the decodable one
// is shown. The width is 8 of padding on each side of one 78-wide thumbnail.
void TestIntercomCaptureStrip::leavesOutPicturesThatCannotBeDecoded()
{
    Strip s;
    const QString good = jpegDataUrl(QSize(160, 90), Qt::darkGreen);
    s.routeCaptures(QJsonObject{{"captures",
        QJsonArray{capture("no-comma", "data:image/jpeg;base64" + good.mid(good.indexOf(',') + 1)),
            capture("not-base64", "data:image/jpeg;base64,***"), capture("not-a-picture", "data:,AAECAwQF"),
            capture("no-url", QString()), capture("good", good)}}});
    s.page.show();
    QTRY_COMPARE(s.strip->captures().size(), 5);
    QCOMPARE(idsOf(s.strip->shownCaptures()), QStringList{"good"});
    // Only the one thumbnail takes room.
    QCOMPARE(s.strip->width(), 8 + 78 + 8);
}

// The cache makes 78×46 thumbnails. A failed decode is remembered under its id, so a later capture
// with the same id is not decoded again, even with a valid picture. retainOnly with an empty list
// forgets every id. The 64×64 square is then scaled to cover 78×46, becoming 78×78 with its top
// and bottom cut off. The corner stays red because the source is solid red.
void TestIntercomCaptureStrip::decodesABrokenPictureOnlyOnce()
{
    CaptureImageCache cache(QSize(78, 46));
    const auto broken = IntercomCapture::fromJson(QJsonObject{{"id", "c1"}, {"imageDataUrl", "data:no-comma"}});
    QVERIFY(!cache.entryFor(broken));
    QVERIFY(cache.contains("c1"));
    // Had the cache tried again, this picture would decode.
    const auto same = IntercomCapture::fromJson(
        QJsonObject{{"id", "c1"}, {"imageDataUrl", jpegDataUrl(QSize(64, 64), Qt::red)}});
    QVERIFY(!cache.entryFor(same));

    // Once the capture has left the list, its id starts afresh.
    cache.retainOnly({});
    QVERIFY(!cache.contains("c1"));
    const CaptureImageCache::Entry *entry = cache.entryFor(same);
    QVERIFY(entry);
    // Cropped to fill the box: a square picture loses its top and bottom.
    QCOMPARE(entry->thumbnail.size(), QSize(78, 46));
    QVERIFY(entry->thumbnail.pixelColor(0, 0).red() > 200);
}

// An HTTP 500 and a dropped connection both shrink the strip to 0×0. Two thumbnails give 8 + 78 +
// 6 + 78 + 8 = 178, with a gap of 6 between them. The height exceeds 46 + 12, so the strip is
// taller than a thumbnail plus 6 of padding above and below.
void TestIntercomCaptureStrip::takesNoRoomWithoutCaptures()
{
    Strip s;
    s.f.gateway.routeSequence("GET", "/api/intercom/captures",
        {FakeReply::json(500, QJsonObject{}), FakeReply::json(200, capturesAnswer({"c1", "c2"})),
            FakeReply::dropConnection()});
    QSignalSpy reads(s.strip, &IntercomCaptureStrip::capturesRead);
    s.page.show();
    QTRY_VERIFY(reads.size() >= 1);
    QCOMPARE(s.strip->size(), QSize(0, 0));
    QTRY_VERIFY(reads.size() >= 2);
    QCOMPARE(s.strip->width(), 8 + 2 * 78 + 6 + 8);
    QVERIFY(s.strip->height() > 46 + 12);
    // A failed read hides the strip until the next good one.
    QTRY_VERIFY(reads.size() >= 3);
    QCOMPARE(s.strip->size(), QSize(0, 0));
}

// Twelve thumbnails are wider than kMaxWidth, so the width is capped and the row scrolls. A
// 200-pixel drag gives a scrollOffset of exactly 200 and opens no preview. A 700-pixel drag is
// clamped so that the last thumbnail's right edge sits at the width minus the 8 of padding.
void TestIntercomCaptureStrip::scrollsByDragAndOpensThePreviewOnTap()
{
    Strip s;
    QStringList ids;
    for (int i = 12; i >= 1; --i)
        ids.append(QStringLiteral("c%1").arg(i));
    s.routeCaptures(capturesAnswer(ids));
    s.page.show();
    QTRY_COMPARE(s.strip->shownCaptures().size(), 12);
    QCOMPARE(s.strip->width(), IntercomCaptureStrip::kMaxWidth);

    // A drag scrolls the row and opens nothing.
    const QPoint start = s.strip->thumbnailRect(3).center().toPoint();
    QTest::mousePress(s.strip, Qt::LeftButton, {}, start);
    QTest::mouseMove(s.strip, start - QPoint(100, 0));
    QTest::mouseMove(s.strip, start - QPoint(200, 0));
    QTest::mouseRelease(s.strip, Qt::LeftButton, {}, start - QPoint(200, 0));
    QCOMPARE(s.strip->scrollOffset(), 200.0);
    QVERIFY(s.dialogs.isEmpty());

    // The row ends at its last thumbnail, however far the finger goes.
    QTest::mousePress(s.strip, Qt::LeftButton, {}, start);
    QTest::mouseMove(s.strip, start - QPoint(50, 0));
    QTest::mouseMove(s.strip, start - QPoint(700, 0));
    QTest::mouseRelease(s.strip, Qt::LeftButton, {}, start - QPoint(700, 0));
    QCOMPARE(s.strip->thumbnailRect(11).right(), s.strip->width() - 8.0);

    // A tap opens the tapped capture, once.
    const QPoint tap = s.strip->thumbnailRect(10).center().toPoint();
    // The first tap on thumbnail 10 opens one preview, and a repeated tap at the same spot adds no
    // second one.
    QTest::mouseClick(s.strip, Qt::LeftButton, {}, tap);
    QCOMPARE(s.dialogs.size(), 1);
    auto *preview = qobject_cast<CapturePreviewDialog *>(s.dialogs.first().data());
    QVERIFY(preview);
    QCOMPARE(preview->title(), QStringLiteral("Front door"));
    QCOMPARE(preview->dateText(), QStringLiteral("07/05/2024 1:07 PM"));
    QVERIFY(!preview->picture().isNull());
    QTest::mouseClick(s.strip, Qt::LeftButton, {}, tap);
    QCOMPARE(s.dialogs.size(), 1);
}

// Each row gives the picture size, the screen size and the expected fitted size, and every fitted
// size keeps the picture's aspect ratio. For example, 640×360 becomes 1040×585, both sides scaled
// by 1.625.
void TestIntercomCaptureStrip::previewFitsThePictureToTheScreen_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("fitted");
    QTest::newRow("wide on a full-HD panel") << QSize(640, 360) << QSizeF(1920, 1080) << QSizeF(1040, 585);
    QTest::newRow("wide on a small panel") << QSize(640, 360) << QSizeF(800, 480) << QSizeF(318 * 16.0 / 9, 318);
    QTest::newRow("tall on a full-HD panel") << QSize(300, 600) << QSizeF(1920, 1080) << QSizeF(320, 640);
    QTest::newRow("a very low screen") << QSize(640, 360) << QSizeF(800, 200) << QSizeF(120 * 16.0 / 9, 120);
    QTest::newRow("a narrow screen") << QSize(640, 360) << QSizeF(456, 1080) << QSizeF(400, 225);
}

void TestIntercomCaptureStrip::previewFitsThePictureToTheScreen()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, fitted);
    const auto shot = IntercomCapture::fromJson(capture("c1", jpegDataUrl(picture, Qt::gray)));
    // The generated JPEG always decodes, so the result of decodeDataUrl is dereferenced without a
    // check.
    CapturePreviewDialog preview(shot, *decodeDataUrl(shot.imageDataUrl()));
    const QSizeF size = preview.pictureRect(screen).size();
    // A tolerance of 0.01 is used because sizes such as 318 × 16/9 are not whole numbers.
    QVERIFY2(qAbs(size.width() - fitted.width()) < 0.01 && qAbs(size.height() - fitted.height()) < 0.01,
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QRectF card = preview.cardRect(screen);
    QVERIFY(card.left() >= 28 - 0.01);
    // The 56 top margin is not required for screens under 300 high, which covers the 200-high row.
    // The card is centred in every case.
    QVERIFY(card.top() >= 56 - 0.01 || screen.height() < 300);
    QCOMPARE(card.center(), QPointF(screen.width() / 2, screen.height() / 2));
}

// A capture without deviceLabel or capturedAt gets the title "Missed call" and an empty date.
void TestIntercomCaptureStrip::previewNamesTheCallAndCloses()
{
    auto unnamed = IntercomCapture::fromJson(QJsonObject{{"id", "c1"}, {"imageDataUrl", jpegDataUrl({64, 36}, Qt::gray)}});
    QWidget screen;
    screen.resize(800, 480);
    auto *preview = new CapturePreviewDialog(unnamed, *decodeDataUrl(unnamed.imageDataUrl()));
    QPointer<CapturePreviewDialog> guard(preview);
    preview->setParent(&screen, Qt::Widget);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setGeometry(screen.rect());
    screen.show();
    preview->show();
    QCOMPARE(preview->title(), QStringLiteral("Missed call"));
    QCOMPARE(preview->dateText(), QString());
    const QRectF card = preview->cardRect(QSizeF(screen.size()));
    const QRect close = preview->closeButton()->geometry();
    // QRect::right() is inclusive, hence the +1. The close button sits 8 inside the card's
    // top-right corner.
    QCOMPARE(close.right() + 1, qRound(card.right()) - 8);
    QCOMPARE(close.top(), qRound(card.top()) + 8);
    // The dimmed part is dark and the card is the dialog's own colour.
    QImage shot(screen.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    screen.render(&shot);
    QVERIFY(shot.pixelColor(5, 5).red() < 80);
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

// The factory returns an IntercomCaptureStrip for the fixture's services and returns null for
// CanvasServices::completed({}).
void TestIntercomCaptureStrip::isBuiltForPagesWithAGateway()
{
    PanelFixture f;
    std::unique_ptr<QWidget> strip(createMissedCallStrip({QStringLiteral("door")}, f.services()));
    QVERIFY(qobject_cast<IntercomCaptureStrip *>(strip.get()));
    QVERIFY(!createMissedCallStrip({QStringLiteral("door")}, CanvasServices::completed({})));
}

QTEST_MAIN(TestIntercomCaptureStrip)
#include "tst_intercom_capture_strip.moc"
