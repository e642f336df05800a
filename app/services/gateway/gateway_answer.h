#pragma once

#include "http_client.h"
#include "models/answer_reading.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <QCoro/QCoroTask>


namespace tamsorel {

struct GatewayAnswer {
    int status = 0;
    QByteArray body;
};

// One request on a new client from the process-wide factory, body read in
// full, the client closed on every path. Time-outs and transport errors
// propagate unchanged; the body may pause no longer than `timeout` unless
// the request sets its own chunk time-out.
QCoro::Task<GatewayAnswer> exchange(HttpRequest request);

} // namespace tamsorel
