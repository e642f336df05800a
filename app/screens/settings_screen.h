#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

namespace tamsorel {

class CallManager;
class GatewayClient;
class RootNavigator;

// The settings dialog over the dashboard: who is signed in, the connection
// mode, sign-out and the demo, the intercom's state, device controls and
// the app's version.
class SettingsScreen final : public QDialog {
    Q_OBJECT
public:
    // The client and call manager belong to the dashboard below and outlive
    // the dialog unless one of its actions replaces that dashboard.
    SettingsScreen(RootNavigator &navigator, CallManager &callManager, GatewayClient &client,
                   QWidget *parent = nullptr);
    ~SettingsScreen() override;

    // Opens the dialog over the navigator's current screen; resolves when it closes.
    static QCoro::Task<> show(RootNavigator &navigator, CallManager &callManager, GatewayClient &client);

private:
    RootNavigator &m_navigator;
    CallManager &m_callManager;
    GatewayClient &m_client;
};

} // namespace tamsorel
