#pragma once

#include "models/project_config.h"
#include "services/gateway/connection_settings.h"
#include "services/gateway/gateway_client.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace tamsorel {

class ConnectionModeSelector;
class ProgressRing;

// Who opens the sign-in screen passes what it knows; the defaults are those
// of a start-up without a stored session.
struct ConnectionScreenOptions {
    // Used instead of the client's settings (a mode switched in the settings).
    std::optional<ConnectionSettings> initialSettings = {};
    // Shown in red; nothing is tried by itself then.
    std::optional<QString> initialMessage = {};
    // Set by sign-out only: the panel must not sign itself in again.
    bool suppressAutoResume = false;
};

// How long a new device waits for an administrator; tests shorten it. The
// deadline is measured on the gateway context's clock.
struct ConnectionScreenTiming {
    std::chrono::milliseconds approvalPollInterval = std::chrono::seconds(4);
    std::chrono::milliseconds approvalDeadline = std::chrono::seconds(600);
};

// The sign-in screen: connection mode, the local gateway's address, the
// credentials, the wait for a new device's approval, and the demo.
class ConnectionScreen final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPendingApprovalText = QStringLiteral(
        "Device pending approval - approve it from the gateway's Clients page. This screen signs in by itself "
        "once it is approved.");
    static inline const QString kStillWaitingText =
        QStringLiteral("Still waiting for approval. Approve this device on the gateway, then press Connect.");
    static inline const QString kBorrowedCredentialsText = QStringLiteral(
        "Your saved login from the other connection mode did not work here. Please sign in with this server's "
        "credentials.");
    static inline const QString kRegionUnresolvedText =
        QStringLiteral("Couldn't resolve this account's region. Please try again.");
    static inline const QString kDemoFailedPrefix = QStringLiteral("Couldn't open the demo: ");
    static constexpr int kDefaultGatewayPort = 3127;

    ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options = {},
                     QWidget *parent = nullptr);
    ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options,
                     ConnectionScreenTiming timing, QWidget *parent = nullptr);
    ~ConnectionScreen() override;

    // The demo account: the user name "demo" in any letter case and spacing,
    // and the build's demo pass phrase exactly as it is written.
    static bool isDemoLogin(const QString &username, const QString &password);
    // What the user typed as the gateway's address, as a local base URL:
    // always http, the typed port or 3127, no path. Text that names no host
    // is kept as typed so the user sees the failure on Connect.
    static QString hostToLocalBaseUrl(const QString &address);
    // The host of a URL, or the whole text when it has none.
    static QString hostOnly(const QString &url);
    // The build's demo pass phrase (TAMSOREL_DEMO_PASSPHRASE).
    static QString demoPassphrase();

    const ConnectionSettings &settings() const { return m_settings; }
    QString message() const { return m_message; }
    bool messageIsError() const { return m_messageIsError; }
    bool isBusy() const { return m_busy; }
    bool isWaitingForApproval() const { return m_waitingForApproval; }
    bool isResuming() const { return m_resuming; }

private:
    QWidget *buildFormPage();
    QWidget *buildResumePage();
    void showAddressFieldForSettings();
    void setBusy(bool busy);
    void setResuming(bool resuming);
    void showMessage(const QString &text, bool isError);
    void clearMessage();
    void open();
    void chooseSegment(ConnectionModeChoice choice);
    void submitPassword();
    void openDashboard(std::unique_ptr<GatewayClient> client, std::optional<ProjectConfig> project = std::nullopt);

    QCoro::Task<> tryResumeForChoice(ConnectionModeChoice choice);
    QCoro::Task<> resumeAuto();
    QCoro::Task<> resumeExplicit(ConnectionMode mode);
    // The Connect button. It hides QObject::connect inside this class, so
    // Qt's own is always written out in full here.
    QCoro::Task<> connect();
    void applySettingsEdit();
    void rememberSessionSettings(const GatewayClient &client);
    static QCoro::Task<SignIn> attemptLogin(ConnectionSettings settings, GatewayContext context, QString username,
                                            QString password);
    QCoro::Task<> waitForApproval(Credentials credentials);
    QCoro::Task<> openDemo();

    std::unique_ptr<GatewayClient> m_client;
    ConnectionScreenOptions m_options;
    ConnectionScreenTiming m_timing;
    ConnectionSettings m_settings;
    QString m_message;
    bool m_messageIsError = false;
    bool m_busy = false;
    bool m_waitingForApproval = false;
    bool m_resuming = false;
    // Set once a dashboard replaced this screen: a second success arriving
    // before the deletion must not replace the dashboard in turn.
    bool m_dashboardOpened = false;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_formPage = nullptr;
    QWidget *m_resumePage = nullptr;
    ConnectionModeSelector *m_modeSelector = nullptr;
    QWidget *m_addressRow = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_connectButton = nullptr;
    ProgressRing *m_connectRing = nullptr;
    QPushButton *m_demoButton = nullptr;
};

} // namespace tamsorel
