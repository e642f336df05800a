#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

namespace tamsorel {

class GatewayClient;

// Sends one gate's commands, one at a time: a press while another command
// of the same gate object is on its way is ignored. The gate's new state
// arrives later through the system values; a refused or failed command is
// reported with a text for the user.
class GateCommander : public QObject {
    Q_OBJECT
public:
    GateCommander(GatewayClient *client, QObject *parent = nullptr);

    // The action whose command is on its way, or empty.
    const QString &pressingAction() const { return m_pressingAction; }
    bool isBusy() const { return !m_pressingAction.isEmpty(); }

    QCoro::Task<> press(QString action, QString gateId, QString objectId);

Q_SIGNALS:
    void changed();
    void failed(const QString &message);

private:
    GatewayClient *m_client;
    QString m_pressingAction;
};

} // namespace tamsorel
