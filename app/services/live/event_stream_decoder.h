#pragma once

#include "services/gateway/gateway_event.h"

#include <QByteArrayView>
#include <QList>
#include <QByteArray>

#include <stdexcept>

namespace tamsorel {

// The body of the stream is not valid UTF-8.
class EventStreamFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns the raw bytes of the gateway's event stream into events. Chunks may
// split a line, a CR LF pair or a UTF-8 character anywhere; the decoder
// keeps what it needs between chunks. Pure: no I/O, no clock.
class EventStreamDecoder {
public:
    struct Output {
        // Lines completed by this chunk, comments included: each one is a
        // sign of life from the gateway.
        int lines = 0;
        QList<GatewayEvent> events;
    };

    EventStreamDecoder();

    // Raises EventStreamFormatError on malformed UTF-8.
    Output feed(QByteArrayView chunk);
    // The body ended: a last line without a line break still counts.
    Output finish();

private:
    void takeLine(const QString &line, Output &output);
    void splitLines(Output &output);

    QByteArray m_undecoded;
    QString m_pending;
    bool m_afterCarriageReturn = false;
    QString m_eventName;
    QString m_data;
};

} // namespace tamsorel
