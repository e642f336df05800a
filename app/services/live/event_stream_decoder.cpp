#include "event_stream_decoder.h"

#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>

namespace tamsorel {

namespace {

const QString kDefaultEventName = QStringLiteral("message");

// How many leading bytes form whole UTF-8 characters; the rest (at most three
// bytes) is the start of a character whose end is still on the way.
qsizetype completeUtf8Prefix(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = quint8(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: keep looking for the lead
        const int length = byte >= 0xF8 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// A line's buffer keeps its room for the next line, unless one long line
// made it large.
constexpr qsizetype kKeptLineCapacity = 64 * 1024;

} // namespace

EventStreamDecoder::EventStreamDecoder(qsizetype maxLineLength)
    : m_maxLineLength(std::max<qsizetype>(1, maxLineLength))
    , m_eventName(kDefaultEventName)
{
}

EventStreamDecoder::Output EventStreamDecoder::feed(QByteArrayView chunk)
{
    QByteArrayView bytes = chunk;
    if (!m_undecoded.isEmpty()) {
        m_undecoded.append(chunk.data(), chunk.size());
        bytes = m_undecoded;
    }
    const qsizetype complete = completeUtf8Prefix(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.first(complete));
    if (utf8.hasError())
        throw EventStreamFormatError("the stream is not valid UTF-8");
    // `bytes` may look into m_undecoded: copy the tail out before replacing it.
    QByteArray rest = bytes.sliced(complete).toByteArray();
    m_undecoded = std::move(rest);

    Output output;
    splitLines(text, output);
    return output;
}

EventStreamDecoder::Output EventStreamDecoder::finish()
{
    // A character cut off by the end of the body is malformed too.
    if (!m_undecoded.isEmpty())
        throw EventStreamFormatError("the stream ends inside a UTF-8 character");
    Output output;
    if (m_droppingLine || !m_line.isEmpty())
        endLine(output);
    return output;
}

// Only the new text is scanned: what came before is either handled or
// waits in m_line, which is never looked at again until its line ends.
void EventStreamDecoder::splitLines(QStringView text, Output &output)
{
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    // The LF of a CR LF pair whose CR ended the previous chunk.
    if (std::exchange(m_afterCarriageReturn, false) && text.front() == u'\n')
        start = 1;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const QStringView part = text.sliced(start, i - start);
        if (m_line.isEmpty() && !m_droppingLine && part.size() <= m_maxLineLength) {
            // The whole line is in this chunk: no copy.
            takeLine(part, output);
        } else {
            appendToLine(part, output);
            endLine(output);
        }
        if (c == u'\r') {
            if (i + 1 < text.size()) {
                if (text[i + 1] == u'\n')
                    ++i;
            } else {
                m_afterCarriageReturn = true;
            }
        }
        start = i + 1;
    }
    appendToLine(text.sliced(start), output);
}

void EventStreamDecoder::appendToLine(QStringView part, Output &output)
{
    if (m_droppingLine || part.isEmpty())
        return;
    if (part.size() > m_maxLineLength - m_line.size()) {
        m_droppingLine = true;
        m_line.clear();
        ++output.droppedLines;
        dropEvent();
        return;
    }
    m_line += part;
}

void EventStreamDecoder::endLine(Output &output)
{
    if (std::exchange(m_droppingLine, false)) {
        // Still a sign of life, but nothing of it is read.
        ++output.lines;
        return;
    }
    takeLine(m_line, output);
    if (m_line.capacity() > kKeptLineCapacity)
        m_line.clear();
    else
        m_line.resize(0);
}

void EventStreamDecoder::dropEvent()
{
    m_data.clear();
    m_eventDropped = true;
}

void EventStreamDecoder::takeLine(QStringView line, Output &output)
{
    ++output.lines;
    if (line.startsWith(u':'))
        return;
    if (line.isEmpty()) {
        if (!m_eventDropped && !m_data.isEmpty()) {
            QJsonParseError error;
            const auto document = QJsonDocument::fromJson(m_data.toUtf8(), &error);
            // Malformed event data is dropped without a word: one bad event
            // must not end a stream that carries every value of the house.
            if (error.error == QJsonParseError::NoError && document.isObject())
                output.events.append({m_eventName, document.object()});
        }
        m_eventName = kDefaultEventName;
        m_data.clear();
        m_eventDropped = false;
        return;
    }
    if (line.startsWith(u"event:")) {
        m_eventName = line.sliced(6).trimmed().toString();
    } else if (line.startsWith(u"data:")) {
        if (m_eventDropped)
            return;
        const QStringView piece = line.sliced(5).trimmed();
        if (piece.size() > m_maxLineLength - m_data.size()) {
            ++output.droppedLines;
            dropEvent();
            return;
        }
        m_data += piece;
    }
}

} // namespace tamsorel
