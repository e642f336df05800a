#pragma once

#include "http_client.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace tamsorel {

// An answer body that is not the JSON object the endpoint promises.
class AnswerFormatError : public std::runtime_error {
public:
    explicit AnswerFormatError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct GatewayAnswer {
    int status = 0;
    QByteArray body;
};

// The body as a JSON object; an empty body is "{}". Raises AnswerFormatError
// for text that is not UTF-8, not JSON, or not an object.
QJsonObject decodeAnswerObject(const QByteArray &body);

// One request on a new client from the process-wide factory, body read in
// full, the client closed on every path. Time-outs and transport errors
// propagate unchanged; the body may pause no longer than `timeout` unless
// the request sets its own chunk time-out.
QCoro::Task<GatewayAnswer> exchange(HttpRequest request);

} // namespace tamsorel
