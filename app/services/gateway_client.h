#pragma once

#include "app_user.h"
#include "connection_settings.h"
#include "gateway_context.h"
#include "http_client.h"
#include "login_result.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tamsorel {

class ProjectConfig;
class GatewayClient;

struct Credentials {
    QString username;
    QString password;
    bool operator==(const Credentials &) const = default;
};

// A sign-in attempt's client together with what it answered.
struct SignIn {
    std::unique_ptr<GatewayClient> client;
    LoginResult result;
};

// The connection to one gateway for one fixed ConnectionSettings value:
// the session (token, user, stored keys), the project download, and the
// static rules that pick a base URL. Changing mode or address means a new
// client.
class GatewayClient : public QObject {
    Q_OBJECT
public:
    using ms = std::chrono::milliseconds;

    GatewayClient(ConnectionSettings settings, GatewayContext context, QObject *parent = nullptr);
    ~GatewayClient() override;

    const ConnectionSettings &settings() const { return m_settings; }
    const GatewayContext &context() const { return m_context; }
    std::optional<QString> token() const { return m_token; }
    std::optional<AppUser> user() const { return m_user; }
    std::optional<QString> projectDigest() const { return m_projectDigest; }
    bool projectChanged() const { return m_projectChanged; }

    // The local or cloud base URL, as the mode says; every endpoint URL is
    // this followed by the endpoint's path.
    QString baseUrl() const;

    // Session.
    virtual QCoro::Task<LoginResult> login(QString username, QString password, std::optional<ms> timeout = {});
    virtual QCoro::Task<bool> renewSession();
    virtual QCoro::Task<> validateSession(std::optional<ms> timeout = {});
    virtual QCoro::Task<> fetchCurrentUser();
    QCoro::Task<std::optional<QString>> loadStoredToken();
    QCoro::Task<> clearToken();
    QString deviceId();
    QCoro::Task<std::optional<Credentials>> loadRememberedCredentials();
    QCoro::Task<std::optional<Credentials>> loadRememberedCredentialsAnyMode();
    QCoro::Task<bool> usedBorrowedCredentials();

    // Project.
    virtual QCoro::Task<ProjectConfig> fetchProject();
    virtual QCoro::Task<std::optional<ProjectConfig>> loadCachedProject();

    // Resolutions.
    static QCoro::Task<SignIn> loginFollowingRedirect(ConnectionSettings settings, GatewayContext context,
                                                      QString username, QString password, std::optional<ms> timeout = {});
    static QCoro::Task<SignIn> resolveAutoLogin(ConnectionSettings settings, GatewayContext context, QString username,
                                                QString password);
    static QCoro::Task<std::optional<SignIn>> resolveAutoRememberedLogin(ConnectionSettings settings,
                                                                          GatewayContext context);
    // A client whose stored session the gateway still accepts, or null.
    static QCoro::Task<std::unique_ptr<GatewayClient>> resolveAutoResume(ConnectionSettings settings,
                                                                         GatewayContext context);
    static QCoro::Task<> signOutEverywhere(ConnectionSettings settings, GatewayContext context);
    static QCoro::Task<QStringList> rankedCloudBaseUrls(QString cloudBaseUrl, GatewayContext context);
    static QCoro::Task<ConnectionSettings> resolveExplicitCloudSettings(ConnectionSettings settings,
                                                                        GatewayContext context);

protected:
    // "Authorization: Bearer <token>" when there is a token; with `json`
    // also "Content-Type: application/json".
    QList<QPair<QByteArray, QByteArray>> authHeaders(bool json = false) const;
    // The stored key of a per-mode value: base key, "_", mode name.
    QString key(const QString &baseKey) const;
    QString projectCacheKey() const { return modeName(m_settings.mode); }

private:
    friend class GatewayClientTestAccess;

    static bool isKnownCloudRegion(const QString &url, const GatewayContext &context);
    static QCoro::Task<bool> mayReachLocal(QString localBaseUrl, GatewayContext context);
    static QCoro::Task<QList<ConnectionSettings>> candidateConnectionSettings(ConnectionSettings settings,
                                                                              GatewayContext context);
    struct DecodedProject {
        QJsonObject document;
        QString digest; // SHA-1 of the raw bytes, lower-case hex
        std::optional<QString> error;
    };
    static DecodedProject decodeProjectBytes(const QByteArray &bytes);
    static QCoro::Task<DecodedProject> decodeOnWorker(QByteArray bytes);

    static QCoro::Task<bool> resumeProbe(ConnectionSettings candidate, GatewayContext context, ms timeout,
                                         std::unique_ptr<GatewayClient> &winner);

    QCoro::Task<> persistToken(QString token);
    QCoro::Task<> persistCurrentUser(AppUser user);
    QCoro::Task<> rememberCredentials(QString username, QString password);
    QCoro::Task<std::optional<Credentials>> rememberedCredentialsOf(ConnectionMode mode);
    AppUser storedCurrentUser() const;
    QCoro::Task<> removeCurrentUser();

    ConnectionSettings m_settings;
    GatewayContext m_context;
    std::optional<QString> m_token;
    std::optional<AppUser> m_user;
    std::optional<QString> m_projectDigest;
    bool m_projectChanged = true;
};

} // namespace tamsorel
