#pragma once

#include "app_user.h"
#include "connection_settings.h"
#include "gateway_answer.h"
#include "gateway_context.h"
#include "http_client.h"
#include "login_result.h"
#include "models/ac_system_status.h"
#include "models/genset_status.h"
#include "models/history_query_result.h"
#include "models/intercom_capture.h"
#include "models/network_event.h"
#include "models/network_status.h"
#include "models/solar_status.h"
#include "models/switch_schedule_timer.h"
#include "models/ups_status.h"
#include "services/live/live_data_source.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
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
class GatewayClient : public QObject, public LiveDataSource {
    Q_OBJECT
public:
    using ms = std::chrono::milliseconds;

    GatewayClient(ConnectionSettings settings, GatewayContext context, QObject *parent = nullptr);
    ~GatewayClient() override;

    const ConnectionSettings &settings() const { return m_settings; }
    const GatewayContext &context() const { return m_context; }
    std::optional<QString> token() const { return m_token; }
    virtual std::optional<AppUser> user() const { return m_user; }
    std::optional<QString> projectDigest() const { return m_projectDigest; }
    virtual bool projectChanged() const { return m_projectChanged; }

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
    virtual QString deviceId();
    QCoro::Task<std::optional<Credentials>> loadRememberedCredentials();
    QCoro::Task<std::optional<Credentials>> loadRememberedCredentialsAnyMode();
    QCoro::Task<bool> usedBorrowedCredentials();

    // Project.
    virtual QCoro::Task<ProjectConfig> fetchProject();
    virtual QCoro::Task<std::optional<ProjectConfig>> loadCachedProject();

    // Live data.
    QCoro::Task<QJsonObject> fetchInitialSnapshot() override;
    // Opens the event stream; the token travels in the query, so the URL is
    // never logged. The stream closes when it is deleted or on
    // closeEventStream().
    std::unique_ptr<GatewayEventStream> openEventStream() override;
    virtual void closeEventStream();
    std::optional<QDateTime> lastStreamActivity() const override { return m_lastStreamActivity; }
    void markStreamActivity() override { m_lastStreamActivity = m_context.clock->now(); }
    // A KNX group write; false when the gateway did not confirm it.
    virtual QCoro::Task<bool> writeKnx(QString dpt, QString groupAddress, QJsonValue value);

    // Commands (answers judged per endpoint family; failures raise
    // GatewayException with a text for the user).
    struct AcControl {
        std::optional<bool> onOff = {};
        std::optional<double> setpoint = {};
        std::optional<int> mode = {};
        std::optional<int> fanVolume = {};
    };
    struct ZigbeeLightState {
        std::optional<bool> on = {};
        std::optional<int> brightness = {};
        std::optional<int> red = {};
        int green = 0;
        int blue = 0;
        std::optional<int> colorTemp = {};
    };
    struct IntercomEvent {
        QString callId;
        QString caller;
        QString callerName;
        QString deviceId;
        QString dialStatus;
        bool missed = false;
        QString ringGroupNumber;
    };

    virtual QCoro::Task<> runModbusAction(QString identifier, bool isCommand, QString objectId, QString value);
    virtual QCoro::Task<> runCanAction(QString canCommandId, std::optional<QString> value, QString objectId);
    virtual QCoro::Task<> runIntegrationAction(QString commandId, QJsonObject parameters, QString objectId);
    virtual QCoro::Task<> runNetworkAction(QString commandId, QJsonObject parameters, QString objectId);
    virtual QCoro::Task<> runGateCommand(QString gateId, QString action, QString objectId);
    virtual QCoro::Task<> runUiCommand(QString commandId, QJsonObject parameters, QString objectId, QString eventId);
    virtual QCoro::Task<> setEventActionEnabled(QString actionId, bool enabled, QString objectId);
    virtual QCoro::Task<> writeZigbeeSwitch(QString deviceId, bool on, int channel);
    virtual QCoro::Task<QList<QJsonObject>> fetchEventActions();

    virtual QCoro::Task<UpsStatus> sendUpsCommand(QString command);
    virtual QCoro::Task<GensetStatus> sendGensetCommand(QString command);
    virtual QCoro::Task<> setAcUnitControl(QString unitId, AcControl control);
    virtual QCoro::Task<> setAcMasterControl(AcControl control);
    virtual QCoro::Task<> resetAcFilter(QString unitId);
    virtual QCoro::Task<> setZigbeeLightState(QString lightId, ZigbeeLightState state);

    virtual QCoro::Task<> startWateringZone(QString zoneId, int zoneIndex);
    virtual QCoro::Task<> startWateringSchedule(QString scheduleId);
    virtual QCoro::Task<> stopWatering();
    virtual QCoro::Task<QJsonArray> saveWateringZones(QJsonArray zones);
    virtual QCoro::Task<QJsonArray> saveWateringSchedules(QJsonArray schedules);
    virtual QCoro::Task<> saveWateringSettings(QJsonObject settings);
    virtual QCoro::Task<QJsonObject> fetchMediaToken(QString mediaType, QString mediaId);

    // Status reads.
    virtual QCoro::Task<UpsStatus> fetchUpsStatus();
    virtual QCoro::Task<GensetStatus> fetchGensetStatus();
    virtual QCoro::Task<SolarStatus> fetchSolarStatus();
    virtual QCoro::Task<AcSystemStatus> fetchAcStatus();
    virtual QCoro::Task<QJsonObject> fetchWateringStatus();
    virtual QCoro::Task<QJsonObject> fetchEnergyMeterHistory(QString objectId);
    virtual QCoro::Task<QJsonObject> fetchSolarPanelHistory(QString objectId);
    virtual QCoro::Task<NetworkStatus> fetchNetworkStatus();
    virtual QCoro::Task<QList<NetworkEvent>> fetchNetworkEvents();

    // Quiet operations: they never raise a gateway error.
    virtual QCoro::Task<std::optional<HistoryQueryResult>> fetchHistoryQuery(QString channelId, QString date,
                                                                            QString range);
    virtual QCoro::Task<std::optional<QList<SwitchScheduleTimer>>>
    saveSwitchScheduleTimers(QString objectId, QList<SwitchScheduleTimer> timers);
    virtual QCoro::Task<> broadcastNavigate(QString objectId, QString pageId);
    virtual QCoro::Task<std::optional<QByteArray>> fetchCameraPoster(QString cameraId);
    virtual QCoro::Task<std::optional<QJsonObject>> fetchIntercomRing();
    virtual QCoro::Task<> reportIntercomEvent(IntercomEvent event);
    virtual QCoro::Task<> hangupIntercomCall(QString mediaId);
    virtual QCoro::Task<QList<IntercomCapture>> fetchIntercomCaptures(QStringList deviceIds);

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
    std::optional<QDateTime> m_lastStreamActivity;
    QPointer<GatewayEventStream> m_eventStream;

    // One command or read on the active base URL: a POST with a JSON body of
    // ordered keys (the order the gateway documents), or a GET.
    QCoro::Task<GatewayAnswer> call(QByteArray method, QString pathAndQuery, QList<QPair<QString, QJsonValue>> body,
                                           ms timeout);
};

} // namespace tamsorel
