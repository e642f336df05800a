/*
 * Marks the pressed action as pending, runs the gate command through the client, then clears the
 * mark and reports any failure as text for the user.
 */
#include "services/objects/gate_commander.h"

#include "services/gateway/error_message.h"
#include "services/gateway/gateway_client.h"

#include <QPointer>

namespace tamsorel {

GateCommander::GateCommander(GatewayClient *client, QObject *parent) : QObject(parent), m_client(client) {}

QCoro::Task<> GateCommander::press(QString action, QString gateId, QString objectId)
{
    // A press while a command is pending, or one with an empty action, does nothing.
    if (isBusy() || action.isEmpty())
        co_return;
    QPointer<GateCommander> self(this);
    m_pressingAction = action;
    Q_EMIT changed();
    std::optional<QString> failure;
    if (!m_client) {
        failure = kGatewayUnreachableText;
    } else {
        try {
            co_await m_client->runGateCommand(gateId, action, objectId);
        } catch (const std::exception &error) {
            failure = userErrorMessage(error);
        }
    }
    // The commander may be destroyed during the await; its members are gone then.
    if (!self)
        co_return;
    m_pressingAction.clear();
    Q_EMIT changed();
    if (failure)
        Q_EMIT failed(*failure);
}

} // namespace tamsorel
