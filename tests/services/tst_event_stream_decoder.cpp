/*
 * Checks EventStreamDecoder, which turns server-sent-event style bytes (event:, data: and ":"
 * comment lines) into GatewayEvent name and JSON object pairs, plus counts of lines seen and
 * dropped. Each case is fed whole and then one byte per chunk, so the decoder must carry partial
 * lines, a CR awaiting its LF and partial UTF-8 characters across feed() calls. finish() must
 * handle whatever is left at the end of the body. Malformed UTF-8 throws EventStreamFormatError.
 * Lines over the length limit are counted as dropped and discard the event they belong to.
 */
#include "services/live/event_stream_decoder.h"

#include <QJsonDocument>
#include <QTest>

using namespace tamsorel;

// Lets QList<QByteArray> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Sums the Output of every feed() and finish() call, so whole-stream totals compare equal however
// the bytes were split.
struct Decoded {
    int lines = 0;
    int droppedLines = 0;
    QList<GatewayEvent> events;

    void add(const EventStreamDecoder::Output &output)
    {
        lines += output.lines;
        droppedLines += output.droppedLines;
        events += output.events;
    }
};

Decoded decodeAll(const QList<QByteArray> &chunks, qsizetype maxLineLength = EventStreamDecoder::kDefaultMaxLineLength)
{
    EventStreamDecoder decoder(maxLineLength);
    Decoded all;
    for (const auto &chunk : chunks)
        all.add(decoder.feed(chunk));
    // finish() runs after the last chunk so anything still buffered is judged, either delivered or
    // thrown on.
    all.add(decoder.finish());
    return all;
}

// The same bytes, one at a time: every split a network can make.
QList<QByteArray> bytewise(const QList<QByteArray> &chunks)
{
    QList<QByteArray> pieces;
    for (const QByteArray &chunk : chunks) {
        for (char byte : chunk)
            pieces.append(QByteArray(1, byte));
    }
    return pieces;
}

} // namespace

class TestEventStreamDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliversEvents_data();
    void deliversEvents();
    void everyLineCountsAsActivity();
    void rejectsMalformedUtf8_data();
    void rejectsMalformedUtf8();
    void dropsOverlongLines_data();
    void dropsOverlongLines();
};

void TestEventStreamDecoder::deliversEvents_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<GatewayEvent>>("expected");

    const GatewayEvent systemValue{QStringLiteral("system-value"), object(R"({"valueId":"solar-sunset","value":"18:02"})")};
    // The two data payloads, '{"valueId":"solar-sunset",' and '"value":"18:02"}', concatenate into
    // one object. The name comes from the event line.
    QTest::newRow("two data lines join without a newline")
        << QList<QByteArray>{"event: system-value\ndata: {\"valueId\":\"solar-sunset\",\n", "data: \"value\":\"18:02\"}\n\n"}
        << QList<GatewayEvent>{systemValue};
    QTest::newRow("no event line is a message")
        << QList<QByteArray>{"data: {}\n\n"} << QList<GatewayEvent>{{QStringLiteral("message"), {}}};
    QTest::newRow("comment alone delivers nothing") << QList<QByteArray>{": keep-alive\n\n"} << QList<GatewayEvent>{};
    // The bad block's "ui-navigate" name must not carry over: the next block has no event line and
    // is named "message".
    QTest::newRow("bad JSON is dropped and the name resets")
        << QList<QByteArray>{"event: ui-navigate\ndata: {oops\n\ndata: {\"a\":1}\n\n"}
        << QList<GatewayEvent>{{QStringLiteral("message"), object(R"({"a":1})")}};
    // Only a JSON object becomes an event; a valid array is skipped.
    QTest::newRow("a JSON array is not an event")
        << QList<QByteArray>{"data: [1,2]\n\n"} << QList<GatewayEvent>{};
    // The first CR ends the data line and the second CR is an empty line that ends the event.
    QTest::newRow("CR LF and CR end lines too")
        << QList<QByteArray>{"event: project-updated\r\ndata: {}\r\r"}
        << QList<GatewayEvent>{{QStringLiteral("project-updated"), {}}};
    // A CR ending one chunk and the LF starting the next form one line end, so no extra empty line
    // appears between the event and data lines.
    QTest::newRow("CR and LF of one pair in different chunks")
        << QList<QByteArray>{"event: project-updated\r", "\ndata: {}\r", "\n\r", "\n"}
        << QList<GatewayEvent>{{QStringLiteral("project-updated"), {}}};
    // The first chunk stops after the first byte of a multi-byte character, so the decoder must
    // hold that byte until the rest arrives.
    QTest::newRow("a character split across chunks")
        << QList<QByteArray>{"data: {\"label\":\"\xD8", "\xB5\xD8\xA7\xD9\x84\xD8\xA9\"}\n\n"}
        << QList<GatewayEvent>{{QStringLiteral("message"), {{QStringLiteral("label"), QStringLiteral("\u0635\u0627\u0644\u0629")}}}};
    QTest::newRow("other lines are ignored")
        << QList<QByteArray>{"id: 7\nretry: 100\nevent: x\ndata: {}\n\n"}
        << QList<GatewayEvent>{{QStringLiteral("x"), {}}};
    // No empty line follows the data, so finish() must not deliver it.
    QTest::newRow("unfinished event at the end of the body is not delivered")
        << QList<QByteArray>{"data: {}"} << QList<GatewayEvent>{};
}

void TestEventStreamDecoder::deliversEvents()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<GatewayEvent>, expected);
    QCOMPARE(decodeAll(chunks).events, expected);
    QCOMPARE(decodeAll(bytewise(chunks)).events, expected);
}

void TestEventStreamDecoder::everyLineCountsAsActivity()
{
    EventStreamDecoder decoder;
    // Every completed line counts, comments included. The unterminated ": half" counts 0 until its
    // end arrives in a later feed.
    QCOMPARE(decoder.feed(": ping\n").lines, 1);
    QCOMPARE(decoder.feed(": half").lines, 0);
    QCOMPARE(decoder.feed(" a comment\r").lines, 1);
    // The LF that completes the CR LF pair is no line of its own.
    QCOMPARE(decoder.feed("\n").lines, 0);
    // Two LFs are two empty lines, so the count is 2.
    QCOMPARE(decoder.feed("\n\n").lines, 2);
}

void TestEventStreamDecoder::rejectsMalformedUtf8_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::newRow("invalid byte") << QList<QByteArray>{"data: \xFF\xFE\n"};
    QTest::newRow("lone continuation byte") << QList<QByteArray>{"data: \x80\n"};
    // finish() must throw when the body stops after the first byte of a character.
    QTest::newRow("body ends inside a character") << QList<QByteArray>{"data: \xD8"};
}

void TestEventStreamDecoder::rejectsMalformedUtf8()
{
    QFETCH(QList<QByteArray>, chunks);
    QVERIFY_THROWS_EXCEPTION(EventStreamFormatError, decodeAll(chunks));
}

void TestEventStreamDecoder::dropsOverlongLines_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<QList<GatewayEvent>>("expected");

    // The limit is 16 characters here.
    const GatewayEvent next{QStringLiteral("message"), object(R"({"n":2})")};
    // 'data: {"n":1234}' is 6 + 10 = 16 characters. The limit counts the field name too, and a
    // line exactly at the limit is kept.
    QTest::newRow("a line at the limit is read")
        << QByteArray("data: {\"n\":1234}\n\n") << 0
        << QList<GatewayEvent>{{QStringLiteral("message"), object(R"({"n":1234})")}};
    // 'data: {"n":123456789}' is 21 characters, so event x is dropped. The next block, with its
    // name reset to "message", is delivered.
    QTest::newRow("a long data line drops its event, not the next")
        << QByteArray("event: x\ndata: {\"n\":123456789}\n\ndata: {\"n\":2}\n\n") << 1 << QList<GatewayEvent>{next};
    // The 23-character comment exceeds 16, and the pending n:1 event is discarded with it.
    QTest::newRow("a long comment drops the event it interrupts")
        << QByteArray("data: {\"n\":1}\n: keep-alive keep-alive\n\ndata: {\"n\":2}\n\n") << 1 << QList<GatewayEvent>{next};
    // Each line fits (16 and 15 characters), but the joined data '{"a":"12",' plus '"b":"12"}' is
    // 19 characters. The accumulated data is held to the limit as well.
    QTest::newRow("data lines that add up past the limit")
        << QByteArray("data: {\"a\":\"12\",\ndata: \"b\":\"12\"}\n\ndata: {\"n\":2}\n\n") << 1
        << QList<GatewayEvent>{next};
    // 6 + 200 unterminated characters. The line is dropped and still counted, after the n:2 event
    // before it was delivered.
    QTest::newRow("a line that never ends")
        << QByteArray("data: {\"n\":2}\n\ndata: ") + QByteArray(200, 'x') << 1 << QList<GatewayEvent>{next};
}

void TestEventStreamDecoder::dropsOverlongLines()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, dropped);
    QFETCH(QList<GatewayEvent>, expected);
    for (const auto &chunks : {QList<QByteArray>{stream}, bytewise({stream})}) {
        const Decoded decoded = decodeAll(chunks, 16);
        QCOMPARE(decoded.events, expected);
        QCOMPARE(decoded.droppedLines, dropped);
        // Expected lines are the LF count plus one for an unterminated tail. For example, the last
        // stream has 2 LFs and a tail, so 3.
        QCOMPARE(decoded.lines, int(stream.count('\n') + (stream.endsWith('\n') ? 0 : 1)));
    }
}

QTEST_GUILESS_MAIN(TestEventStreamDecoder)
#include "tst_event_stream_decoder.moc"
