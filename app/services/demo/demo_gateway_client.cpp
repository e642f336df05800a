/*
 * Runs a gateway inside the process for the demo. open() decodes the gzipped project on a worker
 * thread, and the constructor seeds values from the project, facility, weather and gate system
 * values, in that order. openEventStream() starts a ticker whose ticks drift the values and send
 * live snapshots. KNX writes, UI commands, schedule saves and device feedback also go out through
 * deliver(), which reaches only an open stream. Genset mode, AC unit state and event-action
 * switches persist between calls; other equipment answers are fixed, and many calls complete
 * without effect.
 */
#include "services/demo/demo_gateway_client.h"

#include "app_resources.h"
#include "models/object_command.h"
#include "services/actions/integration_light_commands.h"
#include "services/demo/demo_captures.h"
#include "services/demo/demo_integration_feedback.h"
#include "services/gateway/gateway_errors.h"
#include "services/platform/gzip.h"

#include <QFile>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// What the worker hands back; exceptions do not cross a QFuture.
struct DecodedAsset {
    // Set only on success; when empty, `error` holds the message to raise.
    std::optional<ProjectConfig> project;
    QJsonArray acUnits;
    QString error;
};

// Runs on a worker thread, so failures come back as text in DecodedAsset instead of escaping as
// exceptions.
DecodedAsset decodeAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DecodedAsset{.project = std::nullopt, .acUnits = {}, .error = u"The demo project is missing."_s};
    try {
        // gunzip and fromJsonBytes may throw. A ProjectFormatError is reported by its own
        // message(), and any other std::exception by what().
        const QByteArray json = gunzip(file.readAll());
        DecodedAsset decoded;
        decoded.project = ProjectConfig::fromJsonBytes(json);
        // The AC units are the one part of the document the project model
        // does not keep in the form the AC adapter answers with.
        const QJsonObject document = QJsonDocument::fromJson(json).object();
        // Any missing step on this path yields an empty object, ending in an empty units array, so
        // a project without AC units gives DemoAcUnits an empty list.
        decoded.acUnits = document.value("project"_L1)
                              .toObject()
                              .value("systemFunctions"_L1)
                              .toObject()
                              .value("ac-manager"_L1)
                              .toObject()
                              .value("units"_L1)
                              .toArray();
        return decoded;
    } catch (const ProjectFormatError &error) {
        return DecodedAsset{.project = std::nullopt, .acUnits = {}, .error = error.message()};
    } catch (const std::exception &error) {
        return DecodedAsset{.project = std::nullopt, .acUnits = {}, .error = QString::fromUtf8(error.what())};
    }
}

// Numbers and booleans become text; null, objects and arrays become an empty string.
QString anyAsText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return QString();
}

demo::DemoAcUnits::Control demoControl(const GatewayClient::AcControl &control)
{
    return demo::DemoAcUnits::Control{control.onOff, control.setpoint, control.mode, control.fanVolume};
}

} // namespace

// After close(), events are dropped silently.
void DemoEventStream::deliver(const GatewayEvent &event)
{
    if (!m_closed)
        Q_EMIT received(event);
}

QCoro::Task<std::unique_ptr<DemoGatewayClient>> DemoGatewayClient::open(GatewayContext context, DemoGatewayTiming timing,
                                                                        QString assetPath)
{
    // The default asset path is a Qt resource, so the resources are registered before the worker
    // opens it.
    initAppResources();
    QFuture<DecodedAsset> decoding = QtConcurrent::run([assetPath] { return decodeAsset(assetPath); });
    // The caller suspends until the worker finishes; a failed decode becomes a GatewayException
    // with the decode message.
    DecodedAsset decoded = co_await decoding;
    if (!decoded.project)
        throw GatewayException(decoded.error);
    // The constructor is private, so the client is built with new inside this static member.
    co_return std::unique_ptr<DemoGatewayClient>(
        new DemoGatewayClient(std::move(*decoded.project), decoded.acUnits, std::move(context), timing));
}

DemoGatewayClient::DemoGatewayClient(ProjectConfig project, QJsonArray acUnits, GatewayContext context, DemoGatewayTiming timing)
    : GatewayClient(demoSettings(), std::move(context)),
      m_project(std::move(project)),
      m_acUnits(std::move(acUnits))
{
    // Order matters because later setSystemValue calls overwrite earlier ones for the same id.
    // Facility values overwrite the seeded ones, weather overwrites those, and gate values come
    // last.
    m_values = demo::seedValues(m_project, now());
    for (const auto &[id, value] : demo::facilitySystemValues(m_project.smartObjects()))
        m_values.setSystemValue(id, value);
    const QList<SmartObject> &objects = m_project.smartObjects();
    if (std::any_of(objects.cbegin(), objects.cend(), [](const SmartObject &o) { return o.type() == "weather"_L1; })) {
        // Weather values depend only on the current local hour.
        for (const auto &[id, value] : demo::weatherSystemValues(now().toLocalTime().time().hour()))
            m_values.setSystemValue(id, value);
    }
    // Gate movements come back through reportSystemValues, which both stores them and tells the
    // open stream.
    m_gates = new demo::DemoGates(objects, this->context().clock, timing.gates,
        [this](const demo::SystemValueList &values) { reportSystemValues(values); }, this);
    for (const auto &[id, value] : m_gates->values())
        m_values.setSystemValue(id, value);
    // The ticker is only configured here; openEventStream() starts it.
    m_ticker.setInterval(timing.tickInterval);
    connect(&m_ticker, &QTimer::timeout, this, &DemoGatewayClient::tick);
}

DemoGatewayClient::~DemoGatewayClient() = default;

ConnectionSettings DemoGatewayClient::demoSettings()
{
    ConnectionSettings settings;
    // Local mode with autoMode off and both base URLs set to kBaseUrl, so nothing points
    // elsewhere.
    settings.mode = ConnectionMode::Local;
    settings.autoMode = false;
    settings.localBaseUrl = kBaseUrl;
    settings.cloudBaseUrl = kBaseUrl;
    return settings;
}

std::optional<AppUser> DemoGatewayClient::user() const
{
    // A fixed user with inactivity handling off.
    AppUser user;
    user.username = u"demo"_s;
    user.displayName = u"Demo"_s;
    user.inactivityEnabled = false;
    user.inactivityTimeoutSeconds = 60;
    return user;
}

QString DemoGatewayClient::deviceId()
{
    return u"demo-device"_s;
}

QCoro::Task<bool> DemoGatewayClient::renewSession()
{
    co_return true;
}

QCoro::Task<> DemoGatewayClient::fetchCurrentUser()
{
    co_return;
}

QCoro::Task<ProjectConfig> DemoGatewayClient::fetchProject()
{
    // Through a copy: g++ 12 moves a member named in co_return.
    ProjectConfig project = m_project;
    co_return project;
}

QCoro::Task<std::optional<ProjectConfig>> DemoGatewayClient::loadCachedProject()
{
    // The same copy as in fetchProject; the cached project is always the built-in one.
    ProjectConfig project = m_project;
    co_return project;
}

// Live data.

QCoro::Task<QJsonObject> DemoGatewayClient::fetchInitialSnapshot()
{
    // The initial snapshot and each tick pass true to snapshot(), while writeKnx passes false.
    co_return m_values.snapshot(true);
}

std::unique_ptr<GatewayEventStream> DemoGatewayClient::openEventStream()
{
    markStreamActivity();
    // Only one stream is live. The previous one is closed so it hears nothing more, even though
    // its holder may keep it.
    if (m_stream)
        m_stream->close();
    auto stream = std::make_unique<DemoEventStream>();
    DemoEventStream *opened = stream.get();
    m_stream = opened;
    // Whoever holds the stream ends it by deleting it; a stream replaced by a
    // newer one must not stop the newer one's ticks.
    connect(opened, &QObject::destroyed, this, [this, opened] {
        // The ticker stops only when the current stream is deleted, or when m_stream has already
        // cleared. Deleting a replaced stream leaves the newer one's ticks running.
        if (m_stream.isNull() || m_stream.data() == opened)
            m_ticker.stop();
    });
    m_ticker.start();
    // Open as soon as whoever asked has connected to it.
    QMetaObject::invokeMethod(opened, [opened] { Q_EMIT opened->opened(); }, Qt::QueuedConnection);
    return stream;
}

void DemoGatewayClient::closeEventStream()
{
    m_ticker.stop();
    if (m_stream)
        m_stream->close();
    // Until a new stream opens, deliver() drops everything. The stream object itself still belongs
    // to whoever holds the unique_ptr.
    m_stream = nullptr;
}

void DemoGatewayClient::tick()
{
    // m_random is seeded with 11 and drift also receives the current time.
    m_values.drift(m_random, now());
    deliver(GatewayEvent{u"live-snapshot"_s, m_values.snapshot(true)});
}

void DemoGatewayClient::deliver(const GatewayEvent &event)
{
    // Events with no stream, or only a closed one, are dropped without marking activity.
    if (!m_stream || m_stream->isClosed())
        return;
    // The dashboard's staleness watchdog must see a live stream.
    markStreamActivity();
    m_stream->deliver(event);
}

QCoro::Task<bool> DemoGatewayClient::writeKnx(QString dpt, QString groupAddress, QJsonValue value)
{
    Q_UNUSED(dpt);
    // An empty address is refused with false. The dpt is ignored and the value is stored as
    // normalisedKnxValue gives it.
    if (groupAddress.isEmpty())
        co_return false;
    const double stored = demo::normalisedKnxValue(value);
    const QDateTime at = now();
    m_values.setKnxValue(groupAddress, stored, at);
    // Feedback addresses follow the write, as a real installation's actuators
    // would report back.
    for (const SmartObject &object : m_project.smartObjects()) {
        for (const QString &address : demo::followingAddresses(object, groupAddress))
            m_values.setKnxValue(address, stored, at);
    }
    // After the generic echo, so what a device reports of its own wins.
    for (const SmartObject &object : m_project.smartObjects()) {
        for (const auto &[address, reported] : demo::commandFeedback(object, groupAddress, stored))
            m_values.setKnxValue(address, reported, at);
    }
    // One snapshot follows all three passes, so listeners see the write, its echoes and the device
    // feedback together.
    deliver(GatewayEvent{u"live-snapshot"_s, m_values.snapshot(false)});
    co_return true;
}

// Commands.

QCoro::Task<> DemoGatewayClient::runUiCommand(QString commandId, QJsonObject parameters, QString objectId,
                                              QString eventId)
{
    Q_UNUSED(objectId);
    // The command returns as a ui-command event, as a gateway broadcast would. The scope falls
    // back to "all", and clientId and userId become text through anyAsText.
    const QJsonObject event{
        {u"id"_s, eventId},
        {u"command"_s, commandId},
        {u"scope"_s, uiCommandScope(commandId).value_or(u"all"_s)},
        {u"clientId"_s, anyAsText(parameters.value("clientId"_L1))},
        {u"username"_s, anyAsText(parameters.value("userId"_L1))},
        {u"parameters"_s, parameters},
    };
    deliver(GatewayEvent{u"ui-command"_s, event});
    co_return;
}

QCoro::Task<> DemoGatewayClient::runGateCommand(QString gateId, QString action, QString objectId)
{
    Q_UNUSED(objectId);
    // user() always returns a value here, so the dereference holds; the gates are told the actor's
    // display name, "Demo".
    m_gates->command(gateId, action, user()->displayName.value_or(u"Demo"_s));
    co_return;
}

QCoro::Task<QList<QJsonObject>> DemoGatewayClient::fetchEventActions()
{
    struct Action {
        QString name;
        QString eventName;
        QString time;
    };
    static const QHash<QString, Action> actions{
        {u"demo-fajr"_s, {u"Fajr Adhan"_s, u"Fajr"_s, u"04:58"_s}},
        {u"demo-duhr"_s, {u"Duhr Adhan"_s, u"Dhuhr"_s, u"12:10"_s}},
        {u"demo-asr"_s, {u"Asr Adhan"_s, u"Asr"_s, u"15:28"_s}},
    };
    QList<QJsonObject> entries;
    // Entries follow m_eventActionSwitches' order, and each of its ids has an entry in `actions`.
    for (const auto &[id, enabled] : std::as_const(m_eventActionSwitches)) {
        const Action &action = actions[id];
        entries.append(QJsonObject{{u"id"_s, id},
                                   {u"name"_s, action.name},
                                   {u"eventName"_s, action.eventName},
                                   {u"time"_s, action.time},
                                   {u"enabled"_s, enabled}});
    }
    co_return entries;
}

QCoro::Task<> DemoGatewayClient::setEventActionEnabled(QString actionId, bool enabled, QString objectId)
{
    Q_UNUSED(objectId);
    // An unknown id changes nothing; the list never grows.
    for (auto &[id, state] : m_eventActionSwitches) {
        if (id == actionId)
            state = enabled;
    }
    co_return;
}

QCoro::Task<std::optional<HistoryQueryResult>> DemoGatewayClient::fetchHistoryQuery(QString channelId, QString date,
                                                                                   QString range)
{
    // An empty channel gives no result; curves are built against today's local date.
    if (channelId.isEmpty())
        co_return std::nullopt;
    const QDate today = now().toLocalTime().date();
    co_return HistoryQueryResult::fromJson(demo::historyCurve(channelId, date, range, today));
}

QCoro::Task<QJsonObject> DemoGatewayClient::fetchEnergyMeterHistory(QString objectId)
{
    Q_UNUSED(objectId);
    co_return demo::energyMeterHistory(now().toLocalTime().date());
}

QCoro::Task<QJsonObject> DemoGatewayClient::fetchSolarPanelHistory(QString objectId)
{
    Q_UNUSED(objectId);
    co_return demo::solarPanelHistory(now().toLocalTime().date());
}

// Equipment.

QCoro::Task<UpsStatus> DemoGatewayClient::fetchUpsStatus()
{
    // m_upsMode is never changed, and sendUpsCommand ignores its command, so the UPS always reads
    // "Online".
    co_return UpsStatus::fromJson(demo::upsStatusJson(m_upsMode));
}

QCoro::Task<UpsStatus> DemoGatewayClient::sendUpsCommand(QString command)
{
    Q_UNUSED(command);
    co_return UpsStatus::fromJson(demo::upsStatusJson(m_upsMode));
}

QCoro::Task<GensetStatus> DemoGatewayClient::fetchGensetStatus()
{
    co_return GensetStatus::fromJson(demo::gensetStatusJson(m_gensetMode));
}

QCoro::Task<GensetStatus> DemoGatewayClient::sendGensetCommand(QString command)
{
    // The mode set here is what later fetchGensetStatus calls report.
    m_gensetMode = demo::gensetModeAfter(command, m_gensetMode);
    co_return GensetStatus::fromJson(demo::gensetStatusJson(m_gensetMode));
}

QCoro::Task<SolarStatus> DemoGatewayClient::fetchSolarStatus()
{
    co_return SolarStatus::fromJson(demo::solarStatusJson());
}

QCoro::Task<AcSystemStatus> DemoGatewayClient::fetchAcStatus()
{
    // Reflects the state left by setAcUnitControl and setAcMasterControl.
    co_return AcSystemStatus::fromJson(m_acUnits.status());
}

QCoro::Task<> DemoGatewayClient::setAcUnitControl(QString unitId, AcControl control)
{
    m_acUnits.control(unitId, demoControl(control));
    co_return;
}

QCoro::Task<> DemoGatewayClient::setAcMasterControl(AcControl control)
{
    m_acUnits.controlAll(demoControl(control));
    co_return;
}

QCoro::Task<QJsonObject> DemoGatewayClient::fetchWateringStatus()
{
    // Watering is never running and has no history; the save calls below echo their input.
    co_return QJsonObject{{u"success"_s, true}, {u"running"_s, false}, {u"history"_s, QJsonArray()}};
}

QCoro::Task<QJsonArray> DemoGatewayClient::saveWateringZones(QJsonArray zones)
{
    co_return zones;
}

QCoro::Task<QJsonArray> DemoGatewayClient::saveWateringSchedules(QJsonArray schedules)
{
    co_return schedules;
}

QCoro::Task<> DemoGatewayClient::startWateringSchedule(QString)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::stopWatering()
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::resetAcFilter(QString)
{
    co_return;
}

QCoro::Task<std::optional<QList<SwitchScheduleTimer>>>
DemoGatewayClient::saveSwitchScheduleTimers(QString objectId, QList<SwitchScheduleTimer> timers)
{
    // Told to every panel, as the gateway does when a schedule changes.
    QJsonArray list;
    for (const SwitchScheduleTimer &timer : std::as_const(timers))
        list.append(timer.toJson());
    // The timers are returned unchanged as the saved list.
    deliver(GatewayEvent{u"switch-schedule-timers-updated"_s, QJsonObject{{u"objectId"_s, objectId}, {u"timers"_s, list}}});
    co_return timers;
}

void DemoGatewayClient::reportSystemValues(const QList<QPair<QString, QJsonValue>> &values)
{
    for (const auto &[id, value] : values) {
        // Stored before the event goes out, so a snapshot taken in response already holds the
        // value.
        m_values.setSystemValue(id, value);
        deliver(GatewayEvent{u"system-value"_s, QJsonObject{{u"valueId"_s, id}, {u"value"_s, value}}});
    }
}

QCoro::Task<NetworkStatus> DemoGatewayClient::fetchNetworkStatus()
{
    co_return NetworkStatus::fromJson(demo::networkStatusJson());
}

QCoro::Task<QList<NetworkEvent>> DemoGatewayClient::fetchNetworkEvents()
{
    QList<NetworkEvent> events;
    // Event times are relative to `now`, so their ages are the same on every fetch.
    for (const QJsonValue &entry : demo::networkEventsJson(now()))
        events.append(NetworkEvent::fromJson(entry.toObject()));
    co_return events;
}

QCoro::Task<QList<IntercomCapture>> DemoGatewayClient::fetchIntercomCaptures(QStringList deviceIds)
{
    // The callers came before the demo started and no new ones come.
    if (!m_capturesTakenBefore.isValid())
        m_capturesTakenBefore = now();
    // The first fetch fixes the time, so later fetches return identical captures.
    co_return demo::intercomCaptures(m_capturesTakenBefore, deviceIds);
}

QCoro::Task<QJsonObject> DemoGatewayClient::fetchMediaToken(QString mediaType, QString mediaId)
{
    Q_UNUSED(mediaType);
    Q_UNUSED(mediaId);
    // Always throws. The co_return below never runs but makes this a coroutine, so the exception
    // surfaces through the task.
    throw GatewayException(u"Live video and calling are not available in the demo."_s);
    co_return QJsonObject();
}

QCoro::Task<> DemoGatewayClient::broadcastNavigate(QString, QString)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::writeZigbeeSwitch(QString, bool, int)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::setZigbeeLightState(QString lightId, ZigbeeLightState state)
{
    for (const SmartObject &object : m_project.smartObjects()) {
        // Every Zigbee object whose light device id matches reports its feedback; more than one
        // may match.
        if (object.protocol() == "Zigbee"_L1 && zigbeeLightDeviceId(object) == lightId)
            reportSystemValues(demo::zigbeeLightFeedback(object, state));
    }
    co_return;
}

QCoro::Task<> DemoGatewayClient::runModbusAction(QString, bool, QString, QString)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::runIntegrationAction(QString commandId, QJsonObject parameters, QString objectId)
{
    // Feedback reads the current system values through this reader at the time it runs.
    const demo::SystemValueReader current = [this](const QString &id) { return m_values.systemValue(id); };
    for (const SmartObject &object : m_project.smartObjects()) {
        // Only the object with the given id reports feedback; an unknown id changes nothing.
        if (object.id() == objectId)
            reportSystemValues(demo::integrationFeedback(object, commandId, parameters, current));
    }
    co_return;
}

QCoro::Task<> DemoGatewayClient::reportIntercomEvent(IntercomEvent)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::startWateringZone(QString, int)
{
    co_return;
}

QCoro::Task<> DemoGatewayClient::saveWateringSettings(QJsonObject)
{
    co_return;
}

// The demo's front door rings once soon after the demo opens; its calls
// carry no audio.
QCoro::Task<std::optional<QJsonObject>> DemoGatewayClient::fetchIntercomRing()
{
    // Whether a ring is pending is left to m_ring, given the current time.
    co_return m_ring.ringAt(now());
}

QCoro::Task<> DemoGatewayClient::hangupIntercomCall(QString)
{
    // Hanging up is passed to m_ring with the current time; the media id is ignored.
    m_ring.hangUp(now());
    co_return;
}

} // namespace tamsorel
