/*
 * Connects the irrigation panel to the gateway through coroutines that share one pattern: keep a
 * QPointer to this, await the gateway, turn any exception into a user message, and stop if the
 * controller is gone. Status reads come from a single-shot timer that each finished read re-arms,
 * and commands trigger a fresh read on success. Saves replace the configuration only with what the
 * gateway sent back, then announce it through adopt().
 */
#include "services/facility/irrigation_controller.h"

#include "services/facility/watering_edits.h"
#include "services/facility/watering_logic.h"
#include "services/gateway/error_message.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/gateway_client.h"

#include <QDebug>
#include <QPointer>

namespace tamsorel {

namespace {

QString wateringFailed()
{
    return QStringLiteral("Watering command failed.");
}

} // namespace

IrrigationController::IrrigationController(GatewayClient *client, WateringManagerConfig config,
    IrrigationTimings timings, QObject *parent)
    : QObject(parent), m_client(client), m_config(std::move(config)), m_timings(timings)
{
    // Single-shot rather than repeating: schedulePoll re-arms it after every read, so the interval
    // can follow the watering state.
    m_pollTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, [this] { refreshStatus(); });
}

void IrrigationController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active) {
        m_pollTimer.stop();
        return;
    }
    // Turning active starts a read at once; the poll timer is armed when that read ends.
    refreshStatus();
}

void IrrigationController::setConfig(const WateringManagerConfig &config)
{
    // An equal configuration emits nothing.
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

GatewayClient *IrrigationController::requireClient() const
{
    // The exception lands in the caller's catch, so a missing client reaches the user as this
    // fixed message.
    if (!m_client)
        throw GatewayException(wateringFailed());
    return m_client;
}

QCoro::Task<> IrrigationController::refreshStatus()
{
    // A read already under way, or a missing client, makes this call return at once; a command's
    // follow-up read is then skipped.
    if (m_refreshing || !m_client)
        co_return;
    m_refreshing = true;
    QPointer<IrrigationController> self(this);
    GatewayClient *client = m_client;
    // Both requests go out together; each is awaited, so neither outlives
    // this step unobserved.
    QCoro::Task<QJsonObject> statusRequest = client->fetchWateringStatus();
    QCoro::Task<QJsonObject> snapshotRequest = client->fetchInitialSnapshot();
    std::optional<QString> failure;
    QJsonObject statusJson;
    QJsonObject snapshot;
    try {
        statusJson = co_await std::move(statusRequest);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    try {
        snapshot = co_await std::move(snapshotRequest);
    } catch (const std::exception &error) {
        // When both requests fail, only the first message is kept.
        if (!failure)
            failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    m_refreshing = false;
    if (failure) {
        qDebug().noquote() << "Watering status refresh failed: " + *failure;
        // A failed read keeps the last status and values on screen and only sets the error.
        m_statusError = failure;
    } else {
        m_status = WateringStatus::fromJson(statusJson);
        m_knxValues = snapshot.value(QLatin1String("knxValues")).toObject();
        m_statusError.reset();
    }
    // Re-armed after failures too, so polling goes on while the gateway is unreachable.
    schedulePoll();
    Q_EMIT changed();
}

void IrrigationController::schedulePoll()
{
    m_pollTimer.stop();
    if (!m_active)
        return;
    // With the default timings this reads every 1 s while watering or while rain holds watering
    // back, and every 5 s otherwise.
    const bool busy = m_status.active || m_status.rainSuspension.has_value();
    m_pollTimer.start(busy ? m_timings.busyInterval : m_timings.idleInterval);
}

void IrrigationController::adopt(const WateringManagerConfig &config)
{
    m_config = config;
    Q_EMIT changed();
    // changed comes first for the panel, then configChanged hands the accepted configuration on.
    Q_EMIT configChanged(config);
}

QCoro::Task<> IrrigationController::runCommand(std::function<QCoro::Task<>(GatewayClient *)> command)
{
    QPointer<IrrigationController> self(this);
    std::optional<QString> failure;
    try {
        GatewayClient *client = requireClient();
        co_await command(client);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // A failed command reports its message and skips the status read.
        Q_EMIT failed(*failure);
        co_return;
    }
    co_await refreshStatus();
}

void IrrigationController::startSchedule(const QString &scheduleId)
{
    runCommand([scheduleId](GatewayClient *client) { return client->startWateringSchedule(scheduleId); });
}

void IrrigationController::startZone(const QString &zoneId, int zoneIndex)
{
    runCommand([zoneId, zoneIndex](GatewayClient *client) { return client->startWateringZone(zoneId, zoneIndex); });
}

void IrrigationController::stopAll()
{
    runCommand([](GatewayClient *client) { return client->stopWatering(); });
}

void IrrigationController::toggleZone(int index)
{
    // m_config is not touched here; it changes only through adopt() once the gateway has answered
    // the save.
    saveZones(watering_edits::toggleZone(m_config.zones(), index));
}

void IrrigationController::toggleMainSchedule()
{
    saveSchedules(watering_edits::toggleMainSchedule(m_config.schedules()));
}

void IrrigationController::saveZones(QList<WateringZone> zones)
{
    saveZonesTask(std::move(zones));
}

QCoro::Task<> IrrigationController::saveZonesTask(QList<WateringZone> zones)
{
    QPointer<IrrigationController> self(this);
    std::optional<QString> failure;
    QList<WateringZone> saved;
    try {
        GatewayClient *client = requireClient();
        const QJsonArray body = watering_edits::zonesJson(zones);
        const QJsonArray answer = co_await client->saveWateringZones(body);
        saved = watering_edits::zonesFromJson(answer);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        Q_EMIT failed(*failure);
        co_return;
    }
    // The configuration takes the zones the gateway sent back, not the list that was sent.
    adopt(m_config.copyWith({.zones = saved}));
}

QCoro::Task<std::optional<QList<WateringSchedule>>>
IrrigationController::saveSchedules(QList<WateringSchedule> schedules)
{
    QPointer<IrrigationController> self(this);
    std::optional<QString> failure;
    QList<WateringSchedule> saved;
    try {
        GatewayClient *client = requireClient();
        const QJsonArray body = watering_edits::schedulesJson(schedules);
        const QJsonArray answer = co_await client->saveWateringSchedules(body);
        saved = watering_edits::schedulesFromJson(answer);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    // Answers none both when the controller went away and when the gateway refused.
    if (!self)
        co_return std::nullopt;
    if (failure) {
        Q_EMIT failed(*failure);
        co_return std::nullopt;
    }
    adopt(m_config.copyWith({.schedules = saved}));
    co_return saved;
}

void IrrigationController::saveRainDelay(const QString &text)
{
    saveRainDelayTask(parseRainDelayHours(text));
}

QCoro::Task<> IrrigationController::saveRainDelayTask(int hours)
{
    QPointer<IrrigationController> self(this);
    std::optional<QString> failure;
    try {
        GatewayClient *client = requireClient();
        const QJsonObject settings{{QStringLiteral("rainDelayHours"), hours}};
        co_await client->saveWateringSettings(settings);
    } catch (const std::exception &error) {
        failure = userErrorMessage(error);
    }
    if (!self)
        co_return;
    if (failure) {
        Q_EMIT failed(*failure);
        co_return;
    }
    // Adopted first, then the status is read again so it reflects the new delay.
    adopt(m_config.copyWith({.rainDelayHours = hours}));
    co_await refreshStatus();
}

} // namespace tamsorel
