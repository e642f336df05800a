#pragma once

#include "services/intercom/local_address_rule.h"
#include "services/intercom/local_sip_call.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

#include <QUdpSocket>

namespace tamsorel {

// How long the user agent waits for the registrar before it retries.
struct LocalSipTimings {
    std::chrono::milliseconds answerTimeout{6000};
    std::chrono::milliseconds retryAfterTimeout{10000};
    std::chrono::milliseconds retryAfterFailure{15000};
    // How long a stop waits for the answer to its un-REGISTER.
    std::chrono::milliseconds stopGrace{3000};
};

// Where the user agent reaches its registrar, which addresses it may name as
// its own, and its patience. The defaults are the real ones; tests keep
// everything on loopback with their own port and interface list.
struct LocalSipOptions {
    quint16 registrarPort = 5060;
    LocalSipTimings timings;
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    std::function<QList<sip::InterfaceAddress>()> listInterfaces = sip::systemInterfaceAddresses;
};

// The panel's own SIP extension at the gateway: registers and keeps the
// registration fresh, and takes one incoming call at a time. It never calls
// out. `changed` fires on every change of the status or the current call.
// Only datagrams from the registrar's addresses are read at all.
class LocalSipClient final : public QObject {
    Q_OBJECT
public:
    explicit LocalSipClient(LocalSipOptions options = {}, QObject *parent = nullptr);
    ~LocalSipClient() override;

    QCoro::Task<> start(QString displayName, QString password, QString host, QString extension);
    // Completes when the SIP socket is closed (after an un-REGISTER when
    // registered).
    QCoro::Task<> stop();
    QCoro::Task<> answerCall();
    // Rejects a ringing call, ends an answered one.
    void hangupCall();
    // Closes both sockets at once, without un-REGISTER, and drops listeners.
    void dispose();

    const LocalSipStatus &status() const { return m_status; }
    const std::optional<LocalSipCall> &currentCall() const { return m_call; }
    // The RTP socket of the answered call, owned by the client.
    QUdpSocket *rtpSocket() const { return m_rtpSocket; }
    // Our SIP port while running, 0 otherwise.
    quint16 sipPort() const;

Q_SIGNALS:
    void changed();
    void socketClosed();

private:
    struct PendingRegister {
        int expires = 300;
        QString requestUri;
    };

    void onSipReadable();
    void handleDatagram(const QByteArray &data, const QHostAddress &source, quint16 sourcePort);
    void handleResponse(const QString &text);
    void handleRequest(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort);
    void handleInvite(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort);
    void handleCancel(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort);
    LocalSipCall callFromInvite(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort);

    void sendRegister(const QString &authorization = {}, std::optional<int> expires = std::nullopt);
    void sendDialogResponse(const LocalSipCall &call, int code, const QString &reason, const QString &body = {});
    void sendSimpleResponse(const sip::ParsedMessage &request, const QHostAddress &source, quint16 sourcePort,
                            int code, const QString &reason);
    void sendBye(LocalSipCall &call);
    void sendText(const QString &text, const QHostAddress &address, quint16 port);

    void schedule(std::chrono::milliseconds delay, std::function<void()> action);
    void cancelTimer();
    void scheduleRetry(std::chrono::milliseconds delay);
    void setStatus(LocalSipRegState state, const QString &message, const QString &extension);
    void clearCall();
    void pruneRecentlyEnded();
    void closeRtpSocket();
    void closeSocket();

    static QString randomToken(int count = 12);
    static QString newBranch();

    LocalSipOptions m_options;
    LocalSipStatus m_status;
    std::optional<LocalSipCall> m_call;
    QPointer<QUdpSocket> m_socket;
    QPointer<QUdpSocket> m_rtpSocket;
    QString m_extension;
    QString m_password;
    QString m_displayName;
    std::optional<QString> m_registrarHost;
    QString m_domain;
    int m_expires = 300;
    QString m_localAddress = QStringLiteral("127.0.0.1");
    QString m_registerCallId;
    QString m_fromTag;
    int m_cseq = 1;
    int m_nonceCount = 1;
    int m_challengesInARow = 0;
    QSet<QString> m_registrarAddresses;
    QHostAddress m_registrarAddress;
    QTimer m_timer;
    std::function<void()> m_timerAction;
    std::optional<PendingRegister> m_pendingRegister;
    bool m_stopping = false;
    bool m_disposed = false;
    quint64 m_run = 0;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_recentlyEndedCalls;
};

} // namespace tamsorel
