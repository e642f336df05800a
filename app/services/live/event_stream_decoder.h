#pragma once

#include "services/gateway/gateway_event.h"

#include <QByteArrayView>
#include <QList>
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <stdexcept>

namespace tamsorel {

// The body of the stream is not valid UTF-8.
class EventStreamFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the raw bytes of the gateway's event stream into events. Chunks may
// split a line, a CR LF pair or a UTF-8 character anywhere; the decoder
// keeps what it needs between chunks and looks at every character once, so
// a long line arriving in tiny pieces costs no more than one arriving whole.
// Pure: no I/O, no clock.
class EventStreamDecoder {
public:
    // A line, or the data of one event, longer than this many characters is
    // dropped: a gateway (or whatever answers in its place) that never ends
    // a line must not grow the panel's memory without end. The largest
    // snapshot of a busy house is well below a megabyte.
    static constexpr qsizetype kDefaultMaxLineLength = 4 * 1024 * 1024;

    struct Output {
        // Lines completed by this chunk, comments included: each one is a
        // sign of life from the gateway.
        int lines = 0;
        // Lines (or events' data) dropped for being longer than the limit;
        // the event they belong to is not delivered.
        int droppedLines = 0;
        QList<GatewayEvent> events;
    };

    explicit EventStreamDecoder(qsizetype maxLineLength = kDefaultMaxLineLength);

    // Raises EventStreamFormatError on malformed UTF-8.
    Output feed(QByteArrayView chunk);
    // The body ended: a last line without a line break still counts.
    Output finish();

private:
    void splitLines(QStringView text, Output &output);
    void appendToLine(QStringView part, Output &output);
    void endLine(Output &output);
    void takeLine(QStringView line, Output &output);
    void dropEvent();

    qsizetype m_maxLineLength;
    QByteArray m_undecoded;
    // The line begun but not yet ended; never longer than the limit.
    QString m_line;
    // The rest of the current line is being dropped.
    bool m_droppingLine = false;
    bool m_afterCarriageReturn = false;
    QString m_eventName;
    QString m_data;
    // A part of the current event was dropped: it is not delivered.
    bool m_eventDropped = false;
};

} // namespace tamsorel
