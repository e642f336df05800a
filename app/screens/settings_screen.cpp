#include "settings_screen.h"

#include "screens/root_navigator.h"

namespace tamsorel {

SettingsScreen::SettingsScreen(RootNavigator &navigator, CallManager &callManager, GatewayClient &client,
                               QWidget *parent)
    : QDialog(parent), m_navigator(navigator), m_callManager(callManager), m_client(client)
{
    setObjectName(QStringLiteral("settings-screen"));
}

SettingsScreen::~SettingsScreen() = default;

QCoro::Task<> SettingsScreen::show(RootNavigator &navigator, CallManager &callManager, GatewayClient &client)
{
    co_await navigator.showDialog(new SettingsScreen(navigator, callManager, client));
}

} // namespace tamsorel
