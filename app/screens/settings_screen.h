#pragma once

#include "services/gateway/connection_settings.h"

#include <QDialog>
#include <QPointer>

#include <QCoro/QCoroTask>

class QButtonGroup;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tamsorel {

class CallManager;
class ConnectionModeSelector;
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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class SettingsTab { General, Device, About };

    // Asked once per opening; the sound levels and the display sensors have
    // no service in this build and count as unavailable.
    struct DeviceServices {
        bool displayLight = false;
        bool bezelLed = false;
        bool audio = false;
        bool any() const { return displayLight || bezelLed || audio; }
    };

    QWidget *buildHeader();
    QWidget *buildTabBar();
    void selectTab(SettingsTab tab);
    QWidget *buildGeneralTab();
    QWidget *buildDeviceTab();
    QWidget *buildAboutTab();
    QWidget *buildGatewaySection();
    QWidget *buildIntercomSection();
    void placePanel();
    void setBusy(bool busy);
    ConnectionModeChoice shownModeChoice() const;

    QCoro::Task<> onModeChoiceSelected(ConnectionModeChoice choice);
    QCoro::Task<> signOut();
    QCoro::Task<> openDemo();
    // Closes the dialog and puts `screen` in place of every screen below it.
    void closeAndReplaceAll(QWidget *screen);

    RootNavigator &m_navigator;
    CallManager &m_callManager;
    GatewayClient &m_client;
    const bool m_isDemo;
    const DeviceServices m_deviceServices;
    SettingsTab m_tab = SettingsTab::General;
    // Auto is only saved for the next start; the running client keeps its
    // settings, so the selector remembers the choice itself.
    bool m_pendingAuto = false;
    bool m_busy = false;

    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_tabBar = nullptr;
    QButtonGroup *m_tabs = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<ConnectionModeSelector> m_modeSelector;
    QPointer<QLabel> m_sipStatus;
    // The panel's height, and the dialog size it was measured at.
    int m_panelHeight = 0;
    QSize m_panelMeasuredAt;
};

} // namespace tamsorel
