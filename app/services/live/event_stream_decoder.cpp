#include "event_stream_decoder.h"

#include <QJsonDocument>
#include <QStringDecoder>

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

} // namespace

EventStreamDecoder::EventStreamDecoder()
    : m_eventName(kDefaultEventName)
{
}

EventStreamDecoder::Output EventStreamDecoder::feed(QByteArrayView chunk)
{
    Output output;
    m_undecoded.append(chunk.data(), chunk.size());
    const qsizetype complete = completeUtf8Prefix(m_undecoded);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    m_pending += utf8.decode(QByteArrayView(m_undecoded).first(complete));
    if (utf8.hasError())
        throw EventStreamFormatError("the stream is not valid UTF-8");
    m_undecoded.remove(0, complete);
    splitLines(output);
    return output;
}

EventStreamDecoder::Output EventStreamDecoder::finish()
{
    // A character cut off by the end of the body is malformed too.
    if (!m_undecoded.isEmpty())
        throw EventStreamFormatError("the stream ends inside a UTF-8 character");
    Output output;
    if (!m_pending.isEmpty())
        takeLine(std::exchange(m_pending, {}), output);
    return output;
}

void EventStreamDecoder::splitLines(Output &output)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const QChar c = m_pending.at(i);
        if (std::exchange(m_afterCarriageReturn, false) && c == QLatin1Char('\n')) {
            // The LF of a CR LF pair whose CR ended the previous chunk.
            start = i + 1;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            takeLine(m_pending.mid(start, i - start), output);
            if (c == QLatin1Char('\r')) {
                if (i + 1 < m_pending.size()) {
                    if (m_pending.at(i + 1) == QLatin1Char('\n'))
                        ++i;
                } else {
                    m_afterCarriageReturn = true;
                }
            }
            start = i + 1;
        }
    }
    m_pending.remove(0, start);
}

void EventStreamDecoder::takeLine(const QString &line, Output &output)
{
    ++output.lines;
    if (line.startsWith(QLatin1Char(':')))
        return;
    if (line.isEmpty()) {
        if (!m_data.isEmpty()) {
            QJsonParseError error;
            const auto document = QJsonDocument::fromJson(m_data.toUtf8(), &error);
            // Malformed event data is dropped without a word: one bad event
            // must not end a stream that carries every value of the house.
            if (error.error == QJsonParseError::NoError && document.isObject())
                output.events.append({m_eventName, document.object()});
        }
        m_eventName = kDefaultEventName;
        m_data.clear();
        return;
    }
    if (line.startsWith(QLatin1String("event:")))
        m_eventName = line.mid(6).trimmed();
    else if (line.startsWith(QLatin1String("data:")))
        m_data += line.mid(5).trimmed();
}

} // namespace tamsorel
