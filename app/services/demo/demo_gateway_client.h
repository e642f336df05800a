#pragma once

#include "models/project_config.h"
#include "services/demo/demo_equipment.h"
#include "services/demo/demo_intercom_ring.h"
#include "services/demo/demo_objects.h"
#include "services/demo/demo_values.h"
#include "services/gateway/gateway_client.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <chrono>
#include <memory>

namespace tamsorel {

// The demo gateway's event stream: fed in-process by the demo client, never
// by a connection. Deleting it stops the demo's ticker.
class DemoEventStream final : public GatewayEventStream {
    Q_OBJECT
public:
    using GatewayEventStream::GatewayEventStream;

    void deliver(const GatewayEvent &event);
    // A closed stream, or one replaced by a newer one, hears nothing more.
    void close() { m_closed = true; }
    bool isClosed() const { return m_closed; }

private:
    bool m_closed = false;
};

// How often the demo's numbers move; tests shorten it.
struct DemoGatewayTiming {
    std::chrono::milliseconds tickInterval = std::chrono::seconds(4);
    demo::DemoGates::Timing gates = {};
};

// A gateway that lives inside the panel: it serves the built-in demo project,
// invents plausible values for its objects, lets the numbers drift, accepts
// commands and reflects KNX writes back as live values, so the whole panel can
// be tried without any gateway.
class DemoGatewayClient final : public GatewayClient {
    Q_OBJECT
public:
    static inline const QString kBaseUrl = QStringLiteral("demo://tamsorel");
    static inline const QString kAssetPath = QStringLiteral(":/demo/demo_project.json.gz");

    // Loads and decodes the demo project (on a worker) and seeds its values.
    // Raises GatewayException when the asset is missing or cannot be read.
    // The context supplies the clock; nothing is stored.
    static QCoro::Task<std::unique_ptr<DemoGatewayClient>> open(GatewayContext context, DemoGatewayTiming timing = {},
                                                                QString assetPath = kAssetPath);

    ~DemoGatewayClient() override;

    const ProjectConfig &project() const { return m_project; }
    // The values as they are now; tests and the tools look at them.
    const demo::DemoValueState &values() const { return m_values; }

    std::optional<AppUser> user() const override;
    bool projectChanged() const override { return false; }
    QString deviceId() override;

    QCoro::Task<bool> renewSession() override;
    QCoro::Task<> fetchCurrentUser() override;
    QCoro::Task<ProjectConfig> fetchProject() override;
    QCoro::Task<std::optional<ProjectConfig>> loadCachedProject() override;

    QCoro::Task<QJsonObject> fetchInitialSnapshot() override;
    std::unique_ptr<GatewayEventStream> openEventStream() override;
    void closeEventStream() override;
    QCoro::Task<bool> writeKnx(QString dpt, QString groupAddress, QJsonValue value) override;

    QCoro::Task<> runUiCommand(QString commandId, QJsonObject parameters, QString objectId, QString eventId) override;
    // The demo's gates move as real ones do (see DemoGates).
    QCoro::Task<> runGateCommand(QString gateId, QString action, QString objectId) override;
    QCoro::Task<QList<QJsonObject>> fetchEventActions() override;
    QCoro::Task<> setEventActionEnabled(QString actionId, bool enabled, QString objectId) override;
    QCoro::Task<std::optional<HistoryQueryResult>> fetchHistoryQuery(QString channelId, QString date,
                                                                    QString range) override;
    QCoro::Task<QJsonObject> fetchEnergyMeterHistory(QString objectId) override;
    QCoro::Task<QJsonObject> fetchSolarPanelHistory(QString objectId) override;

    QCoro::Task<UpsStatus> fetchUpsStatus() override;
    QCoro::Task<UpsStatus> sendUpsCommand(QString command) override;
    QCoro::Task<GensetStatus> fetchGensetStatus() override;
    QCoro::Task<GensetStatus> sendGensetCommand(QString command) override;
    QCoro::Task<SolarStatus> fetchSolarStatus() override;
    QCoro::Task<AcSystemStatus> fetchAcStatus() override;
    QCoro::Task<> setAcUnitControl(QString unitId, AcControl control) override;
    QCoro::Task<> setAcMasterControl(AcControl control) override;
    QCoro::Task<QJsonObject> fetchWateringStatus() override;
    QCoro::Task<QJsonArray> saveWateringZones(QJsonArray zones) override;
    // Saved for the session: the dashboard keeps the answer in its project.
    QCoro::Task<QJsonArray> saveWateringSchedules(QJsonArray schedules) override;
    QCoro::Task<std::optional<QList<SwitchScheduleTimer>>>
    saveSwitchScheduleTimers(QString objectId, QList<SwitchScheduleTimer> timers) override;
    QCoro::Task<NetworkStatus> fetchNetworkStatus() override;
    QCoro::Task<QList<NetworkEvent>> fetchNetworkEvents() override;
    QCoro::Task<QList<IntercomCapture>> fetchIntercomCaptures(QStringList deviceIds) override;
    QCoro::Task<QJsonObject> fetchMediaToken(QString mediaType, QString mediaId) override;

    // Accepted and dropped: the demo has nothing behind them.
    QCoro::Task<> broadcastNavigate(QString objectId, QString pageId) override;
    QCoro::Task<> writeZigbeeSwitch(QString deviceId, bool on, int channel) override;
    QCoro::Task<> setZigbeeLightState(QString lightId, ZigbeeLightState state) override;
    QCoro::Task<> runModbusAction(QString identifier, bool isCommand, QString objectId, QString value) override;
    QCoro::Task<> runIntegrationAction(QString commandId, QJsonObject parameters, QString objectId) override;
    QCoro::Task<> reportIntercomEvent(IntercomEvent event) override;
    QCoro::Task<> startWateringZone(QString zoneId, int zoneIndex) override;
    QCoro::Task<> saveWateringSettings(QJsonObject settings) override;
    QCoro::Task<> startWateringSchedule(QString scheduleId) override;
    QCoro::Task<> stopWatering() override;
    QCoro::Task<> resetAcFilter(QString unitId) override;
    QCoro::Task<std::optional<QJsonObject>> fetchIntercomRing() override;
    QCoro::Task<> hangupIntercomCall(QString mediaId) override;

private:
    // Sets system values as a device reports them and tells the open stream.
    void reportSystemValues(const QList<QPair<QString, QJsonValue>> &values);
    DemoGatewayClient(ProjectConfig project, QJsonArray acUnits, GatewayContext context, DemoGatewayTiming timing);

    static ConnectionSettings demoSettings();
    QDateTime now() const { return context().clock->now(); }
    void tick();
    void deliver(const GatewayEvent &event);

    ProjectConfig m_project;
    demo::DemoValueState m_values;
    demo::DemoAcUnits m_acUnits;
    QRandomGenerator m_random{11};
    QTimer m_ticker;
    demo::DemoIntercomRing m_ring;
    QPointer<DemoEventStream> m_stream;
    demo::DemoGates *m_gates = nullptr;
    QString m_gensetMode = QStringLiteral("Auto");
    QString m_upsMode = QStringLiteral("Online");
    QDateTime m_capturesTakenBefore;
    QList<QPair<QString, bool>> m_eventActionSwitches{{QStringLiteral("demo-fajr"), true},
                                                      {QStringLiteral("demo-duhr"), true},
                                                      {QStringLiteral("demo-asr"), false}};
};

} // namespace tamsorel
