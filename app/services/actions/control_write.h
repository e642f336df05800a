#pragma once

#include <QJsonValue>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tamsorel {

class GatewayClient;

// Why a control's command failed, in words for the user.
struct ControlFailure {
    QString text;
    // The gateway no longer accepts the session.
    bool sessionExpired = false;
};

inline const QString kWriteNotAccepted = QStringLiteral("Write was not accepted by the gateway.");

// A KNX group write that the gateway must accept: a refusal ("success" not
// true) raises like any other failure, so no command is lost silently.
QCoro::Task<> writeKnxAccepted(GatewayClient &client, QString dpt, QString groupAddress, QJsonValue value);

// The same write, reporting its failure instead of raising it, so several
// can run side by side and be awaited together.
QCoro::Task<std::optional<ControlFailure>> attemptKnxWrite(GatewayClient &client, QString dpt, QString groupAddress,
                                                           QJsonValue value);

// The failure being handled; call only inside a catch block.
ControlFailure currentControlFailure();

} // namespace tamsorel
